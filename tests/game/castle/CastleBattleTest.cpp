// A castle battle played through the scene's own parts: what a win pays and when, what a defeat
// keeps, the stage counter across a restart, the reports of both outcomes, the waves and the boss.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/castle/CastleCoins.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/castle/EnemySpawnMng.h"
#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/FailMenu.h"
#include "game/castle/WinBattlePopup.h"
#include "tests/game/castle/CastleSceneFixture.h"

namespace {

class CastleBattleTest : public CastleSceneFixture {
protected:
    CastleDefenceMng* Play(int stage) {
        CastleDefenceMng* gp = Open(stage);
        EXPECT_NE(gp, nullptr);
        gp->mMainMenu->OnPlaybattle();
        mRunner->run_frames(1);
        EXPECT_TRUE(gp->IsInBattle());
        return gp;
    }
    // From the last blow to the popup: the tower's fall (1.3 s) and the pause after it.
    void ThroughTheFall() { Seconds(1.3f + CastleDefenceMng::FALL_PAUSE + 0.2f); }
    static int SavedStage() { return engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1); }
};

TEST_F(CastleBattleTest, AWinPaysTheCoinsAndCashItShowsAndTheChestAfterIt) {
    CastleDefenceMng* gp = Play(6);
    const int coins = CastleCoins::Get(), cash = CastleCoins::GetCash();
    Fell(gp->mEnemyCastle.get());
    ThroughTheFall();
    WinBattlePopup* win = gp->mWinPopup.get();
    ASSERT_TRUE(win->entity().active_self());
    EXPECT_EQ(win->mCoin->text, "+380");
    EXPECT_EQ(win->mCash->text, "+5");
    // Granted the moment it is shown, and saved: closing the game here loses nothing.
    EXPECT_EQ(CastleCoins::Get(), coins + 380);
    EXPECT_EQ(CastleCoins::GetCash(), cash + 5);
    EXPECT_EQ(SavedStage(), 7);
    EXPECT_EQ(WinBattlePopup::PendingChest(), static_cast<int>(eChestType::CHEST_NORMAL));
    ReloadProfile();
    EXPECT_EQ(CastleCoins::Get(), coins + 380);

    win->OnExit();
    ChestMenuCtrl* chest = gp->mWinPopup->mChestmenu.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->entity().active_self());
    EXPECT_TRUE(chest->FromBattle);
    EXPECT_EQ(chest->TotalCards(), chest->NormalChestValue);
    EXPECT_EQ(WinBattlePopup::PendingChest(), -1);
    EXPECT_EQ(Events("WinLvl"), 0);  // the battle's business ends when the chest is closed
    chest->OnExit();
    EXPECT_TRUE(gp->mMainMenu->entity().active_self());
    EXPECT_FALSE(gp->IsInBattle());
    ASSERT_EQ(Events("WinLvl"), 1);
    EXPECT_EQ(Events("FailLvl"), 0);
    for (const auto& ev : AnalyticsMng::Instance().GetSentEvents()) {
        if (ev.name == "WinLvl") {
            EXPECT_EQ(ev.value, 6);  // the stage won
        }
    }
    EXPECT_EQ(CastleCoins::Get(), coins + 380);  // nothing paid twice
}

TEST_F(CastleBattleTest, AWinWithoutAChestGoesStraightBackToTheMap) {
    CastleDefenceMng* gp = Play(5);
    const int coins = CastleCoins::Get();
    Fell(gp->mEnemyCastle.get());
    ThroughTheFall();
    ASSERT_TRUE(gp->mWinPopup->entity().active_self());
    EXPECT_FALSE(gp->mWinPopup->mChestImg->active_self());
    gp->mWinPopup->OnExit();
    EXPECT_TRUE(gp->mMainMenu->entity().active_self());
    EXPECT_EQ(CastleCoins::Get(), coins + 990);
    EXPECT_EQ(Events("WinLvl"), 1);
    EXPECT_EQ(gp->GetBattleCounter(), 1);
}

TEST_F(CastleBattleTest, ADefeatKeepsTheStageAndReportsFailLvlOnly) {
    CastleDefenceMng* gp = Play(4);
    const int coins = CastleCoins::Get();
    Fell(gp->mPlayerCaster.get());
    ThroughTheFall();
    ASSERT_TRUE(gp->mFailPopup->entity().active_self());
    EXPECT_FALSE(gp->mWinPopup->entity().active_self());
    EXPECT_EQ(SavedStage(), 4);
    EXPECT_EQ(gp->GetLvl(), 4);
    gp->mFailPopup->OnExit();
    gp->mFailPopup->OnExit();  // a second press finds it closed
    EXPECT_EQ(gp->GetBattleCounter(), 1);
    EXPECT_EQ(Events("FailLvl"), 1);
    EXPECT_EQ(Events("WinLvl"), 0);
    EXPECT_EQ(CastleCoins::Get(), coins);
    EXPECT_TRUE(gp->mMainMenu->entity().active_self());
    EXPECT_TRUE(gp->mPlayerCaster->IsAlive());  // both castles stand again on the map
}

TEST_F(CastleBattleTest, TheFirstCastleToFallDecidesAndPaysOnce) {
    CastleDefenceMng* gp = Play(2);
    const int coins = CastleCoins::Get();
    Fell(gp->mEnemyCastle.get());
    Seconds(0.5f);
    Fell(gp->mPlayerCaster.get());  // a shell still in flight brings the player's down too
    ThroughTheFall();
    Seconds(2.f);
    EXPECT_TRUE(gp->mWinPopup->entity().active_self());
    EXPECT_FALSE(gp->mFailPopup->entity().active_self());
    EXPECT_EQ(SavedStage(), 3);
    EXPECT_EQ(CastleCoins::Get(), coins + 180);
    EXPECT_EQ(Events("FailLvl"), 0);
}

TEST_F(CastleBattleTest, TheStageIsKeptAfterARestart) {
    CastleDefenceMng* gp = Play(3);
    Fell(gp->mEnemyCastle.get());
    ThroughTheFall();
    Close();
    Restart();
    gp = Open();
    EXPECT_EQ(gp->GetLvl(), 4);
    EXPECT_EQ(gp->mStageTxt->text, "STAGE 4");
    EXPECT_FALSE(gp->mChestBattlIcon->active_self());
    // The chest won on stage 3 and not opened before the restart is opened now, its cards granted.
    ChestMenuCtrl* chest = gp->mWinPopup->mChestmenu.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->TotalCards(), chest->NormalChestValue);
    EXPECT_FALSE(chest->FromBattle);
    EXPECT_EQ(WinBattlePopup::PendingChest(), -1);
}

TEST_F(CastleBattleTest, AChestWonInBattleDrawsWithTheStageReached) {
    CastleDefenceMng* gp = Play(10);
    Fell(gp->mEnemyCastle.get());
    ThroughTheFall();
    gp->mWinPopup->OnExit();
    ChestMenuCtrl* chest = gp->mWinPopup->mChestmenu.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->mCurrentChestType, eChestType::CHEST_RARE);
    EXPECT_EQ(chest->TotalCards(), chest->RareChestValue);
    // Stage 11: past the low stages' odds, so the legend pool is open (it stayed shut at stage 1).
    EXPECT_EQ(chest->LegendTroopRate, 1);
    EXPECT_EQ(chest->EpicTroopRate, 5);
    EXPECT_EQ(chest->RareTroopRate, 15);
}

TEST_F(CastleBattleTest, ObstacleSetShownByStage) {
    CastleDefenceMng* gp = Play(13);
    const auto& sets = gp->mObsList->transform().children();
    ASSERT_EQ(sets.size(), 3u);
    for (std::size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(sets[i]->entity().active_self(), i == 1) << i;
    EXPECT_EQ(gp->mEnemyCastle->mHp, 500 * 13 + 2500);
    EXPECT_EQ(gp->mLvlTxt->text, "Stage 13");
}

TEST_F(CastleBattleTest, TheMapsEnergyPanelPricesTheNextLevel) {
    engine::prefs().set_int(GlobalDefine::PREF_ENE_INIT_LVL, 3);
    CastleDefenceMng* gp = Open(1);
    gp->mMainMenu->OnOpenEneMune();
    EnergyMenuCtrl* menu = gp->mMainMenu->mEnergyMenu.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->entity().active_self());
    const auto price = [](engine::ui::Button* b) {
        engine::Transform* label = b->transform().child(0) ? b->transform().child(0)->child(1) : nullptr;
        auto* t = label ? label->entity().get_component<engine::ui::Text>() : nullptr;
        return t ? t->text : std::string("no price label");
    };
    EXPECT_EQ(price(menu->mInitBtn.get()), "150");
    EXPECT_EQ(price(menu->mSpdBtn.get()), "50");
    EXPECT_EQ(menu->mEnInitValueTxt->text, std::to_string(menu->mListInitValue[3]));
}

class CastleWavesTest : public CastleBattleTest {
protected:
    // The player's castle holds whatever comes, so the schedule plays out in full.
    CastleDefenceMng* Besieged(int stage) {
        CastleDefenceMng* gp = Open(stage);
        gp->mPlayerCaster->mDefatultHP = 100000000;
        gp->mEnemySpawner->waveStarted.add([this](int, int n) { mSizes.push_back(n); });
        gp->mMainMenu->OnPlaybattle();
        return gp;
    }
    std::vector<int> mSizes;
};

TEST_F(CastleWavesTest, StageOneSendsItsFirstWaveAfterTheLeadInAndTheDelay) {
    CastleDefenceMng* gp = Besieged(1);
    Seconds(EnemySpawnMng::LEAD_IN + 5.9f - 0.2f);
    EXPECT_EQ(Count(VIRUS_TAG), 0);
    Seconds(0.4f);
    EXPECT_EQ(Count(VIRUS_TAG), 1);
    Seconds(0.4f);
    EXPECT_EQ(Count(VIRUS_TAG), 2);
    // Ended in the next wave's delay: nothing more comes, and the field is cleared.
    gp->mEnemySpawner->StopSpawn();
    Seconds(30.f);
    EXPECT_EQ(Count(VIRUS_TAG), 0);
    EXPECT_EQ(mSizes, std::vector<int>{2});
}

TEST_F(CastleWavesTest, ACycleGrowsByATroopAWaveExceptOnBossStages) {
    struct Case {
        int stage;
        std::vector<int> twoCycles;
        int bosses;
    };
    const Case cases[] = {
        {4, {3, 4, 5, 6, 4, 5, 6, 7}, 0}, {5, {3, 4, 5, 6, 3, 4, 5, 6}, 2},  // a boss joins after each cycle instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        mSizes.clear();
        CastleDefenceMng* gp = Besieged(c.stage);
        // Lead-in, the four waves' delays, the pause, and the second cycle's four delays.
        const LevelConfig cfg = EnemySpawnMng::BuildLevelConfig(c.stage);
        float cycle = 0.f;
        for (const WaveConfig& w : cfg.mListWaves) cycle += w.mDelayTime;
        Seconds(EnemySpawnMng::LEAD_IN + 2.f * cycle + EnemySpawnMng::CYCLE_PAUSE + 0.5f);
        EXPECT_EQ(mSizes, c.twoCycles);
        EXPECT_EQ(gp->mEnemySpawner->BossesSent(), c.bosses);
        int bossesOnField = 0;
        mEngine->for_each_with_tag(VIRUS_TAG, [&](engine::Entity* e) { bossesOnField += e->get_component<BossBehavior>() != nullptr; });
        EXPECT_LE(bossesOnField, c.bosses);
        Close();
    }
}

}  // namespace
