/*
 * Checks the enemy's scripted behaviour: how many ways a stage plays, when each way boosts the
 * spawners, when troops form up or attack, when the boss appears and when the stage ends. The rule
 * tests call static functions without an engine. The others open a stage and either start the real
 * battle or run the script alone, then step simulated time to just before and just after each
 * expected change. Deaths are reported through the AI's handlers, which can bring a way forward,
 * send the attack or release the boss.
 */
#include "GamePlayFixture.h"

#include "game/battle/units/BossBehavior.h"

namespace {

TEST(EnemyAIRules, WaysPlayedPerStage) {
    // Stages on both sides of each threshold are listed. Zero and negative stages give 6 ways, the
    // same as stage 150 and above.
    const struct {
        int stage, ways;
    } cases[] = {{-3, 6}, {0, 6},  {1, 0},  {2, 0},  {3, 1},  {4, 1},   {5, 2},   {10, 2},
                 {11, 3}, {29, 3}, {30, 4}, {59, 4}, {60, 5}, {149, 5}, {150, 6}, {500, 6}};
    for (auto c : cases) EXPECT_EQ(EnemyCommanderAI::WaysForStage(c.stage), c.ways) << c.stage;
}

TEST(EnemyAIRules, ScriptRatesScaleWithTheStage) {
    // Six ways are built even for stage 3, which plays just one of them. The boost grows with c:
    // way 0 gives 3.5 * 0.45 = 1.575 here, and way 1 gives 5 * 0.5 = 2.5 at stage 25.
    const auto w3 = EnemyCommanderAI::BuildWays(3);  // c = 0.45 (the floor)
    ASSERT_EQ(w3.size(), 6u);
    EXPECT_FLOAT_EQ(w3[0].mBoostSpawnSpd, 1.575f);
    EXPECT_EQ(w3[0].mFormId, -1);
    EXPECT_FLOAT_EQ(w3[0].mWaitTime, 5.f);
    EXPECT_FLOAT_EQ(w3[2].mDefTime, 8.5f);
    const auto w25 = EnemyCommanderAI::BuildWays(25);  // c = 0.5
    EXPECT_FLOAT_EQ(w25[1].mBoostSpawnSpd, 2.5f);
    const auto w80 = EnemyCommanderAI::BuildWays(80);  // c = 1 (the ceiling)
    EXPECT_FLOAT_EQ(w80[5].mBoostSpawnSpd, 10.5f);
    EXPECT_EQ(w80[5].mFormId, 0);
}

class EnemyAITest : public GamePlayFixture {
protected:
    // The AI's script without the fight: spawners built, idle, no troops on the field.
    void Script(int stage) {
        ai->OnBattleStart(stage);
        ai->SetTotalSpawner(static_cast<int>(mng->GetEnemySpawners().size()));
    }
    float Boost() { return mng->GetEnemySpawners()[0]->mSpawnBoost; }
    std::vector<BossBehavior*> Bosses() { return eng->find_objects_of_type<BossBehavior>(); }
};

TEST_F(EnemyAITest, StagesOneAndTwoRetireTheSpawnersAtTheStart) {
    // Stage 2 plays 0 ways, so the script is already over when the battle starts.
    Open(2);
    gp->StartBattle();
    for (auto& s : mng->GetEnemySpawners()) {
        EXPECT_FLOAT_EQ(s->mSpawnBoost, -0.65f);
        EXPECT_FALSE(s->IsAlive());
    }
    EXPECT_TRUE(ai->mIsAllSpawnerDead);
    // The opening burst still comes out.
    StepSeconds(0.65 + 0.25 * 7 + 0.1);
    EXPECT_EQ(Commander(VIRUS).mTotalTroop, 7);
}

TEST_F(EnemyAITest, StageThreePlaysOneWayWithoutFormationThenRetires) {
    Open(3);
    Script(3);
    // Just short of the 5 s wait of way 0; the boost must not have begun.
    StepSeconds(4.9);
    EXPECT_FLOAT_EQ(Boost(), 0.f);
    StepSeconds(0.2);  // 5.1 s
    EXPECT_FLOAT_EQ(Boost(), 1.575f);
    EXPECT_TRUE(ai->mIsSpeedupSpawn);
    EXPECT_FALSE(Commander(VIRUS).mIsActiveForm);
    EXPECT_FALSE(ai->mIsAllSpawnerDead);
    StepSeconds(10.0);  // 15.1 s: the boost ended, the attack order went out, the spawners retired
    EXPECT_FLOAT_EQ(Boost(), -0.65f);
    EXPECT_FALSE(ai->mIsSpeedupSpawn);
    EXPECT_EQ(ai->mCurrentWay, 1);
    EXPECT_TRUE(ai->mIsAllSpawnerDead);
}

TEST_F(EnemyAITest, LaterWaysFormUpAndStageFiveRunsTwoWays) {
    Open(5);
    Script(5);
    // At 30.1 s, just after way 1 begins. Unlike way 0, it puts the troops in formation, and its
    // boost is 5 * 0.45 = 2.25 because stage 5 is still at the floor of c.
    StepSeconds(5.1 + 10.0 + 15.0);  // way 0 done at 15 s, way 1 starts at 30 s
    EXPECT_EQ(ai->mCurrentWay, 1);
    EXPECT_TRUE(Commander(VIRUS).mIsActiveForm);
    EXPECT_TRUE(ai->mIsAlltroopDef);
    EXPECT_FLOAT_EQ(Boost(), 5.f * 0.45f);
    StepSeconds(10.0);
    EXPECT_FALSE(Commander(VIRUS).mIsActiveForm);
    EXPECT_TRUE(ai->mIsAllSpawnerDead);
}

TEST_F(EnemyAITest, WayWaitsInStepsOfTwoSecondsWhileTheEnemyHoldsSixtyPercent) {
    Open(3);
    CharacterBehavior* enemies[3];
    for (int i = 0; i < 3; ++i) enemies[i] = PlaceChar(VIRUS, {static_cast<float>(i * 2), -73.5f, 118.f});
    for (int i = 0; i < 2; ++i) PlaceChar(CELL, {static_cast<float>(i * 2), -73.5f, 82.f});
    Step(1);
    // Three enemies against two player troops give 3 / 5 = 0.6, exactly the share at which a way
    // is held back, so the limit itself counts as holding.
    ASSERT_FLOAT_EQ(ai->CaculateWinRate(), 0.6f);
    Script(3);
    StepSeconds(5.1);
    EXPECT_FLOAT_EQ(Boost(), 0.f);  // postponed to 7 s
    // Leaves two against two, a share of 0.5, so the check at 7 s lets the way start. The 6.9 s
    // reading shows that the drop does not start it any earlier.
    enemies[0]->entity().destroy();
    Step(1);
    StepSeconds(1.8);  // 6.9 s
    EXPECT_FLOAT_EQ(Boost(), 0.f);
    StepSeconds(0.2);  // 7.1 s
    EXPECT_FLOAT_EQ(Boost(), 1.575f);
}

TEST_F(EnemyAITest, LosingBelowAThirdStartsTheWayAtOnceButNotDuringABoost) {
    Open(3);
    PlaceChar(VIRUS, {0.f, -73.5f, 118.f});
    for (int i = 0; i < 3; ++i) PlaceChar(CELL, {static_cast<float>(i * 2), -73.5f, 82.f});
    Step(1);
    Script(3);
    StepSeconds(1.0);
    // One enemy against three gives 1 / 4 = 0.25, below a third, so the way starts at 1 s instead
    // of 5 s.
    ai->OnTroopDie();  // share 0.25
    EXPECT_FLOAT_EQ(Boost(), 1.575f);
    EXPECT_TRUE(ai->is_call_pending(&EnemyCommanderAI::WayWarmupTimeEnd));
    ai->OnTroopDie();   // the boost is in force: nothing restarts
    StepSeconds(10.1);  // the way ends 10 s after its early start
    EXPECT_EQ(ai->mCurrentWay, 1);
    // Stage 3 has a single way, so its end also retires the spawners, which shows as the negative
    // boost.
    EXPECT_FLOAT_EQ(Boost(), -0.65f);
}

TEST_F(EnemyAITest, BossComesWhenOnlyOneOfThreeSpawnersIsLeft) {
    Open(20);
    ai->SetBossInfo(2, 4);
    // The script is not started here, so the spawner count alone decides the release: after two
    // deaths out of three, one is left.
    ai->SetTotalSpawner(3);
    ai->OnSpawnerDie();
    Step(1);
    EXPECT_TRUE(Bosses().empty());
    ai->OnSpawnerDie();
    Step(1);
    auto bosses = Bosses();
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->mID, 2);
    EXPECT_EQ(bosses[0]->mLevel, 4);
    EXPECT_EQ(ai->mIsReadyToReleaseBoss, 2);
    ai->OnSpawnerDie();  // released once only
    Step(1);
    EXPECT_EQ(Bosses().size(), 1u);
}

TEST_F(EnemyAITest, FinishedScriptReleasesTheBossAfterATenthOfASecond) {
    Open(1);
    ai->SetBossInfo(0, 1);
    Script(1);
    // Three frames are 0.05 s, half of the delay. The next 0.1 s brings the total to 0.15 s, past
    // the release.
    Step(3);
    EXPECT_TRUE(Bosses().empty());
    StepSeconds(0.1);
    ASSERT_EQ(Bosses().size(), 1u);
    EXPECT_NEAR(glm::distance(Bosses()[0]->transform().position(), EnemyCommanderAI::BOSS_POSITION), 0.f, 0.5f);
}

TEST_F(EnemyAITest, BossStillComesWhenATroopDeathDropsItsScheduledRelease) {
    Open(1);
    ai->SetBossInfo(1, 2);
    Script(1);
    // Makes sure that the death below arrives while the release is still scheduled, which is the
    // case under test.
    ASSERT_TRUE(ai->is_call_pending(&EnemyCommanderAI::ReleaseBoss));
    ai->OnTroopDie();  // share 0 < 0.33 and no boost: every pending step is dropped
    StepSeconds(0.5);
    EXPECT_EQ(Bosses().size(), 1u);
}

TEST_F(EnemyAITest, FourDeathsInFormationSendTheAttack) {
    Open(5);
    PlaceChar(VIRUS, {0.f, -73.5f, 118.f});
    Step(1);
    // Formation and defence state are set by hand, so the death counter can be tested without
    // playing the script up to a later way.
    Commander(VIRUS).ActiveFrom(0);
    ai->mIsAlltroopDef = true;
    for (int i = 0; i < 3; ++i) ai->OnTroopInformDie();
    EXPECT_TRUE(Commander(VIRUS).mIsActiveForm);
    ai->OnTroopInformDie();
    EXPECT_FALSE(Commander(VIRUS).mIsActiveForm);
    // The counter starts again from zero once the attack is sent, so the next formation needs four
    // deaths of its own.
    EXPECT_EQ(ai->mNumOfTroopInFormDie, 0);
}

// Through the real path: troops standing in their slots fall and are removed. Each death counts
// once, so three do not yet send the attack and the fourth does.
TEST_F(EnemyAITest, EachDeathInFormationCountsOnceTowardTheAttack) {
    Open(5);
    std::vector<CharacterBehavior*> troops;
    for (int i = 0; i < 4; ++i) troops.push_back(PlaceChar(VIRUS, {static_cast<float>(i) * 2.f, -73.5f, 118.f}));
    Step(1);
    Commander(VIRUS).ActiveFrom(0);
    ai->mIsAlltroopDef = true;
    for (CharacterBehavior* t : troops) t->mIsArrivingFormPos = false;  // standing in its slot
    for (int i = 0; i < 3; ++i) {
        // The damage is ten times the 100000 health that PlaceChar gives, with no defence, so a
        // single hit kills.
        troops[static_cast<std::size_t>(i)]->OnTakeDamage(1000000, glm::vec3(0.f), false, 0);
        // Waiting until the body is removed matters: if both the fall and the removal were
        // counted, the first death would already read 2.
        StepSeconds(CharacterBehavior::REMOVE_DELAY + 0.1);  // fallen and removed
        EXPECT_EQ(ai->mNumOfTroopInFormDie, i + 1);
    }
    EXPECT_TRUE(Commander(VIRUS).mIsActiveForm);
    troops[3]->OnTakeDamage(1000000, glm::vec3(0.f), false, 0);
    // No frame is stepped after the fourth hit, so the attack order has to go out within the
    // damage call itself.
    EXPECT_FALSE(Commander(VIRUS).mIsActiveForm);
    EXPECT_EQ(ai->mNumOfTroopInFormDie, 0);
}

TEST_F(EnemyAITest, RetiredEnemyWithoutTroopsAsksForTheEndOfStage) {
    Open(3);
    gp->StartBattle();
    for (auto& s : mng->GetEnemySpawners()) s->SetDead();
    // Destroys the troops directly rather than through damage, so the retired flag and the troop
    // total are set by hand before OnTroopDie asks for the end check.
    ClearSide(VIRUS_TAG);
    ai->mIsAllSpawnerDead = true;
    Commander(VIRUS).mTotalEnemyTroop = 0;
    ai->OnTroopDie();
    Step();
    EXPECT_TRUE(mng->IsStageEnded());
    EXPECT_TRUE(mng->IsPlayerWin());
}

}  // namespace
