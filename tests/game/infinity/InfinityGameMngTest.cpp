// The Infinity controller in its scene: starting a level, the formation locks, the generator's
// waves, how a level ends (and that nothing spawns after it), chests, the victory's pay, the best
// level, the next level and a new run.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/ArmyConfig.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityRules.h"
#include "game/infinity/InfinityVictoryMenu.h"
#include "game/menus/PopupMng.h"
#include "game/services/AnalyticsMng.h"
#include "tests/game/infinity/InfinityFixture.h"

using Phase = InfinityGameMng::Phase;

namespace {
std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : std::string("<none>"); }
}  // namespace

TEST_F(InfinityFixture, TheSceneStartsAtLevelOneWithTwelveEnemiesAnnounced) {
    Open();
    EXPECT_EQ(gm->CurrentLevel(), 1);
    // The field holds half of what the label announces: 6 here, shown as 2 x 6 = 12.
    EXPECT_EQ(gm->mNumOfEnemy, 6);
    EXPECT_EQ(TextOf(gm->mEnemyTroopTxt), "Enemy Troops: 12");
    EXPECT_EQ(TextOf(gm->mLvlTxt), "Level 1");
    EXPECT_FALSE(gm->mGameplayUI->active_self());
    // The drain is in points per second: a full bar of 100 points empties in `drainSeconds`. The
    // value comes from the config, so tuning the time does not break the test.
    EXPECT_FLOAT_EQ(gm->mBoostSliderDownSpd, 100.f / static_cast<float>(gm->mConfig->drainSeconds));
    EXPECT_EQ(gm->mListEnemyRank_2, (std::vector<int>{300, 103, 202, 201, 301}));
    EXPECT_EQ(TextOf(gm->mAtkBonus), "+0%");
    EXPECT_EQ(TextOf(gm->mAtkRangeBonus), "+0");
}

TEST_F(InfinityFixture, StartingWithoutARollIsRefusedWithAMessage) {
    Open();
    gm->StartGame();
    EXPECT_EQ(gm->GetPhase(), Phase::BetweenLevels);
    ASSERT_NE(PopupMng::Instance(), nullptr);
    EXPECT_TRUE(PopupMng::Instance()->IsPopupShown());
    EXPECT_EQ(TextOf(PopupMng::Instance()->mTextInfo), InfinityGameMng::NOT_ROLLED_TEXT);
    // Enemies come over time, so a count right after the refusal would prove little. After 60
    // frames a generator started by mistake would have shown itself.
    StepSeconds(1.0);
    EXPECT_EQ(Count(CELL), 0);
    EXPECT_EQ(Count(VIRUS), 0);
}

TEST_F(InfinityFixture, AStartedLevelSpawnsBothArmiesAndLocksTheFormationsNotOwned) {
    // Ownership has to be in the profile before the level starts, since the locks are checked
    // against it right after `StartGame()`.
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(1);
    Open();
    roster->GenerateRandomTroop();
    // The draws are not steered here, so the size of the roll is read back instead of being
    // written as a number.
    const int rolled = roster->mNumOfRandomTroop;
    gm->StartGame();
    EXPECT_EQ(gm->GetPhase(), Phase::Fighting);
    EXPECT_TRUE(gm->mGameplayUI->active_self());
    EXPECT_FALSE(gm->mEnemyTroopTxt->entity().active_self());
    // The rolled group and the twelve base troops of kind 0 come at once; the enemies one by one.
    EXPECT_EQ(Count(CELL), rolled + 12);
    StepSeconds(1.5);
    EXPECT_EQ(Count(VIRUS), 12);

    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    auto& bar = gm->mBottomLayer->transform();
    int owned = 0, locked = 0;
    // Child 0 is the attack button, so the formations begin at child 1 and formation n sits at
    // child n + 1. Formation 1 is therefore child 2.
    for (int i = 1; i < bar.child_count(); ++i) {
        engine::Entity& btn = bar.child(i)->entity();
        const bool own = army.GetFormDefineById(i - 1) != nullptr;
        (own ? owned : locked)++;
        // The button's "Panel" is its lock cover. It shows exactly when the formation is not
        // owned, and the button takes presses exactly when it is.
        EXPECT_EQ(btn.transform().find("Panel")->entity().active_self(), !own) << "formation " << i - 1;
        EXPECT_EQ(btn.get_component<engine::ui::Button>()->is_interactable(), own) << "formation " << i - 1;
    }
    // Formation 1 owned, others not: both sides of the rule are seen.
    EXPECT_TRUE(bar.child(2)->entity().get_component<engine::ui::Button>()->is_interactable());
    EXPECT_GT(owned, 0);
    EXPECT_GT(locked, 0);
}

TEST_F(InfinityFixture, TheSliderDrivesTheTroopsAttackSpeedEveryFrame) {
    Open();
    roster->GenerateRandomTroop();
    gm->StartGame();
    Step(1);
    EXPECT_FLOAT_EQ(gm->SliderValue(), 0.f);
    // One tap: the tap's points, then a drain of a fraction of a point each frame.
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, {270.f, 500.f}});
    // Queued input needs a frame to take effect. That frame may also drain the bar a little, which
    // is why the tap's points are compared with a tolerance of one.
    Step(1);
    eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, {270.f, 500.f}});
    const float tapped = gm->SliderValue();
    EXPECT_NEAR(tapped, static_cast<float>(gm->mConfig->tapPoints), 1.f);
    // These are 12 frames. The release is handled in the first of them and must add no points, so
    // the bar loses 0.2 seconds of drain and nothing else.
    StepSeconds(0.2);
    EXPECT_NEAR(gm->SliderValue(), tapped - 0.2f * gm->mBoostSliderDownSpd, 0.1f);
    EXPECT_GT(gm->SliderValue(), 0.f);
    EXPECT_NEAR(gm->mSpdSlider->value(), gm->SliderValue(), 1e-4f);
    for (engine::Entity* e : eng->find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) {
            // The animator must carry the character's own attack speed times the slider's rate. A
            // value set only at the tap would be out of date by now, because the bar has drained
            // since.
            EXPECT_NEAR(c->mAnimator->get_float("AtkSpd"), c->mAtkSpd * InfinityRules::SliderRate(gm->SliderValue()), 1e-3f);
        }
}

TEST_F(InfinityFixture, ATwoWaveLevelIsNotWonBetweenItsWaves) {
    Open();
    Steer();
    mWaves = 1;      // two waves
    mPercent = 100;  // rank 1 (10 coins a level), no chest
    // The base of 2 gives four enemies in all, which the two waves share as 2 + 2.
    StartLevel(2);
    StepSeconds(0.3);
    ASSERT_EQ(Count(VIRUS), 2);
    KillAll(VIRUS);
    // The first wave is down, the second still to come: the level goes on.
    EXPECT_EQ(gm->GetPhase(), Phase::Fighting);
    EXPECT_FALSE(gm->mVictoryMenu->IsOpen());
    // The pause between the waves is waited out here; the phase must hold through it although no
    // enemy is standing.
    StepSeconds(2.4);
    ASSERT_EQ(Count(VIRUS), 2);
    EXPECT_EQ(gm->GetPhase(), Phase::Fighting);
    KillAll(VIRUS);
    // The generator still waits after its last wave; the level ends once it is done.
    StepSeconds(2.5);
    EXPECT_EQ(gm->GetPhase(), Phase::Won);
    ASSERT_TRUE(gm->mVictoryMenu->IsOpen());
    // Four troops of level 1 at 10 coins, and 40 for level 1: the second wave's coins are there.
    EXPECT_EQ(gm->mVictoryMenu->mNumOfCoin, 4 * 10 + 40);
    // This is longer than the wait for the second wave was, so a wave still pending after the win
    // would have appeared by now.
    StepSeconds(3.0);
    EXPECT_EQ(Count(VIRUS), 0);
}

TEST_F(InfinityFixture, ALostLevelStopsItsGeneratorAndTheRestartedRunGetsNothingOfIt) {
    Open();
    Steer();
    mWaves = 0;  // one group of 20
    StartLevel(10);
    // The level has to be lost while the group is still arriving. The two asserts below make sure
    // of it: with all 20 on the field, a generator that kept running could not be told from one
    // that stopped.
    StepSeconds(0.35);
    const int spawned = Count(VIRUS);
    ASSERT_GT(spawned, 0);
    ASSERT_LT(spawned, 20);
    // With no troop of the player's left standing the level is lost. `KillAll()` runs the frame in
    // which the controller notices it.
    KillAll(CELL);
    EXPECT_EQ(gm->GetPhase(), Phase::Lost);
    EXPECT_TRUE(gm->mFailMenu->active_self());
    EXPECT_EQ(TextOf(gm->mCurrentTxt), "Current Battle: 1");
    // The enemies already there stay, but over 180 frames none may be added.
    StepSeconds(3.0);
    EXPECT_EQ(Count(VIRUS), spawned);
    gm->RestartInfinityBattle();
    Step(1);
    EXPECT_EQ(Count(VIRUS), 0);
    EXPECT_EQ(Count(CELL), 0);
    // A generator that outlived the restart would spawn into the new run during this wait, before
    // any battle was started.
    StepSeconds(3.0);
    EXPECT_EQ(Count(VIRUS), 0);
    EXPECT_EQ(gm->GetPhase(), Phase::BetweenLevels);
    EXPECT_EQ(gm->CurrentLevel(), 1);
    // `StartLevel(10)` had overwritten the base with 10, so 6 shows that the restart puts back the
    // value of a first level.
    EXPECT_EQ(gm->mNumOfEnemy, 6);
    EXPECT_FALSE(gm->mFailMenu->active_self());
    // The new run spawns its base troops again.
    roster->GenerateRandomTroop();
    const int rolled = roster->mNumOfRandomTroop;
    gm->StartGame();
    EXPECT_EQ(Count(CELL), rolled + 12);
}

TEST_F(InfinityFixture, AWinKeepsTheBestLevelAtOnceAndAChestComesBeforeTheVictory) {
    Open();
    Steer();
    mWaves = 0;
    StartLevel(1);
    // The steered draw reads `mPercent` at each call, so changing it now leaves the draws made at
    // the start alone and affects only those made at the win.
    mPercent = 30;  // from here: a chest drops, a normal one
    StepSeconds(0.5);
    ASSERT_EQ(Count(VIRUS), 2);
    const int kills = MissionProgress(GameFeatures::MISSION_KILL_ENEMY);
    KillAll(VIRUS);
    EXPECT_EQ(gm->GetPhase(), Phase::Won);
    // Stored the moment the level is won, before any chest or menu.
    EXPECT_EQ(PlayerProfile::Instance().GetHighestInfinity(), 1);
    ASSERT_TRUE(gm->mChest);
    EXPECT_FALSE(gm->mVictoryMenu->IsOpen());
    // The two waits bracket the delay before the chest menu: still closed after 1.9 seconds, open
    // by 2.1.
    StepSeconds(1.9);
    EXPECT_FALSE(gm->mChestMenu->IsOpen());
    StepSeconds(0.2);
    ASSERT_TRUE(gm->mChestMenu->IsOpen());
    EXPECT_EQ(gm->mChestMenu->mChestType, 0);
    EXPECT_FALSE(gm->mVictoryMenu->IsOpen());
    // Skipping hands over to the victory menu, which is checked a frame later, when the chest must
    // be gone as well.
    gm->mChestMenu->OnSkip();
    Step(1);
    EXPECT_FALSE(gm->mChest);
    ASSERT_TRUE(gm->mVictoryMenu->IsOpen());
    // One group pays once (level 1 x 10) and the level its 40; the gems at least one.
    EXPECT_EQ(gm->mVictoryMenu->mNumOfCoin, 10 + 40);
    // The expected gems depend on the battle stars saved in the profile, so the rule is called
    // with them instead of fixing a number.
    EXPECT_EQ(gm->mVictoryMenu->mNumOfInfinityGem,
              InfinityRules::Gems(*gm->mConfig, PlayerProfile::Instance().GetTotalBattleSaveStar(), 1));
    EXPECT_EQ(MissionProgress(GameFeatures::MISSION_INFINITY_BATTLE), 1);
    // Infinity deaths are no campaign kills.
    EXPECT_EQ(MissionProgress(GameFeatures::MISSION_KILL_ENEMY), kills);
    EXPECT_EQ(ReloadProfile().GetHighestInfinity(), 1);
}

TEST_F(InfinityFixture, TheVictoryPaysCoinsAndGemsIntoTheProfile) {
    Open();
    Steer();
    StartLevel(1);
    // With `mPercent` still at 100 no chest drops, so the victory menu is open as soon as the
    // enemies are gone.
    StepSeconds(0.5);
    KillAll(VIRUS);
    ASSERT_TRUE(gm->mVictoryMenu->IsOpen());
    const int coins = Held(ITEM_COIND), gems = Held(ITEM_INFINITY_GEM);
    gm->mVictoryMenu->OnClaim();
    // The claim is paid with a delay, so the balances are read only after a little more than a
    // second. Level 1 pays 10 + 40 = 50 coins.
    StepSeconds(1.1);
    EXPECT_EQ(Held(ITEM_COIND), coins + 50);
    EXPECT_EQ(Held(ITEM_INFINITY_GEM), gems + gm->mVictoryMenu->mNumOfInfinityGem);
    EXPECT_TRUE(gm->mVictoryMenu->IsOptionShown());
    EXPECT_EQ(ReloadProfile().GetInventoryProfile().GetQuantityById(ITEM_COIND), coins + 50);
}

TEST_F(InfinityFixture, TheNextLevelResetsTheRollGrowsTheEnemyAndMayOfferReinforcements) {
    Open();
    Steer();
    StartLevel(1);
    StepSeconds(0.5);
    KillAll(VIRUS);
    ASSERT_EQ(gm->GetPhase(), Phase::Won);
    const int army = Count(CELL);
    // Set only after the win: the chest draw must still have seen 100, or a chest would stand
    // before the victory menu.
    mPercent = 50;  // reinforcements offered
    gm->SetNextLvl();
    EXPECT_EQ(gm->GetPhase(), Phase::BetweenLevels);
    EXPECT_EQ(gm->CurrentLevel(), 2);
    EXPECT_EQ(TextOf(gm->mLvlTxt), "Level 2");
    EXPECT_EQ(TextOf(gm->mBattlTxt), "Battle: 2");
    EXPECT_FALSE(roster->mIsGeneratedRandomTroop);
    EXPECT_EQ(roster->mNumOfRoll, 0);
    EXPECT_FALSE(gm->mVictoryMenu->IsOpen());
    EXPECT_TRUE(gm->mRandomTroopPanel->active_self());
    // R(1, 1) + 0 + 4, and the army's surplus over 10 enemies adds a quarter of it.
    const int surplus = army - 10;
    // With 22 troops the surplus is 12, and 12 / 4 = 3 raises the base to 8, announced as 16. With
    // 20 troops the surplus of 10 is under the threshold of 11 and the base stays 5.
    EXPECT_EQ(gm->mNumOfEnemy, 5 + (surplus >= 11 ? surplus / 4 : 0));
    EXPECT_EQ(TextOf(gm->mEnemyTroopTxt), std::string("Enemy Troops: ") + std::to_string(2 * gm->mNumOfEnemy));
    EXPECT_FALSE(roster->IsReinforcementOffered());
    // The offer appears about a second after the level change, not with it.
    StepSeconds(1.1);
    ASSERT_TRUE(roster->IsReinforcementOffered());
    // Level 2: R(3, 3) = 3, so six troops.
    EXPECT_EQ(roster->mRITroopCount, 6);
    roster->GenerateReinforcement();
    Step(1);
    EXPECT_EQ(Count(CELL), army + 6);
    EXPECT_FALSE(roster->IsReinforcementOffered());
}

TEST_F(InfinityFixture, AnOfferNotTakenBeforeTheBattleIsLost) {
    Open();
    // The offer is made on the roster directly, without winning a level first.
    roster->mCurrentLvl = 4;
    roster->ShowReinforcement();
    ASSERT_TRUE(roster->IsReinforcementOffered());
    roster->GenerateRandomTroop();
    gm->StartGame();
    // Counted after the start, so the base and rolled troops are already in it and only a late
    // reinforcement could change it.
    const int army = Count(CELL);
    EXPECT_FALSE(roster->IsReinforcementOffered());
    // A video that ends after the start brings nothing.
    roster->GenerateReinforcement();
    Step(1);
    EXPECT_EQ(Count(CELL), army);
}

TEST_F(InfinityFixture, PauseStopsTheClockAndTheGenerator) {
    Open();
    Steer();
    StartLevel(10);
    // Part of the 20 enemies must still be due here, or the growth expected after the pause could
    // not happen.
    StepSeconds(0.25);
    const int before = Count(VIRUS);
    gm->OnPauseGame();
    EXPECT_TRUE(gm->mPauseMenu->active_self());
    // The engine goes on stepping while paused; only game time stands still, so these 60 frames
    // must not bring a single enemy.
    StepSeconds(1.0);
    EXPECT_EQ(Count(VIRUS), before);
    gm->OnContinueGame();
    EXPECT_FALSE(gm->mPauseMenu->active_self());
    StepSeconds(1.0);
    EXPECT_GT(Count(VIRUS), before);
}

TEST_F(InfinityFixture, OrdersShowTheFormationBonusAndResetOnAttack) {
    PlayerProfile::Instance().GetArmyProfile().UnlockForm(0);
    Open();
    roster->GenerateRandomTroop();
    gm->StartGame();
    gm->PlayerActiveDefend(0);
    const FormDefine* owned = PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(0);
    ASSERT_NE(owned, nullptr);
    // The expected bonus is looked up for the level the profile holds, so the test follows the
    // config when its values change.
    const FormAttribute* a = ArmyConfig::Instance().GetFormConfigById(0)->GetAttributeByLevel(owned->FormLevel);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TextOf(gm->mHPBonus), "+0%");
    EXPECT_EQ(TextOf(gm->mAtkBonus), std::string("+") + std::to_string(a->mAtkBonus) + "%");
    auto& bar = gm->mBottomLayer->transform();
    // Child 0 is the attack order and child 1 is formation 0. Only the order in force is
    // highlighted, so each change must also clear the other one.
    EXPECT_TRUE(bar.child(1)->find("highlight")->entity().active_self());
    EXPECT_FALSE(bar.child(0)->find("highlight")->entity().active_self());
    gm->ActiveAttack();
    EXPECT_TRUE(bar.child(0)->find("highlight")->entity().active_self());
    EXPECT_FALSE(bar.child(1)->find("highlight")->entity().active_self());
    EXPECT_EQ(TextOf(gm->mAtkBonus), "+0%");
}

TEST_F(InfinityFixture, LeavingReportsTheLevelShowsTheLoadingBarAndOpensTheMap) {
    // A small scene takes the map's name, so the change of scene has a target without building the
    // real map.
    eng->scenes().register_scene(InfinityGameMng::MAIN_SCENE, [](engine::Engine& e) { e.create("MapStandIn"); });
    Open();
    gm->OnPauseGame();
    gm->LoadMainGameScene();
    EXPECT_TRUE(gm->mLoadingScreen->active_self());
    // The game was paused before leaving. The clock must run at normal speed again, or the loading
    // bar and the map would start frozen.
    EXPECT_FLOAT_EQ(eng->clock().time_scale(), 1.f);
    int quits = 0;
    for (const auto& e : AnalyticsMng::Instance().GetSentEvents()) quits += e.name == "InfinityQuitSeason";
    EXPECT_EQ(quits, 1);
    // The bar needs time to fill. The limit of 300 frames, 5 seconds, makes a scene that never
    // changes fail below instead of looping forever.
    for (int i = 0; i < 300 && eng->scenes().active_scene() != InfinityGameMng::MAIN_SCENE; ++i) Step(1);
    EXPECT_EQ(eng->scenes().active_scene(), InfinityGameMng::MAIN_SCENE);
    EXPECT_NE(eng->find("MapStandIn"), nullptr);
}
