// The Stages grid: each button shows its stage won (with its stars), next or locked; a tap on a won
// stage or the next one opens the stage popup over the grid; a tap on a locked one opens nothing,
// shakes the button and says what opens it. The strip's locked icons and the reward path's locked
// steps answer taps the same way.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/LevelIconCtrl.h"
#include "game/menus/LevelMenu.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "game/menus/StageAccess.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {
namespace ui = engine::ui;
using State = StageAccess::State;

class StagesGrid : public MainMapFixture {
protected:
    // Stages 1 to 3 won with 3, 1 and 2 stars: stage 4 is next.
    void SetUp() override {
        MainMapFixture::SetUp();
        PlayerProfile& p = PlayerProfile::Instance();
        p.WinBattle(1, 3);
        p.WinBattle(2, 1);
        p.WinBattle(3, 2);
    }
    LevelMenu* Open() {
        if (!main) Build();
        main->OpenStagesMenu(true);
        Frames(2);  // the grid starts (builds) and lays out
        return main->mStagesMenu->get_component<LevelMenu>();
    }
    void TapOn(const engine::Entity& e) {
        mRunner->tap(mEngine->clock().frame_count() + 1, ui::RectTransform::of(e)->screen_rect().center());
        Frames(2);
    }
    GameLevelInfo* Popup() const { return main->mInfoPopup.get(); }
    bool PopupShown() const { return Popup()->entity().active_in_hierarchy(); }
    // The hint is never cut by the screen's edges.
    void ExpectHintOnScreen() const {
        const ui::UiRect r = ui::RectTransform::of(*LockedSlot::Hint(main->entity())->entity().parent())->screen_rect();
        const glm::vec2 screen = glm::vec2(mEngine->screen_size());
        EXPECT_GE(r.min.x, 0.f);
        EXPECT_GE(r.min.y, 0.f);
        EXPECT_LE(r.min.x + r.size.x, screen.x);
        EXPECT_LE(r.min.y + r.size.y, screen.y);
    }
    std::string HintText() const {
        const ui::Text* t = LockedSlot::Hint(main->entity());
        return t && t->entity().active_in_hierarchy() ? t->text : std::string();
    }
};

TEST_F(StagesGrid, EveryButtonShowsWonNextOrLocked) {
    LevelMenu* grid = Open();
    ASSERT_TRUE(grid->IsBuilt());
    const struct {
        int id;
        State state;
        int stars;
    } cases[] = {{1, State::Won, 3},    {2, State::Won, 1},     {3, State::Won, 2},     {4, State::Next, 0},
                 {5, State::Locked, 0}, {10, State::Locked, 0}, {150, State::Locked, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LevelIconCtrl* icon = grid->GetIcon(c.id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetState(), c.state);
        EXPECT_EQ(icon->LitStars(), c.stars);
        EXPECT_EQ(icon->mStars->active_self(), c.state == State::Won);
        EXPECT_EQ(icon->mNextMark->active_self(), c.state == State::Next);
        EXPECT_EQ(icon->mLock->active_self(), c.state == State::Locked);
        EXPECT_EQ(icon->entity().get_component<ui::Button>()->interactable(), c.state != State::Locked);
        const std::string& sprite = c.state == State::Won    ? icon->mWonSprite
                                    : c.state == State::Next ? icon->mNextSprite
                                                             : icon->mLockedSprite;
        EXPECT_EQ(icon->entity().get_component<ui::Image>()->sprite, sprite);
    }
    EXPECT_EQ(grid->GetIcon(151), nullptr);
}

TEST_F(StagesGrid, TappingAWonStageOrTheNextOneOpensItsPopupOverTheGrid) {
    LevelMenu* grid = Open();
    // The popup is drawn over the grid: it comes after it among the canvas's children.
    EXPECT_GT(Popup()->entity().transform().sibling_index(), grid->entity().transform().sibling_index());
    for (int id : {2, 4}) {
        SCOPED_TRACE(id);
        ASSERT_FALSE(PopupShown());
        TapOn(grid->GetIcon(id)->entity());
        EXPECT_TRUE(PopupShown());
        EXPECT_EQ(Popup()->GetLevelId(), id);
        EXPECT_EQ(Popup()->mLevelTitle->text, "Level " + std::to_string(id));
        EXPECT_EQ(HintText(), "");
        Popup()->HidePopup();
        Frames(30);
    }
}

TEST_F(StagesGrid, TappingALockedStageOpensNothingShakesAndSaysWhatOpensIt) {
    LevelMenu* grid = Open();
    const struct {
        int id;
        const char* hint;
    } cases[] = {{5, "Win stage 4 first"}, {9, "Win stages 4 to 8 first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LevelIconCtrl* icon = grid->GetIcon(c.id);
        auto* rt = ui::RectTransform::of(icon->entity());
        const glm::vec2 home = rt->anchored_position();
        TapOn(*icon->mLock);  // the tap lands on the lock over the button
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(HintText(), c.hint);
        ExpectHintOnScreen();
        Frames(6);
        EXPECT_NE(rt->anchored_position(), home) << "shaking";
        Frames(60);
        EXPECT_EQ(rt->anchored_position(), home) << "back where it stood";
        EXPECT_EQ(HintText(), c.hint);
        Frames(60);
        EXPECT_EQ(HintText(), "") << "the hint goes by itself";
    }
    // Nor does any other way in open a locked stage's popup, whose fight button would start it.
    grid->ShowLevelInfo(7);
    grid->GetIcon(7)->OnClick();
    Frames(2);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(HintText(), "Win stages 4 to 6 first");
}

TEST_F(StagesGrid, AStageWonWhileTheGridWasAwayShowsWhenItOpensAgain) {
    LevelMenu* grid = Open();
    main->BackToMainMenu();
    PlayerProfile::Instance().WinBattle(4, 3);
    main->OpenStagesMenu(true);
    Frames(1);
    EXPECT_EQ(grid->GetIcon(4)->GetState(), State::Won);
    EXPECT_EQ(grid->GetIcon(4)->LitStars(), 3);
    EXPECT_EQ(grid->GetIcon(5)->GetState(), State::Next);
    TapOn(grid->GetIcon(5)->entity());
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Popup()->GetLevelId(), 5);
}

TEST_F(StagesGrid, TheStripsLockedIconsAnswerATapTheSameWay) {
    Build();
    Frames(1);
    engine::Entity* icon = main->GetStageIcon(5);
    engine::Transform* lock = icon->transform().find("Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->entity().active_self());
    EXPECT_FALSE(main->GetStageIcon(4)->transform().find("Lock")->entity().active_self());
    EXPECT_FALSE(main->GetStageIcon(2)->transform().find("Lock")->entity().active_self());
    // Icons 5 and 6 sit in view on a new strip.
    TapOn(lock->entity());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(HintText(), "Win stage 4 first");
    ExpectHintOnScreen();
    // The icon at the screen's right edge: its hint stays on the screen.
    TapOn(main->GetStageIcon(8)->transform().find("Lock")->entity());
    EXPECT_EQ(HintText(), "Win stages 4 to 7 first");
    ExpectHintOnScreen();

    // Won: the lock goes with the refresh after the battle.
    PlayerProfile::Instance().WinBattle(4, 1);
    main->UpdateBattleInfo(4);
    EXPECT_FALSE(lock->entity().active_self());
    EXPECT_TRUE(main->GetStageIcon(6)->transform().find("Lock")->entity().active_self());
}

TEST_F(StagesGrid, ALockedRewardStepSaysHowManyStarsItNeeds) {
    Build();
    main->OpenRewardPassMenu();
    Frames(20);
    auto* path = Find(RewardPathMenu::OBJECT_NAME)->get_component<RewardPathMenu>();
    const int have = PlayerProfile::Instance().GetTotalBattleSaveStar();
    RewardPathItem* locked = nullptr;
    for (engine::Transform* t : path->mNormalPath->transform().children())
        if (auto* step = t->entity().get_component<RewardPathItem>(); step->mStarRequire > have) {
            locked = step;
            break;
        }
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->mLockObj->active_in_hierarchy());
    const int coins = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND);
    TapOn(*locked->mLockObj);
    EXPECT_EQ(HintText(), "Needs " + std::to_string(locked->mStarRequire) + " stars: you have " + std::to_string(have));
    EXPECT_FALSE(PlayerProfile::Instance().IsRewardPathItemClaimed(locked->mID));
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), coins);
}

TEST(StageAccessRules, OpenStagesAndWhatOpensALockedOne) {
    PlayerProfile p;
    p.WinBattle(1, 2);
    p.WinBattle(2, 3);
    const struct {
        int id;
        State state;
        const char* condition;
    } cases[] = {{1, State::Won, nullptr},
                 {3, State::Next, nullptr},
                 {4, State::Locked, "Win stage 3 first"},
                 {12, State::Locked, "Win stages 3 to 11 first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StageAccess::Of(p, c.id), c.state);
        EXPECT_EQ(StageAccess::IsOpen(p, c.id), c.state != State::Locked);
        if (c.condition) {
            EXPECT_EQ(StageAccess::UnlockCondition(p, c.id), c.condition);
        }
    }
}

}  // namespace
