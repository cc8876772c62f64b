// Our game services' screens: the Ranking button asks a signed-out player to sign in, and shows a
// signed-in one the star leaderboard with the player among rivals that stay the same from one
// start to the next; the achievements list shows the boss-killer's state.
#include <gtest/gtest.h>

#include "game/menus/GameServicesMenu.h"
#include "game/menus/PopupMng.h"
#include "game/services/SocialManager.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

using GameFeatures::SocialManager;
using GameServices = MainMapFixture;

std::vector<std::string> RowTexts(const GameServicesMenu& menu, std::string_view child) {
    std::vector<std::string> out;
    for (engine::Transform* row : menu.mList->transform().children())
        if (engine::Transform* t = row->find(child)) out.push_back(t->entity().get_component<engine::ui::Text>()->text);
    return out;
}

TEST_F(GameServices, TheLeaderboardPlacesThePlayerAmongRivalsKeptInTheServicesFile) {
    const std::string board = SocialManager::leaderboard_star_challenge();
    SocialManager::AddScoreToLeaderBoard(board, 80);
    const auto first = SocialManager::GetLeaderboard(board);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(SocialManager::RIVAL_COUNT + 1));
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_GE(first[i - 1].mScore, first[i].mScore);
    const auto me = std::find_if(first.begin(), first.end(), [](const auto& e) { return e.mIsPlayer; });
    ASSERT_NE(me, first.end());
    EXPECT_EQ(me->mScore, 80);
    // The same rivals on the next reading, as after a restart (they live in the file).
    const auto again = SocialManager::GetLeaderboard(board);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].mName, first[i].mName);
        EXPECT_EQ(again[i].mScore, first[i].mScore);
    }
}

TEST_F(GameServices, RankingAsksToSignInFirstThenShowsTheBoardAndTheAchievements) {
    Build();
    main->OpenLeaderBoard();
    Frames(2);
    auto* menu = Find(GameServicesMenu::OBJECT_NAME)->get_component<GameServicesMenu>();
    EXPECT_FALSE(menu->entity().active_self());
    ASSERT_TRUE(PopupMng::Instance()->IsPopupShown());
    PopupMng::Instance()->OnOkClick();

    SocialManager::GetInstance().SignIn({});
    SocialManager::AddScoreToLeaderBoard(SocialManager::leaderboard_star_challenge(), 12);
    Find("LeaderBoardBtn")->get_component<engine::ui::Button>()->press();
    Frames(2);
    ASSERT_TRUE(menu->entity().active_self());
    EXPECT_EQ(menu->mTitle->text, "LEADERBOARD");
    const std::vector<std::string> names = RowTexts(*menu, "Name");
    ASSERT_EQ(names.size(), static_cast<std::size_t>(SocialManager::RIVAL_COUNT + 1));
    EXPECT_NE(std::find(names.begin(), names.end(), std::string(SocialManager::PLAYER_NAME)), names.end());

    menu->Show(GameServicesMenu::Page::Achievements);
    Frames(2);
    EXPECT_EQ(RowTexts(*menu, "State"), (std::vector<std::string>{"Locked"}));
    SocialManager::UnlockAchievement(SocialManager::achievement_the_boss_killer());
    menu->Show(GameServicesMenu::Page::Achievements);
    Frames(2);
    EXPECT_EQ(RowTexts(*menu, "State"), (std::vector<std::string>{"Unlocked"}));
}

}  // namespace
