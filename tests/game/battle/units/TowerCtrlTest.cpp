/*
 * Checks a tower from two sides: how it takes damage, falls and restarts, and how it reloads and
 * shells player troops. Most tests start from EnemyTower, then damage the tower directly or put
 * troops near it and step. A shot shows in two places: the reload timer goes back to 0 and the
 * explosion effect moves to the point of impact. The weapon tests work through physics instead: a
 * blade is moved into a body and frames are stepped, so that the touch itself deals the damage.
 */
#include "SpawnerFixture.h"

#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/UnitCollider.h"

#include "engine/audio/AudioSource.h"

namespace {

class TowerTest : public SpawnerFixture {
protected:
    // An enemy spawner's tower with the numbers the tests need, started.
    TowerCtrl* EnemyTower(glm::vec3 pos, int hp = 2400) {
        // The spawner's interval of 100 s keeps its own troops out of these short tests.
        CharSpawner* s = MakeSpawner(VIRUS, pos, 100, 1, 100.f);
        auto* t = s->entity().get_component<TowerCtrl>();
        // Set before the first frame, so the tower already has these hit points when it starts.
        t->mHp = hp;
        Step(1);
        return t;
    }
};

TEST_F(TowerTest, OverkillShowsZeroAndReportsTheFallOnce) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f}, 100);
    auto* spawner = t->entity().get_component<CharSpawner>();
    // 250 damage on 100 hit points must stop at 0 and not go to -150. The two later hits land on a
    // fallen tower and must not report it again.
    t->OnTakeDamage(250);
    EXPECT_EQ(t->mHp, 0);
    EXPECT_EQ(t->mHpText->text, "0");
    EXPECT_FALSE(t->IsAlive());
    EXPECT_FALSE(t->mHPBar->entity().active_self());
    EXPECT_FALSE(spawner->IsAlive());
    t->OnTakeDamage(10);
    t->OnTakeDamage(999);
    StepSeconds(2.f);
    EXPECT_EQ(mng->GetSpawnerDeathReports(), 1);
    EXPECT_EQ(t->mHp, 0);
    // The destruction sequence hides the building after 1.2 s + 0.1 s.
    EXPECT_FALSE(t->mCastleObj->active_self());
}

TEST_F(TowerTest, CastleLevelAndRestart) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f});
    t->StartLvl(3);
    EXPECT_EQ(t->mHp, 4000);
    // Damage equal to the hit points is enough for a fall. Restart must then bring back the 4000
    // of level 3, not the 2400 the tower was made with.
    t->OnTakeDamage(4000);
    ASSERT_FALSE(t->mIsAlive);
    t->Restart();
    EXPECT_EQ(t->mHp, 4000);
    EXPECT_TRUE(t->mIsAlive);
    EXPECT_EQ(t->mHpText->text, "4000");
    EXPECT_TRUE(t->mHPBar->entity().active_self());
}

TEST_F(TowerTest, AFallenCastleSoundsOnTheModesPlayerAndSignalsOnceAfterItsDestruction) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f}, 100);
    engine::AudioSource* player = nullptr;
    eng->build([&] { player = eng->create("CastleSound")->add_component<engine::AudioSource>(); });
    t->mSoundPlayer = player;
    t->mDeadthSound = engine::AudioClip::load("Audio/Sfx/explosion");
    int falls = 0;
    t->mOnFallen.add([&] { ++falls; });
    // The second hit comes in the same frame, before the destruction has run, and must not start a
    // second one.
    t->OnTakeDamage(100);
    t->OnTakeDamage(100);
    // 1.1 s is short of the 1.2 s + 0.1 s that the destruction takes; the 0.3 s below brings it to
    // 1.4 s. The last 3 s would show a repeated signal.
    StepSeconds(1.1f);
    EXPECT_EQ(falls, 0);  // the building is still coming down
    EXPECT_EQ(player->one_shots_playing(), 0);
    StepSeconds(0.3f);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(player->one_shots_playing(), 1);
    StepSeconds(3.f);
    EXPECT_EQ(falls, 1);
}

TEST(TowerDamageText, SizeClampedBetween30And45) {
    // The cases fit 30 plus 3 for each 100 damage: 100 gives 33, 400 gives 42 and 500 gives 45,
    // where the cap begins.
    const struct { int damage, size; } cases[] = {{1, 30}, {100, 33}, {400, 42}, {500, 45}, {1998, 45}};
    for (auto c : cases) EXPECT_EQ(TowerCtrl::DamageTextSize(c.damage), c.size) << c.damage;
}

TEST_F(TowerTest, FullReloadShootsTheFirstTroopToStepInThatSameFrame) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f});
    t->mReloadSpeed = 1.f;
    StepSeconds(3.f);  // nobody in range: the reload stays full
    ASSERT_GE(t->mTimer, t->mReloadSpeed);
    // Half a unit inside the range along z and 2 units to the side. The squared distance 4 +
    // (range - 0.5)² stays below the squared range as long as mRange is above 4.25.
    const glm::vec3 at{2.f, 0.f, 30.f - t->mRange + 0.5f};
    // Placed through the scene and not with Troop, which would step a frame itself and use up the
    // one under test.
    scene->PlaceTroopWithStats(0, TroopAttribute(0, 0, 1000, 10, 0, 1.f, 1.5f, 2.f), CELL, at, false);
    Step(1);
    EXPECT_EQ(t->mTimer, 0.f);
    const glm::vec3 impact = t->mExploseVFX->transform().position();
    // This troop is not held still, so it may move a little in its first frame; hence the
    // tolerance.
    EXPECT_NEAR(impact.x, at.x, 0.05f);
    EXPECT_NEAR(impact.z, at.z, 0.05f);
}

TEST_F(TowerTest, ShellGoesToTheFirstListedTroopAndLandsTwoSecondsLater) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f});
    t->mTimer = 0.f;
    t->mReloadSpeed = 0.5f;
    CharacterBehavior* far = Troop(0, 1000, 10, 0, CELL, {-5.f, 0.f, 25.f});  // listed first, 7.1 away
    CharacterBehavior* near = Troop(0, 1000, 10, 0, CELL, {1.f, 0.f, 28.f});  // nearer
    Step(1);
    // The frames stepped while placing the troops also count towards the reload, so the shot has
    // gone off by the end of this wait.
    StepSeconds(0.5f);
    const glm::vec3 impact = t->mExploseVFX->transform().position();
    EXPECT_FLOAT_EQ(impact.x, -5.f);
    EXPECT_FLOAT_EQ(impact.z, 25.f);
    const double fired = Now();
    const int before = far->mHP;
    while (far->mHP == before && Now() < fired + 3.0) Step(1);
    // The shot went off shortly before the time was read, so the measured flight is a little
    // short; 0.05 s allows three frames.
    EXPECT_NEAR(Now() - fired, 2.0, 0.05);
    EXPECT_EQ(before - far->mHP, t->mDamage);
    EXPECT_EQ(near->mHP, 1000);  // 6 units from the impact, outside its area
}

TEST_F(TowerTest, OnlyPlayerTroopsAreShotAt) {
    TowerCtrl* t = EnemyTower({0.f, 0.f, 30.f});
    Troop(100, 1000, 10, 0, VIRUS, {1.f, 0.f, 28.f});
    StepSeconds(t->mReloadSpeed + 1.f);
    // A shot would have set the timer back to 0, so a full timer means that the enemy's own troop,
    // well within reach, was left alone.
    EXPECT_GE(t->mTimer, t->mReloadSpeed);
}

// Weapon volumes.
class AtkTouchTest : public TowerTest {
protected:
    // Builds a trigger sphere that reacts to bodies and deals 50. Tests place it away from their
    // target and move it in later, because damage comes from the start of a touch.
    AtkComponent* Weapon(CharacterType side, glm::vec3 pos) {
        AtkComponent* atk = nullptr;
        eng->build([&] {
            engine::Entity* w = eng->create("Blade");
            w->transform().set_position(pos);
            auto* col = w->add_component<UnitCollider>();
            col->shape = engine::physics::Sphere{{0.f, 0.f, 0.f}, 0.3f};
            col->layer = BattleLayers::WEAPON;
            col->trigger = true;
            col->trigger_mask = BattleLayers::BODY_MASK;
            atk = w->add_component<AtkComponent>();
            atk->mType = side;
            atk->mDamage = 50;
        });
        Step(1);
        return atk;
    }
};

TEST_F(AtkTouchTest, SwitchedOffDealsNothingAndATouchCountsOnce) {
    CharacterBehavior* enemy = Troop(100, 1000, 10, 0, VIRUS, {0.f, 0.f, 0.f});
    AtkComponent* blade = Weapon(CELL, {5.f, 0.5f, 0.f});
    blade->transform().set_position({0.f, 0.5f, 0.f});  // touches while off
    Step(2);
    EXPECT_EQ(enemy->mHP, 1000);
    blade->ActiveAtk(true);
    Step(3);  // switched on while already touching: no fresh touch
    EXPECT_EQ(enemy->mHP, 1000);
    // Moving away for a frame ends the old touch, so the return counts as a new one. Five frames
    // of contact then cost 50 once: 1000 becomes 950.
    blade->transform().set_position({5.f, 0.5f, 0.f});
    Step(1);
    blade->transform().set_position({0.f, 0.5f, 0.f});
    Step(5);
    EXPECT_EQ(enemy->mHP, 950);
}

TEST_F(AtkTouchTest, SameSideIsSparedButAnyTowerIsHit) {
    TowerCtrl* ownTower = EnemyTower({10.f, 0.f, 30.f});
    CharacterBehavior* friendTroop = Troop(100, 1000, 10, 0, VIRUS, {0.f, 0.f, 0.f});
    AtkComponent* blade = Weapon(VIRUS, {5.f, 0.5f, 5.f});
    // Switched on before it touches anything, so the spared troop is due to its side and not to a
    // blade that was off.
    blade->ActiveAtk(true);
    blade->transform().set_position({0.f, 0.5f, 0.f});
    Step(2);
    EXPECT_EQ(friendTroop->mHP, 1000);
    const int hp = ownTower->mHp;
    // Blade and tower are on the same side, yet the tower must lose the full 50.
    blade->transform().set_position(ownTower->transform().position() + glm::vec3(0.f, 0.5f, 0.f));
    Step(2);
    EXPECT_EQ(ownTower->mHp, hp - 50);
}

}  // namespace
