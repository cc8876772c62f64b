// The main map: stage strip tints, stars and clickability, the scroll to the next stage, the badges
// and the stage popup's contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "game/data/RewardConfig.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/SideMenu.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {
namespace ui = engine::ui;

using MainMenuStrip = MainMapFixture;

// Checks the main map by shaping the profile, building the scene and reading tints, stars, texts
// and badges from the live objects. Wins recorded before Build appear when the map starts, while
// wins recorded afterwards need UpdateBattleInfo or OnEnter to reach the screen. The badge tests
// set exact balances on both sides of a price taken from the loaded configuration, so they follow
// the content. The popup tests compare what ShowLevelInfo fills in with the stage's own
// configuration. Here a new profile leaves stage 1 as the only one of the sampled stages that can
// be opened.
TEST_F(MainMenuStrip, NewProfileOpensOnlyStageOneAndDoesNotScroll) {
    Build();
    ASSERT_EQ(main->GetStageIcon(150) != nullptr, true);
    EXPECT_EQ(Tint(1), MainMenu::NEXT_TINT);
    EXPECT_TRUE(Clickable(1));
    for (int id : {2, 3, 10, 150}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Tint(id), MainMenu::LOCKED_TINT);
        EXPECT_FALSE(Clickable(id));
        EXPECT_FALSE(StarsShown(id));
    }
    EXPECT_FALSE(StarsShown(1));
    EXPECT_EQ(main->mListBattleObj->anchored_position().x, 0.f);
    EXPECT_EQ(Icon(10)->get_component<ui::Image>()->sprite, main->mBossSprite);  // stage 10 has a boss
    EXPECT_EQ(Icon(3)->transform().find("LvlText")->entity().get_component<ui::Text>()->text, "3");
}

TEST_F(MainMenuStrip, WinsLightStarsOpenTheNextStageAndAReturnRefreshesOneIcon) {
    PlayerProfile& p = PlayerProfile::Instance();
    // Different star counts on the two stages show that each icon lights its own number, 3 and 1,
    // and not a shared one.
    p.WinBattle(1, 3);
    p.WinBattle(2, 1);
    Build();
    EXPECT_EQ(LitStars(1), 3);
    EXPECT_EQ(LitStars(2), 1);
    EXPECT_EQ(Tint(1), MainMenu::WON_TINT);
    EXPECT_TRUE(Clickable(2));
    EXPECT_EQ(Tint(3), MainMenu::NEXT_TINT);
    EXPECT_TRUE(Clickable(3));
    EXPECT_FALSE(Clickable(4));

    // First win of stage 3 with two stars, back on the map.
    p.WinBattle(3, 2);
    // One call for stage 3 is expected to change two icons: its own turns to the won tint with
    // stars, and icon 4 becomes the next stage and clickable.
    main->UpdateBattleInfo(3);
    EXPECT_TRUE(StarsShown(3));
    EXPECT_EQ(LitStars(3), 2);
    EXPECT_EQ(Tint(3), MainMenu::WON_TINT);
    EXPECT_EQ(Tint(4), MainMenu::NEXT_TINT);
    EXPECT_TRUE(Clickable(4));

    // A worse replay of a 3-star stage leaves its stars lit until the next start.
    p.WinBattle(1, 1);
    main->UpdateBattleInfo(1);
    EXPECT_EQ(LitStars(1), 3);
    EXPECT_EQ(main->mCoinTxt->text, std::to_string(p.GetInventoryProfile().GetQuantityById(ITEM_COIND)));
}

TEST_F(MainMenuStrip, TheLastStageWonLeavesNoIconToOpen) {
    PlayerProfile& p = PlayerProfile::Instance();
    // One star each is enough to count a stage as won, so after the loop no stage with an icon is
    // left to open.
    for (int id = 1; id <= 150; ++id) p.WinBattle(id, 1);
    Build();
    main->UpdateBattleInfo(150);  // the next stage, 151, has no icon: skipped
    EXPECT_EQ(LitStars(150), 1);
}

// From stage 5 on the strip position is 700 - 140 * next: stage 5 gives 0, stage 6 gives -140 and
// stage 150 gives -20300. Stages 1 to 4 give no value at all, which means "leave the strip alone"
// and differs from a scroll to 0.
TEST(MainMenuScroll, NextStagePastFourMovesTheStrip) {
    const struct {
        int next;
        std::optional<float> x;
    } cases[] = {{1, std::nullopt}, {4, std::nullopt}, {5, 0.f}, {6, -140.f}, {10, -700.f}, {150, 700.f - 21000.f}};
    for (const auto& c : cases) EXPECT_EQ(MainMenu::StripScrollFor(c.next), c.x) << c.next;
}

TEST_F(MainMenuStrip, EnteringThePageScrollsToTheNextStage) {
    PlayerProfile& p = PlayerProfile::Instance();
    for (int id = 1; id <= 9; ++id) p.WinBattle(id, 2);
    Build();
    // Moves the strip to a place no stage scrolls to, so the position found later can only come
    // from OnEnter. Nine wins make stage 10 the next one, and 700 - 1400 is -700.
    main->mListBattleObj->set_anchored_x(-123.f);
    main->OnExit();
    main->OnEnter();
    EXPECT_EQ(main->mListBattleObj->anchored_position().x, -700.f);
    EXPECT_TRUE(main->mWorldObj->active_self());
}

TEST_F(MainMenuStrip, TheRewardPathBarCountsStarsAndSaysSo) {
    PlayerProfile& p = PlayerProfile::Instance();
    p.WinBattle(1, 3);
    p.WinBattle(2, 2);
    Build();
    // The goal shown is the star requirement of the last item in the session's list, so the
    // expected text follows the configuration.
    const int goal = RewardPathSystem::Instance().GetSessionConfig().mListItem.back().mStarRequire;
    EXPECT_EQ(main->mRewardPathProcessTxt->text, "Stars: 5/" + std::to_string(goal));
    EXPECT_EQ(main->mRewardPathSlider->value(), 5.f);
    // One more star on a new stage takes the total from 5 to 6, and UpdateBattleInfo has to
    // refresh the bar as well as the icon.
    p.WinBattle(3, 1);
    main->UpdateBattleInfo(3);
    EXPECT_EQ(main->mRewardPathProcessTxt->text, "Stars: 6/" + std::to_string(goal));
}

// --- badges

using MainMenuBadges = MainMapFixture;

// Puts both balances at exactly the given amounts, whatever they were before. The tests rely on
// this when they go from a large amount back to zero.
void SetMoney(int coins, int cash) {
    Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    // A profile without a coin entry first gets an inventory with both money entries at zero, so
    // that there is something to adjust.
    if (!inv.GetItemDefByID(ITEM_COIND)) inv.InitInventory(R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0}]})");
    inv.AdjustNumOfItem(ITEM_COIND, coins);
    inv.AdjustNumOfItem(ITEM_CASH, cash);
}

TEST_F(MainMenuBadges, TroopBadgeByInitialTroopPriceUnlockAndUpgrade) {
    PlayerProfile& p = PlayerProfile::Instance();
    // Troop 0 owned at its top level: nothing to do for it, so troops 1-4 decide.
    p.GetArmyProfile().GetListArmies().assign({ArmyDefine(0, TroopConfig::MAX_GENERATED_LEVEL, 0)});
    // The initial troop's price is 300 coins, so the 400 coins below cover it while the later
    // steps with 0 coins do not.
    p.SetNextLvlInitTroop(300);
    // The lowest unlock price among troops 1 to 4 is the exact edge for cash: one below it the
    // badge stays dark, at it the badge lights.
    int cheapestUnlock = INT32_MAX;
    for (int id = 1; id <= 4; ++id)
        cheapestUnlock = std::min(cheapestUnlock, ArmyConfig::Instance().GetTroopConfigById(id)->GetUnlockCost());

    SetMoney(400, 0);  // the initial troop alone lights it
    EXPECT_TRUE(MainMenu::IsTroopUpdateAviable(p));
    SetMoney(0, cheapestUnlock - 1);
    EXPECT_FALSE(MainMenu::IsTroopUpdateAviable(p));
    SetMoney(0, cheapestUnlock);
    EXPECT_TRUE(MainMenu::IsTroopUpdateAviable(p));

    // Every troop owned at level 1: the cheapest level-2 upgrade decides.
    p.GetArmyProfile().GetListArmies().clear();
    // With all five troops owned nothing is left to unlock, which takes cash out of the decision.
    for (int id = 0; id <= 4; ++id) p.GetArmyProfile().GetListArmies().emplace_back(id, 1, 0);
    int cheapestUp = INT32_MAX;
    for (int id = 0; id <= 4; ++id)
        cheapestUp = std::min(cheapestUp, ArmyConfig::Instance().GetTroopConfigById(id)->GetConfigBylevel(2)->mUpgradeCost);
    // Keeps the next two steps about upgrades. If the cheapest upgrade cost 300 or more, the coins
    // used below could also pay for the initial troop and light the badge for the wrong reason.
    ASSERT_LT(cheapestUp, 300);
    SetMoney(cheapestUp - 1, 1000000);  // cash no longer matters
    EXPECT_FALSE(MainMenu::IsTroopUpdateAviable(p));
    SetMoney(cheapestUp, 0);
    EXPECT_TRUE(MainMenu::IsTroopUpdateAviable(p));
}

TEST_F(MainMenuBadges, FormationBadgeByTheNextLevelsCashPrice) {
    PlayerProfile& p = PlayerProfile::Instance();
    int cheapest = INT32_MAX;
    for (int id = 0; id <= 3; ++id) {
        const FormConfig* f = ArmyConfig::Instance().GetFormConfigById(id);
        const FormDefine* owned = p.GetArmyProfile().GetFormDefineById(id);
        // A formation the player does not own is priced at level 1, an owned one at its recorded
        // level. A level without attributes yields null and is left out of the minimum.
        if (const FormAttribute* a = f->GetAttributeByLevel(owned ? owned->FormLevel : 1)) cheapest = std::min(cheapest, a->mCost);
    }
    // A million coins with cash one short must leave the badge dark, which shows that formations
    // are paid in cash alone.
    SetMoney(1000000, cheapest - 1);
    EXPECT_FALSE(MainMenu::IsFormUpdateAviable(p));
    SetMoney(0, cheapest);
    EXPECT_TRUE(MainMenu::IsFormUpdateAviable(p));

    Build();
    // The alarm is worked out on entering the page, so each change of money is followed by another
    // OnEnter before it is read.
    main->OnEnter();
    EXPECT_TRUE(main->mFormUpdateAlarm->active_self());
    SetMoney(0, 0);
    p.SetNextLvlInitTroop(300);
    main->OnEnter();
    EXPECT_FALSE(main->mFormUpdateAlarm->active_self());
}

TEST_F(MainMenuBadges, SideBadgesCountUnclaimedMissionsAndSpins) {
    Build();
    auto* side = Find("SideMenu")->get_component<SideMenu>();
    auto& missions = GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission;
    // Missions 0 and 2 are used by index below, so at least three must exist.
    ASSERT_GE(missions.size(), 3u);
    // Clears progress and claims on every mission, so that only the two finished next can be
    // counted.
    for (auto& m : missions) m.mCurrentProcess = 0, m.mClaimed = false;
    missions[0].mCurrentProcess = missions[0].mRequirement;
    missions[2].mCurrentProcess = missions[2].mRequirement;
    // No refresh is called by hand: one frame is enough for the side menu to pick up the changed
    // data.
    Frames(1);
    ASSERT_TRUE(side->DailyNotification->active_self());
    EXPECT_EQ(side->DailyNotification->get_component_in_children<ui::Text>(true)->text, "2");
    // Claiming both brings the count from 2 to 0, and the badge is then hidden instead of showing
    // a zero.
    missions[0].mClaimed = missions[2].mClaimed = true;
    Frames(1);
    EXPECT_FALSE(side->DailyNotification->active_self());

    auto& spins = RouletteSystem::Instance().GetConfig();
    // Free and other spins are added up for the badge: 1 + 2 shows as 3.
    spins.mFreeSpin = 1;
    spins.mTotalSpin = 2;
    Frames(1);
    EXPECT_EQ(side->RouletteNotification->get_component_in_children<ui::Text>(true)->text, "3");
    spins.mFreeSpin = spins.mTotalSpin = 0;
    Frames(1);
    EXPECT_FALSE(side->RouletteNotification->active_self());
}

// --- the stage popup

using StagePopup = MainMapFixture;

TEST_F(StagePopup, FillsEnemiesBossAndRewardsWithCoinsAsPaid) {
    Build();
    GameLevelInfo* info = main->mInfoPopup.get();
    // The same popup is shown three times in a row, with the boss stage 10 in the middle, so the
    // boss part has to appear and then go away again for stage 5.
    for (int id : {1, 10, 5}) {
        SCOPED_TRACE(id);
        const BattleConfig* stage = BattleConfigMng::Instance().GetBattleById(id);
        main->ShowLevelInfo(id);
        Frames(1);  // entries of the last showing are gone at the frame's end
        EXPECT_EQ(info->mLevelTitle->text, "Level " + std::to_string(id));
        // The popup is taller when there is a boss to show, 1100 against 820.
        EXPECT_EQ(ui::RectTransform::of(*info->mPopup)->size().y, stage->HasBoss() ? 1100.f : 820.f);
        EXPECT_EQ(info->mBossObj->active_self(), stage->HasBoss());
        if (stage->HasBoss()) {
            EXPECT_EQ(info->mBossImg->sprite, GlobalDefine::GetSpriteFromBossID(stage->mBossId));
            EXPECT_EQ(info->mbossLvl->text, std::to_string(stage->mBossLevel));
        }
        // The exact count also proves that the entries of the previous stage were removed and not
        // added to.
        ASSERT_EQ(info->mEnemyPanel->transform().child_count(), static_cast<int>(stage->GetListSpawner().size()));
        const auto& sp0 = stage->GetListSpawner()[0];
        engine::Entity& enemy = info->mEnemyPanel->transform().child(0)->entity();
        EXPECT_EQ(enemy.transform().find("Text")->entity().get_component<ui::Text>()->text, std::to_string(sp0.CHAR_LEVEL));
        EXPECT_EQ(enemy.transform().find("Mask/Character")->entity().get_component<ui::Image>()->sprite,
                  ArmyConfig::Instance().GetTroopConfigById(sp0.CHAR_ID)->GetSpritePath());
        const auto& rewards = stage->GetReward().GetRewards();
        ASSERT_EQ(info->mRewardContent->transform().child_count(), static_cast<int>(rewards.size()));
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            engine::Entity& r = info->mRewardContent->transform().child(static_cast<int>(i))->entity();
            const auto [item, amount] = rewards[i];
            // Coins are shown as amount * 5.5 with the fraction cut off, so 3 would read as 16 and
            // not 16.5. Every other item shows its plain amount.
            const std::string shown = item == ITEM_COIND ? std::to_string(static_cast<int>(amount * 5.5)) : std::to_string(amount);
            EXPECT_EQ(r.transform().find("Text_Value")->entity().get_component<ui::Text>()->text, shown);
            EXPECT_EQ(r.transform().find("Icon")->entity().get_component<ui::Image>()->sprite,
                      GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(item)));
        }
    }
    // 100 coins read as 550.
    EXPECT_EQ(RewardConfig::ShownAmount(ITEM_COIND, 100), 550);
}

TEST_F(StagePopup, FightHandsTheStageToTheBattlefieldAndClosesThePopup) {
    Build();
    main->ShowLevelInfo(1);
    Frames(30);
    // Calls the fight action directly. The stage id must reach the battlefield from the popup,
    // since nothing else passes it on here.
    main->mInfoPopup->FightBattle();
    Frames(30);
    EXPECT_EQ(BattlefieldMng::Instance()->GetLevelID(), 1);
    EXPECT_FALSE(main->mInfoPopup->entity().active_self());
}

}  // namespace
