/*
 * Plays a whole battle between two spawners, one for each side, and checks that it ends and can be
 * replayed. RunBattle seeds the random generator, sets up both sides on the fixture's engine,
 * steps until a tower falls and returns the end state as an Outcome. One test looks at the troop
 * counts of a single battle. The other runs the battle on two engines in turn and compares the
 * outcomes.
 */
#include "SpawnerFixture.h"

#include "engine/core/Random.h"

namespace {

struct Outcome {
    bool playerTowerFell = false;
    bool enemyTowerFell = false;
    std::int64_t frame = -1;
    int playerHp = 0, enemyHp = 0;
    int playerSpawned = 0, enemySpawned = 0, playerDead = 0, enemyDead = 0;
};

class SpawnerBattleScene : public SpawnerFixture {
protected:
    engine::EngineConfig Config() const override {
        engine::EngineConfig c;
        c.seed = 20240611;
        return c;
    }
};

// Two opposing spawners, each on its own tower, fight until one tower falls.
Outcome RunBattle(SpawnerBattleScene& t) {
    // Seeded on every run, so the second battle of a test starts at the same point of the sequence
    // whatever the first one drew.
    engine::Random::seed(20240611);
    PlayerProfile::Instance().GetArmyProfile().GetListArmies() = {ArmyDefine(0, 3, 0)};
    PlayerProfile::Instance().GetArmyProfile().GetListPortal() = {PortalDef(0, 1, 0, 2.5f, 1)};
    CharSpawner* player = t.MakeSpawner(CELL, {0.f, 0.f, -16.f}, 0, 3, 2.5f);
    CharSpawner* enemy = t.MakeSpawner(VIRUS, {0.f, 0.f, 16.f}, 100, 1, 2.5f);
    TowerCtrl* pt = player->entity().get_component<TowerCtrl>();
    TowerCtrl* et = enemy->entity().get_component<TowerCtrl>();
    pt->mHp = 900;
    et->mHp = 900;
    t.Step(1);
    player->SetSpawnStatus(true);
    enemy->SetSpawnStatus(true);
    enemy->SpawnInstance(2);
    bool ended = false;
    // At 60 frames a second this allows 14400 frames. The loop stops in the first frame that
    // leaves a tower down, so the outcome is read at that very frame.
    for (int f = 0; f < 60 * 240 && !ended; ++f) {
        t.Step(1);
        ended = !pt->IsAlive() || !et->IsAlive();
    }
    Outcome o;
    EXPECT_TRUE(ended) << "no tower fell within four minutes";
    o.playerTowerFell = !pt->IsAlive();
    o.enemyTowerFell = !et->IsAlive();
    o.frame = t.eng->clock().frame_count();
    o.playerHp = pt->mHp;
    o.enemyHp = et->mHp;
    o.playerSpawned = t.Commander(CELL).mTotalTroop;
    o.enemySpawned = t.Commander(VIRUS).mTotalTroop;
    o.playerDead = t.Commander(CELL).mTotalTroopDead;
    o.enemyDead = t.Commander(VIRUS).mTotalTroopDead;
    EXPECT_EQ(t.mng->GetSpawnerDeathReports(), 1);
    // Exactly one tower must be down: two standing towers after a timeout fail here, and so do two
    // that fall in the same frame.
    EXPECT_NE(o.playerTowerFell, o.enemyTowerFell);
    return o;
}

TEST_F(SpawnerBattleScene, RunsUntilATowerFalls) {
    const Outcome o = RunBattle(*this);
    EXPECT_GT(o.playerSpawned, 0);
    EXPECT_GT(o.enemySpawned, 0);
    EXPECT_GT(o.playerDead + o.enemyDead, 0);
}

// The same seed gives the same battle, frame for frame: a second engine replays it exactly.
TEST_F(SpawnerBattleScene, SameSeedSameResult) {
    const Outcome a = RunBattle(*this);
    // Called by hand to get a second engine inside one test; the framework's own TearDown later
    // disposes of that one.
    TearDown();
    SetUp();
    const Outcome b = RunBattle(*this);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.playerTowerFell, b.playerTowerFell);
    EXPECT_EQ(a.playerHp, b.playerHp);
    EXPECT_EQ(a.enemyHp, b.enemyHp);
    EXPECT_EQ(a.playerSpawned, b.playerSpawned);
    EXPECT_EQ(a.enemySpawned, b.enemySpawned);
    EXPECT_EQ(a.playerDead, b.playerDead);
    EXPECT_EQ(a.enemyDead, b.enemyDead);
}

}  // namespace
