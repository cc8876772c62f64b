/*
 * Checks when a spawner produces troops: on its interval timer, in bursts and on a direct call,
 * with boosts, at the troop cap, after a restart and after its tower has fallen. Most tests step
 * the engine and watch the commander's running total, mTotalTroop, to learn when a troop came out.
 * The expected times are worked out from the interval and the boost and compared with a small
 * tolerance. Where only bursts matter, an interval of 100 s keeps timed troops out of the count.
 * The last tests look at the spawned troop itself and at a portal's saved choice.
 */
#include "SpawnerFixture.h"

#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"

namespace {

class SpawnerTest : public SpawnerFixture {
protected:
    // Frames stepped until the enemy commander has counted `n` troops; -1 when it never does.
    int FramesUntilEnemyTroops(int n, int maxFrames) {
        // The step comes before the look, so a troop that appears in the very next frame gives 1.
        // The total is compared, not its growth, so a caller with earlier troops must pass that
        // count plus the new ones.
        for (int f = 1; f <= maxFrames; ++f) {
            Step(1);
            if (Commander(VIRUS).mTotalTroop >= n) return f;
        }
        return -1;
    }
};

TEST_F(SpawnerTest, FirstTroopComesOnTheFirstFrameAfterTheIntervalWithAndWithoutBoost) {
    const struct {
        float rate;
        // A boost of rate r divides the interval by 1 + r: 3.0 s at rate 1 becomes 1.5 s.
        float seconds;
    } cases[] = {{0.f, 3.0f}, {1.f, 1.5f}};
    for (auto c : cases) {
        CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 3.0f);
        s->SetSpawnStatus(true);
        if (c.rate != 0.f) s->ActiveSpawnBoost(c.rate, 0.f);
        // Both cases run in one engine, so the second starts from the total the first left behind.
        // For the same reason each spawner is switched off at the end of its case.
        const int before = Commander(VIRUS).mTotalTroop;
        const int frame = FramesUntilEnemyTroops(before + 1, 600);
        // The frame whose test first sees the interval reached: one frame after it was reached.
        const int due = static_cast<int>(c.seconds * 60.f + 0.5f);
        // For 3.0 s due is 180, so frame 181 or 182 passes; for 1.5 s it is 90, so 91 or 92. The
        // second frame leaves room for rounding in the summed frame times.
        EXPECT_GE(frame, due + 1) << c.rate;
        EXPECT_LE(frame, due + 2) << c.rate;
        s->SetSpawnStatus(false);
    }
}

TEST_F(SpawnerTest, SecondBoostAndBoostOnARetiredSpawnerAreIgnored) {
    CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 3.0f);
    Step(1);
    s->ActiveSpawnBoost(1.f, 2.f);
    s->ActiveSpawnBoost(3.f, 0.5f);  // no effect, and no reset timer of its own
    EXPECT_FLOAT_EQ(s->mSpawnBoost, 1.f);
    // After 1 s the ignored call's 0.5 s would be over, so a reset timer of its own would already
    // have cleared the boost.
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(s->mSpawnBoost, 1.f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(s->mSpawnBoost, 0.f);
    StepSeconds(0.35f);  // the shrink back takes 0.3 s
    EXPECT_NEAR(s->transform().local_scale().x, 0.3f, 1e-4f);

    // A rate of -0.65 retires the spawner: it no longer counts as alive, and with a duration of 0
    // the rate stays. The later boost must neither replace it nor bring the size and the effects
    // back.
    s->ActiveSpawnBoost(-0.65f, 0.f);
    EXPECT_FALSE(s->IsAlive());
    s->ActiveSpawnBoost(1.f, 1.f);
    EXPECT_FLOAT_EQ(s->mSpawnBoost, -0.65f);
    StepSeconds(1.5f);
    EXPECT_NEAR(s->transform().local_scale().x, 0.1f, 1e-4f);
    EXPECT_FALSE(s->mVfx->active_self());
    EXPECT_FALSE(s->mCanvas->active_self());
}

TEST_F(SpawnerTest, RetiredSpawnerKeepsProducingAtThirtyFivePercent) {
    CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 3.5f);
    s->SetSpawnStatus(true);
    s->ActiveSpawnBoost(-0.65f, 0.f);
    const int frame = FramesUntilEnemyTroops(1, 1200);
    // The rate leaves 1 - 0.65 = 0.35 of the normal speed, so 3.5 s becomes 10 s, or 600 frames.
    // Frames 600 to 603 pass.
    const int due = static_cast<int>(3.5f / 0.35f * 60.f + 0.5f);  // 10 s
    EXPECT_GE(frame, due);
    EXPECT_LE(frame, due + 3);
}

TEST_F(SpawnerTest, PortalTimerStandsStillAtTheTroopCap) {
    PlayerProfile::Instance().GetArmyProfile().GetListArmies() = {ArmyDefine(0, 1, 0)};
    PlayerProfile::Instance().GetArmyProfile().GetListPortal() = {PortalDef(0, 1, 0, 3.f, 1)};
    Commander(CELL).LIMITTROOPS = 2;
    CharSpawner* portal = MakeSpawner(CELL, {0.f, 0.f, -30.f}, 0, 1, 3.0f);
    Step(1);
    portal->SetSpawnStatus(true);
    // Two living troops fill the cap of 2. They are placed by the scene and not produced by the
    // portal, so mTotalTroop stays at 0.
    Troop(0, 100, 1, 0, CELL, {-20.f, 0.f, -20.f});
    CharacterBehavior* second = Troop(0, 100, 1, 0, CELL, {-22.f, 0.f, -20.f});
    // Read after both troops stand, since each Troop call steps a frame in which the timer could
    // still move. From here it must not change at all, hence the exact comparison.
    const float t0 = portal->mTimer;
    StepSeconds(5.f);
    EXPECT_EQ(portal->mTimer, t0);
    EXPECT_EQ(Commander(CELL).mTotalTroop, 0);
    // One free place lets the timer run again. 3.2 s covers one interval of 3.0 s but not two, so
    // exactly one troop is due.
    second->entity().destroy();
    StepSeconds(3.2f);
    EXPECT_EQ(Commander(CELL).mTotalTroop, 1);

    // A fast burst ignores the cap: 4 troops 0.06 s apart.
    portal->ContinuousSpawnChar(4);
    const double start = Now();
    std::vector<double> at;
    while (at.size() < 4 && Now() < start + 1.0) {
        // The total is read before the step, so a rise is dated to the frame in which it happened.
        const int n = Commander(CELL).mTotalTroop;
        Step(1);
        if (Commander(CELL).mTotalTroop > n) at.push_back(Now() - start);
    }
    // Fatal on failure, because the loop below reads all four entries. At 60 frames a second 0.06
    // s is 3.6 frames, so a wait lasts about 4 frames or 0.067 s, well within the tolerance of one
    // frame.
    ASSERT_EQ(at.size(), 4u);
    // Each wait ends on the first frame at or after its 0.06 s.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i] - (i ? at[i - 1] : 0.0), 0.06, 1.0 / 60.0) << i;
}

TEST_F(SpawnerTest, OpeningBurstPlacesTroopsAt065090115) {
    CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 100.f);
    Step(1);
    s->SpawnInstance(3);
    const double start = Now();
    std::vector<double> at;
    while (at.size() < 3 && Now() < start + 2.0) {
        const int n = Commander(VIRUS).mTotalTroop;
        Step(1);
        if (Commander(VIRUS).mTotalTroop > n) at.push_back(Now() - start);
    }
    ASSERT_EQ(at.size(), 3u);
    // The first troop waits 0.65 s and the others follow 0.25 s apart: 0.65, 0.90, 1.15. The
    // tolerance is a little over one frame.
    EXPECT_NEAR(at[0], 0.65, 0.02);
    EXPECT_NEAR(at[1], 0.90, 0.02);
    EXPECT_NEAR(at[2], 1.15, 0.02);
    // A burst of zero must add nothing; the 1 s that follows is longer than the 0.65 s a first
    // troop would need.
    s->SpawnInstance(0);
    StepSeconds(1.f);
    EXPECT_EQ(Commander(VIRUS).mTotalTroop, 3);
}

TEST_F(SpawnerTest, RestartThrowsAwayARunningBurstAndTheOldBoostEnd) {
    CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 100.f);
    Step(1);
    s->SpawnInstance(6);
    s->ContinuousSpawnChar(20);
    s->ActiveSpawnBoost(2.f, 2.f);
    StepSeconds(0.7f);  // the burst's first troop is out, the rest still to come
    const int before = Commander(VIRUS).mTotalTroop;
    // The two bursts ask for 6 + 20 = 26 troops. A total strictly between 0 and 26 proves that
    // some are still pending, without which the restart would have nothing to throw away.
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 26);
    s->RestartGame();
    StepSeconds(1.f);
    EXPECT_EQ(Commander(VIRUS).mTotalTroop, before);
    // A boost of the new battle runs its own full time, not until the old boost's end.
    s->ActiveSpawnBoost(3.f, 5.f);
    // Counted from the old boost's start, the new one begins at 1.7 s, and this step ends at 3.7
    // s, past the old end at 2.0 s. The next one brings the new boost to 5.5 s, past its own 5 s.
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(s->mSpawnBoost, 3.f);
    StepSeconds(3.5f);
    EXPECT_FLOAT_EQ(s->mSpawnBoost, 0.f);
}

TEST_F(SpawnerTest, FallenTowerStopsTheTimerButNotARunningBurst) {
    CharSpawner* s = MakeSpawner(VIRUS, {0.f, 0.f, 30.f}, 100, 1, 1.0f);
    Step(1);
    s->SetSpawnStatus(true);
    // Rate 2 cuts the interval to a third of a second, so a timer that kept running would add
    // several troops within the 3 s and spoil the count of 2.
    s->ActiveSpawnBoost(2.f, 0.f);
    s->SpawnInstance(2);
    s->entity().get_component<TowerCtrl>()->OnTakeDamage(1000000);
    StepSeconds(3.f);
    EXPECT_EQ(Commander(VIRUS).mTotalTroop, 2);  // only the burst
    EXPECT_FALSE(s->IsAlive());
}

TEST_F(SpawnerTest, SpawnedTroopIsSetUpFromTheTableAndPlacedNearTheSpawner) {
    CharSpawner* s = MakeSpawner(VIRUS, {3.f, 0.f, 30.f}, 101, 2, 100.f);
    Step(1);
    engine::Entity* e = s->SpawnChar();
    ASSERT_NE(e, nullptr);
    auto* c = e->get_component<CharacterBehavior>();
    const TroopAttribute* a = ArmyConfig::Instance().GetTroopConfigById(101)->GetConfigBylevel(2);
    EXPECT_EQ(c->mHP, a->mHp);
    EXPECT_EQ(c->mTroopId, 101);
    EXPECT_EQ(c->mLevel, 2);
    EXPECT_TRUE(c->mIsNeedUpdateUI);
    EXPECT_EQ(c->mAtkType, TROOP_ATK_RANGE);  // range 6.5 > 4
    const float dx = e->transform().position().x - 3.f;
    // The sideways offset from the spawner's x of 3 lies between -1.5 and 1.4; the small margin
    // absorbs float rounding.
    EXPECT_GE(dx, -1.5f - 1e-5f);
    EXPECT_LE(dx, 1.4f + 1e-5f);
    EXPECT_EQ(e->parent(), nullptr);
    // It serves the enemy's commander: its removal is counted there, not by the player's.
    const int enemyDead = Commander(VIRUS).mTotalTroopDead, playerDead = Commander(CELL).mTotalTroopDead;
    c->RemoveChar();
    EXPECT_EQ(Commander(VIRUS).mTotalTroopDead, enemyDead + 1);
    EXPECT_EQ(Commander(CELL).mTotalTroopDead, playerDead);
}

TEST_F(SpawnerTest, PortalRemembersItsTroopChoice) {
    auto& army = PlayerProfile::Instance().GetArmyProfile();
    army.GetListArmies() = {ArmyDefine(0, 1, 0), ArmyDefine(1, 4, 0), ArmyDefine(9, 1, 0)};
    // The choice is saved before the portal's first frame, and the portal gets its id before it
    // too. After that frame the portal holds troop 1 at level 4 from the army list instead of
    // troop 0 at level 1, with its interval unchanged.
    engine::prefs().set_int(GlobalDefine::PortalSaveKey(7), 1);
    CharSpawner* portal = MakeSpawner(CELL, {0.f, 0.f, -30.f}, 0, 1, 5.f);
    portal->SetPortalId(7);
    Step(1);
    EXPECT_EQ(portal->mAttribute.CHAR_ID, 1);
    EXPECT_EQ(portal->mAttribute.CHAR_LEVEL, 4);
    EXPECT_FLOAT_EQ(portal->mAttribute.mSpeedSpawn, 5.f);
    auto& list = portal->mListTroopUIContent->transform();
    EXPECT_TRUE(list.child(0)->entity().active_self());
    EXPECT_TRUE(list.child(1)->entity().active_self());
    EXPECT_FALSE(list.child(2)->entity().active_self());
    portal->OnPlayerTroopChange(0);
    // The fallback of -1 differs from the expected 0, so a key that was not written cannot pass as
    // the choice of troop 0.
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PortalSaveKey(7), -1), 0);
}

}  // namespace
