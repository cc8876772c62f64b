/*
 * Turns an attack's start and stop into effects, projectiles and area damage, with the model kind
 * choosing the path. The start call begins the delayed parts: the breath, the tank's charged shot
 * and the owl's chain. The stop call looses the arrow or ball, or puts the breath out. Both calls
 * store the aim in mTarget, which a ball reads again when it lands. The area hits follow one
 * pattern: a sphere query with a layer mask, a filter on living units, then TakeHit.
 */
#include "game/battle/units/CharAtkAnimCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/BattleUnit.h"

namespace {
constexpr float kBreathDelay = 0.25f;
// Makes arrow speed constant: 10 units take 0.2 s and 25 units take 0.5 s.
constexpr float kArrowSecondsPerUnit = 0.2f / 10.f;
constexpr float kBallFlight = 1.04f;
constexpr float kBallRaise = 1.f;
constexpr float kFireBallRadius = 1.55f;
constexpr float kShellRadius = 3.85f;
constexpr float kTankBlastRadius = 3.85f;
constexpr float kTankReattachDelay = 3.f;
const glm::vec3 kTankFireLocalPos{0.f, 0.f, 5.8f};
constexpr double kOwlFirstStrike = 0.65;
constexpr double kOwlStrikeGap = 0.2;
constexpr float kOwlStrikeRadius = 1.55f;

bool IsBreath(CharacterAnimDef d) { return d == CHAR_HUMAN_DRAGON || d == CHAR_ORC_DARKE_FLY; }

// Null both for an entity without a unit and for a unit already down, so one test covers the two.
// It is asked just before a hit, so a unit felled by one strike of a chain is skipped by the next.
BattleUnit* LivingUnit(engine::Entity& e) {
    BattleUnit* u = UnitOf(e);
    return u && u->IsAlive() ? u : nullptr;
}
}  // namespace

glm::vec3 CharAtkAnimCtrl::TankFireLocalPos() { return kTankFireLocalPos; }

// Asked when a hit lands, not when the shot leaves: a ball in flight deals whatever attack damage
// its unit has at impact.
int CharAtkAnimCtrl::Damage() const {
    const BattleUnit* u = UnitOf(entity());
    return u ? u->AttackDamage() : mDamage;
}

void CharAtkAnimCtrl::on_destroy() {
    // The shared impact effect and the blast, even one left standing where it was fired, are this
    // model's; they go with it.
    if (mExploseVFX) mExploseVFX->destroy();
    for (engine::FxHandle& fx : mTankFireVfx) fx.release();
    for (Strike& s : mOwlBattleAtkVFXList) s.fx.release();
    mParticleEffect.release();
    mTankChargingVfx.release();
}

void CharAtkAnimCtrl::StartAtkAnim(glm::vec3 target) {
    mTarget = target;
    switch (mDefine) {
        case CHAR_HUMAN_DRAGON:
        case CHAR_ORC_DARKE_FLY:
            call_after(&CharAtkAnimCtrl::PlayVFX, kBreathDelay);
            break;
        case CHAR_HUMAN_TANK:
            mTankChargingVfx.set_active(true);
            mTankChargingVfx.play();
            // The shot hangs on this delay alone. StopAtkAnim has no case for this kind, so it
            // neither fires nor cancels the shot.
            call_after(&CharAtkAnimCtrl::TankFire, mTankChargingTime);
            break;
        case CHAR_HUMAN_OWLBATTLE:
            start_routine(OwlBattleAtk());
            break;
        default:
            break;
    }
}

// Only the archer heeds isInRange; the mage and the orc tank shoot at the stored target either
// way.
void CharAtkAnimCtrl::StopAtkAnim(glm::vec3 target, bool isInRange) {
    mTarget = target;
    switch (mDefine) {
        case CHAR_HUMAN_ARCHER:
            if (!mAtkObjPrefab.empty() && isInRange) ShootArrow();
            break;
        case CHAR_HUMAN_MAGE:
            ShootBall(false);
            break;
        case CHAR_ORC_TANK:
            ShootBall(true);
            break;
        case CHAR_HUMAN_DRAGON:
        case CHAR_ORC_DARKE_FLY:
            SwitchBreath(false);
            break;
        default:
            break;
    }
}

void CharAtkAnimCtrl::PlayVFX() {
    if (IsBreath(mDefine)) SwitchBreath(true);
}

void CharAtkAnimCtrl::SwitchBreath(bool on) {
    // A model without a breath effect has no breath to burn with either.
    if (!mParticleEffect) return;
    if (on)
        mParticleEffect.play();
    else
        mParticleEffect.stop();
    // The volume burns with the damage the troop has as the breath starts.
    if (mPhysicObj)
        if (auto* atk = mPhysicObj->get_component<AtkComponent>()) atk->ActiveAtk(on);
}

// The arrow is for show and deals no damage on landing. It is created at the archer's own place so
// that look_at aims from there, and only then moved to the muzzle.
void CharAtkAnimCtrl::ShootArrow() {
    const glm::vec3 own = transform().position();
    const glm::vec3 spawn = mSpawnBulletPos ? transform().transform_point(*mSpawnBulletPos) : own;
    engine::Entity* arrow = engine().instantiate(mAtkObjPrefab, own);
    // A target straight above or below, or on the archer itself, gives no horizontal heading, so
    // the arrow then keeps the heading it was created with.
    auto& t = arrow->transform();
    // Aimed from the archer at the target, then tipped level (pitch 90) the way the arrow model lies.
    if (glm::vec3(mTarget.x - own.x, 0.f, mTarget.z - own.z) != glm::vec3(0.f)) t.look_at(mTarget);
    glm::vec3 euler = t.euler_angles();
    euler.x = 90.f;
    t.set_euler_angles(euler);
    t.set_position(spawn);
    const float duration = glm::distance(mTarget, own) * kArrowSecondsPerUnit;
    // Only x and z go to the target; the height stays the muzzle's, so the flight is level.
    engine::tween::move(t, {mTarget.x, spawn.y, mTarget.z}, duration).on_complete([arrow] { arrow->destroy(); });
}

void CharAtkAnimCtrl::ShootBall(bool isShell) {
    if (mAtkObjPrefab.empty()) {
        engine::log::warn("CharAtkAnimCtrl: ", entity().name(), " has no projectile template");
        return;
    }
    const glm::vec3 spawn = mSpawnBulletPos ? transform().transform_point(*mSpawnBulletPos) : transform().position();
    engine::Entity* ball = engine().instantiate(mAtkObjPrefab, spawn);
    // Raises the stored aim itself, so the blast is centred there too: a target at height 0 gives
    // a flight to height 1 and a blast around height 1. StopAtkAnim sets mTarget afresh before
    // each shot, so the raise does not add up.
    mTarget.y += kBallRaise;
    engine::Ref<CharAtkAnimCtrl> self(this);
    // The ball may outlive its shooter. The ball is destroyed in either case, but the blast needs
    // the controller, hence the checked reference in place of a bare this.
    engine::tween::move(ball->transform(), mTarget, kBallFlight).on_complete([self, ball, isShell] {
        ball->destroy();
        if (self) self->OnBallImpact(isShell);
    });
}

void CharAtkAnimCtrl::OnBallImpact(bool isShell) {
    // The centre is the target as it stands now: a later attack's wind-up may have moved it.
    const glm::vec3 center = mTarget;
    // One impact effect serves all shots: the first impact creates it, later ones move it and play
    // it again.
    if (!mExploseVFX && !ExploseVFXPrefab.empty()) mExploseVFX = engine().instantiate(ExploseVFXPrefab, center);
    if (mExploseVFX) {
        mExploseVFX->transform().set_position(center);
        if (auto* fx = mExploseVFX->get_component<engine::ParticleEffect>()) fx->play();
    }
    auto& physics = BattlePhysics::Of(engine());
    const int damage = Damage();
    if (isShell) {
        // A shell strikes troops only.
        for (engine::Entity* e : physics.OverlapSphere(center, kShellRadius, mHumanLayer))
            if (BattleUnit* u = LivingUnit(*e); u && u->IsTroop()) u->TakeHit({damage, center - e->transform().position(), true, 99});
        return;
    }
    // The fire ball takes living units of any kind on the enemy mask, towers included. The hit
    // direction points from the struck unit to the centre: centre (4, 1, 0) and unit (6, 0, 0)
    // give (-2, 1, 0).
    for (engine::Entity* e : physics.OverlapSphere(center, kFireBallRadius, mEnemyLayer))
        if (BattleUnit* u = LivingUnit(*e)) u->TakeHit({damage, center - e->transform().position(), true, 15});
}

void CharAtkAnimCtrl::TankFire() {
    for (engine::FxHandle& fx : mTankFireVfx) {
        fx.set_active(true);
        fx.play();
        // The blast stays where it was fired while the tank moves on; a second shot before it
        // is back on the barrel bursts where the first left it.
        fx.pin(fx.position());
    }
    mTankChargingVfx.stop();
    mTankChargingVfx.set_active(false);
    // The damage lands in the same call as the burst, with no projectile or flight time between.
    HumanTankDamage();
    call_after(&CharAtkAnimCtrl::ReAttachTankFire, kTankReattachDelay);
}

void CharAtkAnimCtrl::ReAttachTankFire() {
    for (engine::FxHandle& fx : mTankFireVfx) fx.unpin();
}

// The centre only decides who is struck; the hit direction is taken from the tank's own place.
// With the tank at the origin, a unit at (0, 0, 6) gets (0, 0, -6) wherever the centre lies.
void CharAtkAnimCtrl::HumanTankDamage() {
    const glm::vec3 own = transform().position();
    const glm::vec3 center = mHumanTankAtkPos ? transform().transform_point(*mHumanTankAtkPos) : own;
    // The blast strikes troops and bosses; towers stand.
    for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(center, kTankBlastRadius, mEnemyLayer))
        if (BattleUnit* u = LivingUnit(*e); u && u->UnitKind() != BattleUnit::Kind::Tower)
            u->TakeHit({Damage(), own - e->transform().position(), false, 1});
}

// Strikes one point after another: three entries land about 0.65, 0.85 and 1.05 s after the start.
// Where the spheres overlap, a troop can be hit by more than one strike.
engine::Routine CharAtkAnimCtrl::OwlBattleAtk() {
    co_await engine::seconds(kOwlFirstStrike);
    const std::size_t count = mOwlBattleAtkVFXList.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) co_await engine::seconds(kOwlStrikeGap);
        // The list may have shrunk during the wait, so the index is checked again before the entry
        // is used.
        if (i >= mOwlBattleAtkVFXList.size()) co_return;
        Strike& strike = mOwlBattleAtkVFXList[i];
        strike.fx.play();
        // Worked out at each strike, so the rest of the chain follows a model that has moved or
        // turned meanwhile.
        const glm::vec3 p = transform().transform_point(strike.local);
        for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(p, kOwlStrikeRadius, mEnemyLayer))
            if (BattleUnit* u = LivingUnit(*e); u && u->IsTroop()) u->TakeHit({Damage(), p - e->transform().position(), true, 99});
    }
}
