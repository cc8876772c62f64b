/*
 * Plays stages in the battle scene and checks how the battlefield manager builds the field,
 * decides who has won and resets it for a retry. Most tests open a stage, start the battle and
 * then report deaths straight to the manager, so no real fight has to be waited for. A defeat
 * stands as soon as the last portal is reported, while a victory is taken at the end of the frame,
 * so the winning tests step once before they ask whether the stage has ended. The result popup
 * follows 3.5 s of game time later, which is why the waits are 3.6 s or fall just either side of
 * that delay.
 */
#include "GamePlayFixture.h"

#include "engine/io/Preferences.h"
#include "game/battle/NewSkillUnlockedCtrl.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"

namespace {

TEST(BattlefieldRules, OpeningTroopsPerStage) {
    // The rows sit on both sides of each change. From stage 3 on they fit 5 + stage / 15 in whole
    // numbers, capped at 20: stage 29 gives 5 + 1 = 6, stage 30 gives 5 + 2 = 7, stage 225 reaches
    // 20 and stage 400 stays there. Stages 1 and 2 stand outside that rule with 8 and 7.
    const struct {
        int stage, troops;
    } cases[] = {{1, 8}, {2, 7}, {3, 5}, {14, 5}, {15, 6}, {29, 6}, {30, 7}, {224, 19}, {225, 20}, {400, 20}};
    for (auto c : cases) EXPECT_EQ(BattlefieldMng::OpeningTroops(c.stage), c.troops) << c.stage;
}

class BattlefieldStageTest : public GamePlayFixture {
protected:
    // Finds a part of the HUD by its name, whether it is shown or hidden. The name must exist
    // under MainUI, since the found transform is used without a check.
    engine::Entity* UI(const char* name) { return &eng->find_any("MainUI")->transform().find(name)->entity(); }
    // All the reports arrive within one frame and nothing is stepped here, so a caller that
    // expects a victory has to step afterwards.
    void KillEnemySpawners() {
        for (auto& s : mng->GetEnemySpawners()) mng->OnSpawnerDie(s.get());
    }
    // Destroys the player's portals one by one, the last one through the manager's report.
    void KillPortals() {
        const auto& p = mng->GetPlayerSpawners();
        // These portals are marked dead without a report, so the manager judges the field once,
        // when the last one is reported and none is left standing. The list must hold at least one
        // portal for back() to be valid.
        for (std::size_t i = 0; i + 1 < p.size(); ++i) p[i]->SetDead();
        mng->OnSpawnerDie(p.back().get());
    }
};

TEST_F(BattlefieldStageTest, BuildsEnemySpawnersFromTheStageAndPortalsFromTheProfile) {
    Open(20);
    const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(20);
    ASSERT_EQ(mng->GetEnemySpawners().size(), cfg->GetListSpawner().size());
    // A layout is chosen by the number of spawners: Spw_3 holds three places, and spawner i stands
    // on child i. The loop below is therefore tied to stage 20 having three spawners.
    engine::Transform* layout = eng->find_any("SpawnerPosSetup")->transform().find("Enemy/Spw_3");
    for (std::size_t i = 0; i < 3; ++i) {
        CharSpawner* s = mng->GetEnemySpawners()[i].get();
        EXPECT_EQ(s->mAttribute.CHAR_ID, cfg->GetListSpawner()[i].CHAR_ID);
        EXPECT_EQ(s->transform().position(), layout->child(static_cast<int>(i))->position());
        EXPECT_EQ(s->entity().parent()->name(), " GameLevel");
    }
    const auto& portals = PlayerProfile::Instance().GetArmyProfile().GetListPortal();
    ASSERT_EQ(mng->GetPlayerSpawners().size(), portals.size());
    // The current battle is the next one to play, so one less is the progress the unlock levels
    // are measured against. With current battle 8 the progress is 7, and a portal with unlock
    // level 7 is open.
    const int progress = PlayerProfile::Instance().GetCurrentBattleID() - 1;
    for (std::size_t i = 0; i < portals.size(); ++i) {
        EXPECT_EQ(mng->GetPlayerSpawners()[i]->mPortalId, portals[i].mID);
        EXPECT_EQ(mng->GetPlayerSpawners()[i]->IsUnlocked(), progress >= portals[i].mUnlockLevel) << i;
    }
}

TEST_F(BattlefieldStageTest, EveryStageAndTheProfileFindASpawnerLayout) {
    Open(1);
    engine::Transform* setup = &eng->find_any("SpawnerPosSetup")->transform();
    // The layout name is put together from the spawner count, so a stage configured with a count
    // that has no matching layout would have nowhere to place its spawners. This walks the whole
    // battle list to catch that when the data changes.
    for (const BattleConfig& b : BattleConfigMng::Instance().GetListBattle()) {
        const int n = static_cast<int>(b.GetListSpawner().size());
        engine::Transform* l = setup->find("Enemy/Spw_" + std::to_string(n));
        ASSERT_NE(l, nullptr) << "stage " << b.GetId();
        EXPECT_EQ(l->child_count(), n);
    }
    const int p = static_cast<int>(PlayerProfile::Instance().GetArmyProfile().GetListPortal().size());
    ASSERT_NE(setup->find("Player/Spw_" + std::to_string(p)), nullptr);
}

TEST_F(BattlefieldStageTest, OpeningBurstIsSplitOverTheSpawnersAndThePlayersTroopsMarchOut) {
    const struct {
        int stage;
        int initTroop;
        int expectedPlayer;
    } cases[] = {{1, 0, 5}, {4, 0, 5}, {15, 50, 1}};
    for (auto c : cases) {
        Fresh();
        Open(c.stage, [&](PlayerProfile& p) {
            p.SetInitTroopID(c.initTroop);
            if (c.initTroop != 0) p.GetArmyProfile().UnlockTroop(c.initTroop);
        });
        gp->StartBattle();
        const int n = static_cast<int>(mng->GetEnemySpawners().size());
        // Long enough for 20 troops at 0.25 s each after a 0.65 s start, with 0.2 s to spare. The
        // sum is 5.85 s, just short of the portals' first troop at 6 s, which would otherwise
        // spoil the player's count.
        StepSeconds(0.65 + 0.25 * 20 + 0.2);
        // Each spawner gets the same whole share and the remainder is dropped: 8 troops over 3
        // spawners would be 2 each, so 6 in all.
        EXPECT_EQ(Commander(VIRUS).mTotalTroop, BattlefieldMng::OpeningTroops(c.stage) / n * n) << "stage " << c.stage;
        // Portals produce their first troop only after their 6 s interval.
        EXPECT_EQ(Commander(CELL).mTotalTroop, c.expectedPlayer) << "stage " << c.stage;
    }
}

TEST_F(BattlefieldStageTest, StageWithABossIsWonOnlyWhenTheBossIsDead) {
    Open(10);
    gp->StartBattle();
    ClearSide(VIRUS_TAG);
    // The enemy's troop count is set by hand after the field is cleared, so that neither living
    // troops nor the counter can be what holds the victory back.
    Commander(VIRUS).mTotalEnemyTroop = 0;
    KillEnemySpawners();
    EXPECT_FALSE(mng->IsStageEnded());
    // IsPlayerWin already turns true when the enemy is beaten but for its boss, so it does not by
    // itself mean that the stage is over. Check IsStageEnded as well.
    EXPECT_TRUE(mng->IsPlayerWin());
    mng->OnBossDie(3);
    Step();  // a victory is taken at the end of the frame it was found in
    EXPECT_TRUE(mng->IsStageEnded());
    EXPECT_FALSE(UI("Button_Pause")->active_self());
    // 3.4 s is just inside the 3.5 s delay and the further 0.2 s passes it, so the popup is caught
    // coming neither early nor late.
    StepSeconds(3.4);
    EXPECT_FALSE(UI("New_BattleResultPopup")->active_self());
    StepSeconds(0.2);
    EXPECT_TRUE(UI("New_BattleResultPopup")->active_self());
    ASSERT_NE(PlayerProfile::Instance().GetBattleSaveByID(10), nullptr);
}

TEST_F(BattlefieldStageTest, StageWithoutABossIsWonWithTheLastSpawner) {
    Open(3);
    gp->StartBattle();
    KillEnemySpawners();
    Step();
    EXPECT_TRUE(mng->IsStageEnded());
    EXPECT_TRUE(mng->IsPlayerWin());
}

TEST_F(BattlefieldStageTest, LastPortalFallingLosesEvenWhenTheEnemyIsGone) {
    Open(3);
    gp->StartBattle();
    // A locked portal still stands for the player.
    mng->OnSpawnerDie(mng->GetPlayerSpawners()[0].get());
    EXPECT_FALSE(mng->IsStageEnded());
    // Marked dead without a report, so the manager first judges the field when the portals fall.
    // At that moment both sides are gone, and the defeat must take precedence.
    for (auto& s : mng->GetEnemySpawners()) s->SetDead();
    KillPortals();
    EXPECT_TRUE(mng->IsStageEnded());
    EXPECT_FALSE(mng->IsPlayerWin());
    StepSeconds(3.6);
    EXPECT_TRUE(UI("BattleDefeatPopup")->active_self());
    EXPECT_FALSE(UI("New_BattleResultPopup")->active_self());
    EXPECT_EQ(PlayerProfile::Instance().GetBattleSaveByID(3), nullptr);
    EXPECT_EQ(SentCount("Fail_Lvl"), 1);
}

// How a stage ends. Retired enemy spawners count as gone but keep producing while their towers
// stand, so only a field they no longer hold is a victory; no standing portal is a defeat (a
// locked portal stands).
TEST_F(BattlefieldStageTest, EndSituations) {
    enum class Portals { Stand, UnlockedFall, AllFall };  // in the same frame as the enemy's event
    const struct {
        const char* what;
        int stage;
        bool retired;
        int enemyTroopsLeft;     // counted by the enemy commander
        bool enemySpawnersFall;  // every enemy spawner destroyed
        Portals portals;
        bool bossDies;
        bool ended, victory;
    } cases[] = {
        {"the open portal falls after the enemy retired, its troops alive", 5, true, 6, false, Portals::UnlockedFall, false, false, false},
        {"every portal falls after the enemy retired", 5, true, 6, false, Portals::AllFall, false, true, false},
        {"retired, and its last troop is gone", 5, true, 0, false, Portals::Stand, false, true, true},
        {"retired, its troops still fighting", 5, true, 6, false, Portals::Stand, false, false, false},
        {"both sides' last spawners fall in one frame", 3, false, 4, true, Portals::AllFall, false, true, false},
        {"every enemy spawner destroyed, troops left", 3, false, 4, true, Portals::Stand, false, true, true},
        {"spawners destroyed, boss alive", 10, false, 0, true, Portals::Stand, false, false, false},
        {"spawners destroyed, then the boss dies", 10, false, 0, true, Portals::Stand, true, true, true},
    };
    // Each row runs in a fresh game, and its events are applied in a fixed order within one frame:
    // retirement, enemy troops, enemy spawners, portals, boss. The step after them lets a victory
    // be taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Open(c.stage);
        gp->StartBattle();
        Step();
        if (c.retired) mng->EnemyReduceSpeed();
        ClearSide(VIRUS_TAG);
        // Written after ClearSide so that the commander's count is the row's number. The verdict
        // on a retired enemy depends on it: 0 wins, 6 lets the battle go on.
        Commander(VIRUS).mTotalEnemyTroop = c.enemyTroopsLeft;
        if (c.enemySpawnersFall) KillEnemySpawners();
        if (c.portals == Portals::AllFall) KillPortals();
        if (c.portals == Portals::UnlockedFall)
            for (auto& p : mng->GetPlayerSpawners())
                if (p->IsUnlocked()) mng->OnSpawnerDie(p.get());
        if (c.bossDies) mng->OnBossDie(3);
        // What the enemy AI reports when its last troop is gone after the retirement.
        if (c.retired && c.portals == Portals::Stand) mng->OnSpawnerDie(nullptr);
        Step();
        EXPECT_EQ(mng->IsStageEnded(), c.ended);
        if (!c.ended) {
            // Beaten but for its boss the enemy is, and the stage waits for the boss.
            EXPECT_EQ(mng->IsPlayerWin(), c.enemySpawnersFall);
            continue;
        }
        EXPECT_EQ(mng->IsPlayerWin(), c.victory);
        StepSeconds(3.6);
        EXPECT_EQ(UI("New_BattleResultPopup")->active_self(), c.victory);
        EXPECT_EQ(UI("BattleDefeatPopup")->active_self(), !c.victory);
        // A save entry for the stage is the lasting mark of a victory; a defeat must leave none.
        EXPECT_EQ(PlayerProfile::Instance().GetBattleSaveByID(c.stage) != nullptr, c.victory);
    }
}

TEST_F(BattlefieldStageTest, LaterReportsDoNotEndTheStageTwice) {
    Open(10);
    gp->StartBattle();
    ClearSide(VIRUS_TAG);
    Commander(VIRUS).mTotalEnemyTroop = 0;
    // The boss dies before the spawners here, the reverse of the usual order, and the stage must
    // still be won.
    mng->OnBossDie(3);
    KillEnemySpawners();
    Step();
    KillPortals();  // a tower falling during the 3.5 s changes nothing
    EXPECT_TRUE(mng->IsPlayerWin());
    // More than twice the 3.5 s delay, so an end scheduled a second time would have run by now and
    // shown up as another win entry or a defeat popup.
    StepSeconds(8.0);
    EXPECT_EQ(PlayerProfile::Instance().GetListWinBattle().size(), 1u);
    EXPECT_FALSE(UI("BattleDefeatPopup")->active_self());
}

TEST_F(BattlefieldStageTest, StageSevenOpensTheSecondPortalOnce) {
    for (int pref : {0, 1}) {
        Fresh();
        // The preference records that the opening has already happened. At 0 the stage's end opens
        // the portal and writes 1; at 1 the portal stays locked, although the profile still has it
        // locked.
        engine::prefs().set_int(GlobalDefine::PREF_PORTAL2_UNLOCK, pref);
        Open(7);
        CharSpawner* second = mng->GetPlayerSpawners()[1].get();
        ASSERT_FALSE(second->IsUnlocked());
        gp->StartBattle();
        KillPortals();  // lost: the portal opens whatever the outcome
        EXPECT_EQ(second->IsUnlocked(), pref == 0) << pref;
        EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_PORTAL2_UNLOCK, 0), 1);
        StepSeconds(3.6);
        EXPECT_TRUE(UI("BattleDefeatPopup")->active_self());
    }
}

TEST_F(BattlefieldStageTest, StageFourShowsTheNewSkillPopupOnceBeforeTheEnd) {
    for (int pref : {0, 1}) {
        Fresh();
        engine::prefs().set_int(GlobalDefine::PREF_SKILL_LVL4_UNLOCK, pref);
        Open(4, [](PlayerProfile&) {});
        engine::Entity* lock =
            gp->mTroopSpdSkill->transform().find("LockPanel") ? &gp->mTroopSpdSkill->transform().find("LockPanel")->entity() : nullptr;
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(lock->active_self());
        gp->StartBattle();
        KillPortals();
        // With the preference at 0 the skill popup takes the place of the defeat popup, which
        // waits until OK is pressed and then comes between 0.7 s and 0.8 s later. With it at 1 the
        // defeat popup comes straight away.
        StepSeconds(3.6);
        EXPECT_EQ(UI("SkillUnlock")->active_self(), pref == 0) << pref;
        EXPECT_EQ(UI("BattleDefeatPopup")->active_self(), pref == 1) << pref;
        EXPECT_EQ(lock->active_self(), pref == 1);
        if (pref == 0) {
            UI("SkillUnlock")->get_component<NewSkillUnlockedCtrl>()->OnOKClick();
            EXPECT_FALSE(UI("SkillUnlock")->active_self());
            StepSeconds(0.7);
            EXPECT_FALSE(UI("BattleDefeatPopup")->active_self());
            StepSeconds(0.1);
            EXPECT_TRUE(UI("BattleDefeatPopup")->active_self());
        }
    }
}

// A retry after a defeat puts the field back as the stage opened it: every spawner standing with
// full hit points, locked portals too (the enemy destroyed one in the lost try), locks kept.
TEST_F(BattlefieldStageTest, RetryAfterADefeatReturnsTheFieldToItsStart) {
    // What a player could see or the battle could act on for one spawner. The defaulted comparison
    // covers every member, so a new field added here is checked with no further change.
    struct Look {
        bool alive, destroyed, unlocked, shown, castle, hpBar, loadingBar;
        int hp;
        bool operator==(const Look&) const = default;
    };
    const auto tower = [](const CharSpawner& s) { return s.entity().get_component<TowerCtrl>(); };
    const auto look = [&](const CharSpawner& s) {
        return Look{s.IsAlive(),
                    s.IsDestroyed(),
                    s.IsUnlocked(),
                    s.entity().active_self(),
                    tower(s)->mCastleObj->active_self(),
                    s.mHpBar->active_self(),
                    s.mLoadingBar->active_self(),
                    tower(s)->mHp};
    };
    // Player spawners come first, then the enemy's, in list order. Comparing two of these lists
    // therefore also fails if a spawner is missing or has changed places.
    const auto field = [&] {
        std::vector<Look> all;
        for (const auto* list : {&mng->GetPlayerSpawners(), &mng->GetEnemySpawners()})
            for (const auto& s : *list) all.push_back(look(*s));
        return all;
    };
    Open(3);
    Step(2);  // the spawners built in the first frame have started
    const auto& portals = mng->GetPlayerSpawners();
    ASSERT_GE(portals.size(), 2u);
    CharSpawner* locked = portals[1].get();
    ASSERT_FALSE(locked->IsUnlocked());
    const std::vector<Look> atStart = field();

    gp->StartBattle();
    // The damage goes through the tower, not through a report to the manager, so hit points,
    // castle and bars really change and the retry has something to restore.
    tower(*locked)->OnTakeDamage(1000000);  // the enemy destroys the locked portal first
    for (const auto& p : portals)
        if (p.get() != locked) tower(*p)->OnTakeDamage(1000000);
    StepSeconds(BattlefieldMng::END_DELAY + 0.2);
    ASSERT_TRUE(mng->IsStageEnded());
    ASSERT_FALSE(mng->IsPlayerWin());
    ASSERT_TRUE(UI("BattleDefeatPopup")->active_self());
    ASSERT_TRUE(locked->IsDestroyed());
    ASSERT_FALSE(tower(*locked)->mCastleObj->active_self());

    gp->RestartBattle();
    Step(1);
    EXPECT_EQ(field(), atStart);
    EXPECT_FALSE(locked->IsUnlocked());
    EXPECT_TRUE(locked->mLockImg->active_self());
    // And the new try is a battle like the first: the open portals run again, the locked one not.
    gp->StartBattle();
    EXPECT_FALSE(locked->mIsStartSpawn);
    EXPECT_TRUE(portals[0]->mIsStartSpawn);
    EXPECT_FALSE(mng->IsStageEnded());
}

TEST_F(BattlefieldStageTest, PauseFreezesThePendingEndSteps) {
    Open(3);
    gp->StartBattle();
    KillEnemySpawners();
    // Paused in the same frame as the last spawner's fall, before any step, so the whole delay is
    // still to come. Ten seconds of paused frames must use up none of it, and after resuming the
    // full 3.5 s has to pass.
    gp->PauseGame();
    EXPECT_TRUE(UI("BattlePausePopup")->active_self());
    StepSeconds(10.0);
    EXPECT_FALSE(UI("New_BattleResultPopup")->active_self());
    gp->ResumeGame();
    EXPECT_FALSE(UI("BattlePausePopup")->active_self());
    StepSeconds(3.6);
    EXPECT_TRUE(UI("New_BattleResultPopup")->active_self());
}

TEST_F(BattlefieldStageTest, GivingUpCancelsTheScheduledEnd) {
    Open(3);
    gp->StartBattle();
    KillEnemySpawners();
    StepSeconds(0.2);
    // Without troops on the field at this point, the zero count after giving up would prove
    // nothing.
    ASSERT_GT(CountChars(CELL_TAG), 0);
    mng->PlayerGiveup();
    Step(1);
    EXPECT_EQ(CountChars(CELL_TAG) + CountChars(VIRUS_TAG), 0);
    // Together with the 0.2 s before giving up this is well past the 3.5 s delay, so a victory
    // popup still scheduled would have appeared.
    StepSeconds(4.0);
    EXPECT_FALSE(UI("New_BattleResultPopup")->active_self());
}

}  // namespace
