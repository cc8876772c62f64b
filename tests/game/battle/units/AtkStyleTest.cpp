/*
 * Drives the attack styles of CharAtkAnimCtrl by hand and reads the result from the hit points of
 * troops, bosses and towers. In the bare shooter tests the test itself plays the character: arrow,
 * fireball and shell leave on StopAtkAnim, while the tank blast, the owl strikes and the breath
 * are timed from StartAtkAnim. Most timings are checked by stepping to just before and just after
 * the expected moment. The breath is tried again with a complete troop that finds its own target,
 * and the state hooks run on a bare state machine without a battle.
 */
#include "SpawnerFixture.h"

#include "engine/anim/Controller.h"
#include "engine/anim/StateMachine.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BoolOperator1.h"
#include "game/battle/units/BoolOperator2.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/Projectile.h"
#include "game/battle/units/ResetTimer.h"
#include "game/battle/units/UnitCollider.h"

namespace {

// The shooter deals 40, so one full hit on a troop of 1000 leaves 960. That figure is how the
// tests below recognise exactly one hit.
class AtkStyleTest : public SpawnerFixture {
protected:
    // A bare shooter: the style controller on an object of its own, no character behind it.
    CharAtkAnimCtrl* Shooter(CharacterAnimDef style, glm::vec3 pos) {
        CharAtkAnimCtrl* a = nullptr;
        // The style, damage and layers are set inside the build call, before the first Step, so
        // the controller already has them when its first frame runs.
        eng->build([&] {
            engine::Entity* o = eng->create("Shooter");
            o->transform().set_position(pos);
            a = o->add_component<CharAtkAnimCtrl>();
            a->mDefine = style;
            a->mDamage = 40;
            a->mEnemyLayer = BattleLayers::VIRUS_MASK;
            a->mHumanLayer = BattleLayers::CELL_MASK;
            a->mSpawnBulletPos = glm::vec3(0.f, 1.5f, 0.f);
        });
        Step(1);
        return a;
    }
    // Projectiles marked for destruction can still be found until the frame ends, so they are left
    // out of the count.
    int Count(const char* kind) {
        int n = 0;
        for (auto* p : eng->find_objects_of_type<Projectile>())
            if (p->mKind == kind && !p->entity().is_destroying()) ++n;
        return n;
    }
};

TEST_F(AtkStyleTest, ArrowFliesLevelAtTwoHundredthsOfASecondPerUnitAndOnlyInRange) {
    CharAtkAnimCtrl* a = Shooter(CHAR_HUMAN_ARCHER, {0.f, 0.f, 0.f});
    a->mAtkObjPrefab = "Projectiles/Arrow";
    // With the range flag false the arrow style releases nothing, even though the target point is
    // the same as below.
    a->StopAtkAnim({0.f, 0.f, 10.f}, false);
    Step(1);
    EXPECT_EQ(Count("Arrow"), 0);

    // Ten units at 0.02 s each make a flight of 0.2 s. The arrow is looked at after 0.1 s, is
    // still there after 0.16 s and is gone after 0.22 s.
    a->StopAtkAnim({0.f, 0.f, 10.f}, true);
    ASSERT_EQ(Count("Arrow"), 1);
    Projectile* arrow = eng->find_objects_of_type<Projectile>().front();
    StepSeconds(0.1f);
    // The arrow keeps the height of mSpawnBulletPos although the target point lies on the ground.
    EXPECT_FLOAT_EQ(arrow->transform().position().y, 1.5f);
    EXPECT_NEAR(arrow->transform().euler_angles().x, 90.f, 0.01f);
    StepSeconds(0.06f);
    EXPECT_EQ(Count("Arrow"), 1);
    StepSeconds(0.06f);
    EXPECT_EQ(Count("Arrow"), 0);
}

TEST_F(AtkStyleTest, FireBallExplodesOneUnitUpAfter104SecondsAndHitsEveryKind) {
    CharAtkAnimCtrl* a = Shooter(CHAR_HUMAN_MAGE, {0.f, 0.f, 0.f});
    a->mAtkObjPrefab = "Projectiles/FireBall";
    a->ExploseVFXPrefab = "Effects/FireBallImpact";
    // Distances are from the target point at z 6: near is on it, the tower 1 unit away and outside
    // 3 units away. The cell troop is only half a unit away, so its layer alone spares it.
    CharacterBehavior* near = Troop(100, 1000, 10, 0, VIRUS, {0.f, 0.f, 6.f});
    CharacterBehavior* outside = Troop(100, 1000, 10, 0, VIRUS, {3.f, 0.f, 6.f});
    CharacterBehavior* own = Troop(0, 1000, 10, 0, CELL, {-0.5f, 0.f, 6.f});
    CharSpawner* s = MakeSpawner(VIRUS, {1.f, 0.f, 6.f}, 100, 1, 100.f);
    Step(1);
    TowerCtrl* tower = s->entity().get_component<TowerCtrl>();
    const int towerHp = tower->mHp;
    a->StopAtkAnim({0.f, 0.f, 6.f}, false);  // the mage does not look at the range flag
    // The checks at 1.0 s and 1.1 s enclose the expected explosion at 1.04 s.
    StepSeconds(1.0f);
    EXPECT_EQ(near->mHP, 1000);
    StepSeconds(0.1f);
    ASSERT_NE(a->GetExploseVFX(), nullptr);
    // The target point is at height 0, so the effect's height of 1 comes from the explosion
    // itself.
    EXPECT_FLOAT_EQ(a->GetExploseVFX()->transform().position().y, 1.f);
    EXPECT_EQ(near->mHP, 960);
    EXPECT_EQ(tower->mHp, towerHp - 40);
    EXPECT_EQ(outside->mHP, 1000);
    EXPECT_EQ(own->mHP, 1000);  // not on the enemy layer
    EXPECT_EQ(Count("FireBall"), 0);
}

TEST_F(AtkStyleTest, OrcShellHitsPlayerTroopsInItsWideAreaOnly) {
    // The helper sets mEnemyLayer to the viruses for this style too, yet the victims here are
    // cells, so the shell has to choose its layer by style.
    CharAtkAnimCtrl* a = Shooter(CHAR_ORC_TANK, {0.f, 0.f, 20.f});
    a->mAtkObjPrefab = "Projectiles/Shell";
    a->ExploseVFXPrefab = "Effects/ShellImpact";
    // The impact is at x 0, z 5: a troop 3.5 units away is hit and one 4.5 units away is not. The
    // portal is only 1 unit away, so its tower is spared for being a tower, not for distance.
    CharacterBehavior* in = Troop(0, 1000, 10, 0, CELL, {3.5f, 0.f, 5.f});
    CharacterBehavior* out = Troop(0, 1000, 10, 0, CELL, {4.5f, 0.f, 5.f});
    CharSpawner* portal = MakeSpawner(CELL, {-1.f, 0.f, 5.f}, 0, 1, 100.f);
    Step(1);
    TowerCtrl* tower = portal->entity().get_component<TowerCtrl>();
    const int towerHp = tower->mHp;
    a->StopAtkAnim({0.f, 0.f, 5.f}, true);
    StepSeconds(1.2f);
    EXPECT_EQ(in->mHP, 960);
    EXPECT_EQ(out->mHP, 1000);
    EXPECT_EQ(tower->mHp, towerHp);
}

TEST_F(AtkStyleTest, TankBlastFiresAfterChargingHitsBossesAndNeverKnocksBack) {
    CharAtkAnimCtrl* a = Shooter(CHAR_HUMAN_TANK, {0.f, 0.f, 0.f});
    a->mTankChargingTime = 1.2f;
    // The blast is centred here and not on the target passed to StartAtkAnim. The enemy and the
    // boss each stand 2 units from this point.
    a->mHumanTankAtkPos = glm::vec3(0.f, 0.f, 4.f);
    CharacterBehavior* enemy = Troop(100, 1000, 10, 0, VIRUS, {0.f, 0.f, 6.f});
    engine::Entity* bossObj = eng->instantiate(BossTemplates::TemplatePath(0), {2.f, 0.f, 4.f});
    auto* boss = bossObj->get_component<BossBehavior>();
    // With no defence the boss loses the full 40, the same as the troop.
    boss->mDef = 0;
    Step(1);
    // The boss must not start attacks of its own while the charge runs.
    boss->SetAutoAtk(false);
    const int bossHp = boss->mHP;
    const glm::vec3 enemyPos = enemy->transform().position();
    a->StartAtkAnim({0.f, 0.f, 6.f});
    // The charge takes 1.2 s, so nothing may happen by 1.1 s and the hit must have landed by 1.3
    // s.
    StepSeconds(1.1f);
    EXPECT_EQ(enemy->mHP, 1000);
    StepSeconds(0.2f);
    EXPECT_EQ(enemy->mHP, 960);
    EXPECT_EQ(boss->mHP, bossHp - 40);
    // Neither the hurt state nor a shift along z may follow: the blast takes hit points and leaves
    // the enemy's action and place alone.
    EXPECT_NE(enemy->mAnimState, ANIME_STATE_TAKE_DAMAGE);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, enemyPos.z);
}

TEST_F(AtkStyleTest, OwlStrikesLandAt065085105) {
    CharAtkAnimCtrl* a = Shooter(CHAR_HUMAN_OWLBATTLE, {0.f, 0.f, 0.f});
    std::vector<CharacterBehavior*> targets;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at{static_cast<float>(i) * 5.f, 0.f, 5.f};
        // Each entry pairs a strike's place with its effect, and the list order is the strike
        // order. The places are 5 units apart, so a strike cannot be mistaken for its neighbour's.
        a->mOwlBattleAtkVFXList.push_back({at, eng->service<engine::FxSystem>().attach(a->entity(), at, "strike", 0.4f)});
    }
    targets.reserve(3);
    for (int i = 0; i < 3; ++i) targets.push_back(Troop(100, 1000, 10, 0, VIRUS, {static_cast<float>(i) * 5.f, 0.f, 5.f}));
    a->StartAtkAnim({0.f, 0.f, 5.f});
    const double start = Now();
    // A negative time means not hit yet, so only the first loss of hit points is recorded for each
    // target.
    std::vector<double> hitAt(3, -1.0);
    while (Now() < start + 1.5) {
        Step(1);
        for (int i = 0; i < 3; ++i)
            if (hitAt[static_cast<std::size_t>(i)] < 0 && targets[static_cast<std::size_t>(i)]->mHP < 1000)
                hitAt[static_cast<std::size_t>(i)] = Now() - start;
    }
    // Strikes follow each other by 0.2 s. The tolerance of 0.02 s is slightly more than one frame
    // at 60 frames a second.
    EXPECT_NEAR(hitAt[0], 0.65, 0.02);
    EXPECT_NEAR(hitAt[1], 0.85, 0.02);
    EXPECT_NEAR(hitAt[2], 1.05, 0.02);
}

TEST_F(AtkStyleTest, BreathSwitchesItsVolumeOnlyWhenTheModelHasTheEffect) {
    CharAtkAnimCtrl* a = Shooter(CHAR_ORC_DARKE_FLY, {0.f, 0.f, 0.f});
    AtkComponent* atk = nullptr;
    eng->build([&] {
        engine::Entity* v = eng->create("Cone", &a->transform());
        atk = v->add_component<AtkComponent>();
        a->mPhysicObj = v;
    });
    Step(1);
    a->StartAtkAnim({0.f, 0.f, 4.f});
    // This is well past the 0.25 s at which a breath would start, so the volume stays off for want
    // of an effect and not for lack of time.
    StepSeconds(0.4f);
    EXPECT_FALSE(atk->mStartAtk);  // no breath effect: nothing switches
    a->mParticleEffect = eng->service<engine::FxSystem>().attach(a->entity(), {0.f, 1.2f, 1.f}, "fire_breath", 1.f, true);
    a->StartAtkAnim({0.f, 0.f, 4.f});
    StepSeconds(0.2f);
    EXPECT_FALSE(atk->mStartAtk);
    StepSeconds(0.1f);
    EXPECT_TRUE(atk->mStartAtk);
    EXPECT_TRUE(a->mParticleEffect.is_playing());
    // The volume is off as soon as the call returns; no frame is needed in between.
    a->StopAtkAnim({0.f, 0.f, 4.f}, true);
    EXPECT_FALSE(atk->mStartAtk);
}

// The breath sweeps out from behind the mouth while it burns, so the troops standing in front of
// a dragon or a drake are touched afresh and burnt: its own target (before the direct hit lands)
// and a bystander beside it that only the breath reaches.
struct BreathCase {
    int troopId;
    glm::vec3 target, bystander;
};
class BreathTest : public AtkStyleTest, public ::testing::WithParamInterface<BreathCase> {};

TEST_P(BreathTest, BreathBurnsStandingTroopsInFront) {
    const BreathCase& bc = GetParam();
    // Both victims have plenty of hit points and deal no damage, so neither side dies before the
    // last check.
    CharacterBehavior* target = Troop(200, 10000, 0, 0, VIRUS, bc.target);
    CharacterBehavior* bystander = Troop(200, 10000, 0, 0, VIRUS, bc.bystander);
    CharacterBehavior* breather = scene->PlaceTroop(bc.troopId, 1, CELL, {0.f, 0.f, 0.f});
    const int damage = breather->mDamage;
    ASSERT_GT(damage, 0);
    // The breather gets at most 120 frames to find its target and attack; the assertion after the
    // loop reports a timeout.
    int frames = 0;
    while (breather->mAnimState != ANIME_STATE_ATK && frames++ < 120) Step(1);
    ASSERT_EQ(breather->mAnimState, ANIME_STATE_ATK);
    ASSERT_EQ(breather->mTarget.get(), &target->entity());
    // 0.25 s until the breath, then its sweep; the direct hit comes after the hit delay.
    StepSeconds(0.38f);
    // While this flag is set, the hit points lost so far can only come from the breath.
    ASSERT_TRUE(breather->mIsCanMakeDamage);  // the direct hit is still pending
    EXPECT_EQ(target->mHP, 10000 - damage);
    EXPECT_EQ(bystander->mHP, 10000 - damage);
    StepSeconds(0.5f);
    EXPECT_EQ(target->mHP, 10000 - 2 * damage);  // breath and direct hit
    EXPECT_EQ(bystander->mHP, 10000 - damage);   // one touch, one burn
}

// The target is the nearer of the two in both cases: 5 against about 5.5 units, and 1.5 against
// about 2.0. The test depends on the breather choosing it.
INSTANTIATE_TEST_SUITE_P(DragonAndDrake, BreathTest,
                         ::testing::Values(BreathCase{51, {0.f, 0.f, 5.f}, {1.2f, 0.f, 5.4f}},
                                           BreathCase{203, {0.f, 0.f, 1.5f}, {0.9f, 0.f, 1.8f}}));

TEST(AtkStateHooks, BoolOperatorsAndResetTimer) {
    // No transition uses combo or roll, so if they are cleared, a hook did it and not a state
    // change.
    auto ctl = engine::anim::Controller::parse(R"({
      "parameters": [ {"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"},
                      {"name": "combo", "type": "trigger"}, {"name": "roll", "type": "trigger"},
                      {"name": "b1", "type": "bool"}, {"name": "b2", "type": "bool"},
                      {"name": "t", "type": "float"} ],
      "states": [ {"name": "A", "length": 1.0, "loop": true}, {"name": "B", "length": 1.0, "loop": true} ],
      "transitions": [ {"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "if"}]},
                       {"from": "B", "to": "A", "conditions": [{"parameter": "back", "mode": "if"}]} ] })",
                                               "test");
    engine::anim::StateMachine m(ctl);
    m.add_hook<BoolOperator1>("B", "b1", true);
    m.add_hook<BoolOperator2>("B", "b2", true);
    auto& timer = m.add_hook<ResetTimer>("B", "t");
    m.update(0.1f);
    m.set_trigger("go");
    m.update(0.1f);
    EXPECT_FALSE(m.get_bool("b2"));  // the opposite of status from entry on
    // Raised by hand while B is active, b2 must be false again after the next update: the hook
    // works on updates too, not only on entry.
    m.set_bool("b2", true);
    m.set_trigger("combo");
    m.set_trigger("roll");
    m.update(0.25f);
    EXPECT_TRUE(m.get_bool("b1"));
    EXPECT_FALSE(m.get_bool("b2"));
    EXPECT_FALSE(m.get_trigger("combo"));
    EXPECT_FALSE(m.get_trigger("roll"));
    // The update that entered B counts in full: 0.1 + 0.25 = 0.35.
    EXPECT_NEAR(m.get_float("t"), 0.35f, 1e-5f);
    m.set_trigger("back");
    m.update(0.1f);
    // Leaving B clears both the parameter and the timer's own count, so the next visit starts from
    // zero.
    EXPECT_EQ(m.get_float("t"), 0.f);
    EXPECT_EQ(timer.Time(), 0.f);
}

}  // namespace
