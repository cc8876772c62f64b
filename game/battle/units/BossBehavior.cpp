/*
 * Runs a boss from its first target to its removal. Each tick picks the nearest living troop or
 * tower, then walks toward it or attacks once the timer is full. SetAnimState changes the state,
 * the animator trigger and the agent's speed together, while the animation-end handlers only set
 * the state back to idle, which lets AutoAtk act again. SetUpAttribute has to come before
 * SetLevel, which scales its values, and both before on_start, which copies them to the agent and
 * the health bar.
 */
#include "game/battle/units/BossBehavior.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/TowerCtrl.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {
constexpr float kMinAtkInterval = 4.f;  // a boss never attacks more often than this
constexpr float kRemoveDelay = 1.6f;
constexpr float kHitSlack = 0.5f;
}  // namespace

// Each level adds 1.25 times the current health and damage, so 100 health becomes 225 at level 2
// and 506 at level 3. It scales whatever the fields hold, so a second call compounds the first.
// Level 1 leaves health, damage and defence as they are.
void BossBehavior::SetLevel(int level) {
    mLevel = level;
    if (mLevelTxt) mLevelTxt->set_text(std::to_string(level));
    for (int i = 1; i < level; ++i) {
        mHP += static_cast<int>(static_cast<float>(mHP) * 1.25f);
        mDamage += static_cast<int>(static_cast<float>(mDamage) * 1.25f);
        mDef += static_cast<int>(static_cast<float>(mDef) * 0.95f);
        ATK_COUNTDOWN -= 0.5f;
    }
    // Applied once after the loop: a countdown of 6 gives 5 at level 3, and 3.5 raised to 4 at
    // level 6.
    ATK_COUNTDOWN = std::max(ATK_COUNTDOWN, kMinAtkInterval);
}

void BossBehavior::SetUpAttribute(const TroopAttribute& attribute) {
    mHP = attribute.mHp;
    mDamage = attribute.mAtk;
    mDef = attribute.mDef;
    mAtkSpd = attribute.mAtkSpd;
    mAtkRange = attribute.mAtkRange;
    mMoveSpd = attribute.mMoveSpd;
    mDefaltAttribute = attribute;
}

// Changes the label only; the stats stay as they are.
void BossBehavior::SetupLevel(int level) {
    if (mLevelTxt) mLevelTxt->set_text(std::to_string(level));
}

TheCommanderCtrl* BossBehavior::GetCommander() const { return mCommander.get(); }
void BossBehavior::SetCommander(TheCommanderCtrl* c) { mCommander = c; }

void BossBehavior::on_create() {
    BattleUnit::on_create();
    if (auto* a = entity().get_component<engine::anim::Animator>())
        a->bind_event("OnTakeDameAnimDone", this, &BossBehavior::OnTakeDamageAnimDone);
}

void BossBehavior::on_start() {
    mNavAgent = entity().get_component<engine::NavMeshAgent>();
    mAnimator = entity().get_component<engine::anim::Animator>();
    if (mNavAgent) {
        // With the attack range as stopping distance, AutoAtk's arrival test is also its range
        // test.
        mNavAgent->set_stopping_distance(mAtkRange);
        mNavAgent->set_speed(mMoveSpd);
    }
    if (mHPBar) {
        // The maximum is kept at 1 or more, so the bar has a usable range even without health.
        mHPBar->set_max_value(static_cast<float>(std::max(mHP, 1)));
        mHPBar->set_value(static_cast<float>(mHP));
    }
    mIsActiveAutoAtk = true;
    FindTarget();
    if (mAnimator) mAnimator->set_float("AtkSpd", mAtkSpd);
}

void BossBehavior::tick() {
    if (mHP > 0 && mIsActiveAutoAtk) AutoAtk();
}

void BossBehavior::late_tick() {
    if (!mHPBar) return;
    engine::Entity* holder = mHPBar->entity().parent();
    engine::Camera* cam = engine::Camera::main();
    if (holder && cam) holder->transform().look_at(cam->transform().position());
}

void BossBehavior::FindTarget() {
    // Cleared on every search, so a target that has died is not kept.
    mTarget.reset();
    const glm::vec3 own = transform().position();
    engine::Entity* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    engine().for_each_with_tag(EnemyTag(mType), [&](engine::Entity* e) {
        // Living troops and towers; a boss never chases another boss.
        const BattleUnit* u = UnitOf(*e);
        if (!u || u->UnitKind() == Kind::Boss || !u->IsAlive()) return;
        // Strictly nearer only: on equal distances the first in tag order stays.
        const float d = glm::distance(own, e->transform().position());
        if (d < bestDist) {
            bestDist = d;
            best = e;
        }
    });
    // The target stays empty here, which makes AutoAtk return early and TargetInRange answer
    // false.
    if (!best || !mNavAgent || !mNavAgent->enabled()) {
        SetAnimState(ANIME_STATE_IDLE);
        return;
    }
    mTarget = best;
    mNavAgent->set_destination(best->transform().position());
}

void BossBehavior::AutoAtk() {
    FindTarget();
    // Capping the timer lets the equality test below work on floats: 3.99 plus 0.02 becomes
    // exactly 4 when the countdown is 4. It also fills while the boss walks, so it can strike on
    // arrival.
    mAtkTimer = std::min(mAtkTimer + engine::Time::delta_time(), ATK_COUNTDOWN);
    if (!mTarget || !mNavAgent) return;
    if (mNavAgent->remaining_distance() <= mNavAgent->stopping_distance()) {
        // These states are left alone until an animation-end handler returns them to idle.
        if (mAnimState == ANIME_STATE_ATK || mAnimState == ANIME_STATE_TAKE_DAMAGE) return;
        if (mAtkTimer == ATK_COUNTDOWN) {
            const glm::vec3 t = mTarget->transform().position();
            const glm::vec3 own = transform().position();
            // Turns on the spot without tilting. A target straight above or below gives no
            // direction to face, so the turn is skipped.
            if (glm::vec3(t.x - own.x, 0.f, t.z - own.z) != glm::vec3(0.f)) transform().look_at({t.x, own.y, t.z});
            SetAnimState(ANIME_STATE_ATK);
            mAtkTimer = 0.f;
        } else if (mAnimState == ANIME_STATE_RUN) {
            SetAnimState(ANIME_STATE_IDLE);
        }
    } else if (mAnimState == ANIME_STATE_IDLE) {
        // Running starts only from idle, so an attack under way is not cut short when the target
        // moves off.
        SetAnimState(ANIME_STATE_RUN);
    }
}

void BossBehavior::SetAnimState(CharacterAnimationState state) {
    // Without an animator the state is not recorded either.
    if (!mAnimator) return;
    mAnimState = state;
    auto& a = *mAnimator;
    switch (state) {
        case ANIME_STATE_IDLE:
            if (!a.is_name("Idle")) a.set_trigger("Idle");
            // FindTarget keeps setting destinations, so zero speed is what holds the boss in place
            // until the run state restores it.
            if (mNavAgent) mNavAgent->set_speed(0.f);
            break;
        case ANIME_STATE_RUN:
            if (mNavAgent) mNavAgent->set_speed(mMoveSpd);
            if (!a.is_name("Run")) a.set_trigger("Run");
            break;
        case ANIME_STATE_ATK:
            if (!a.is_name("Atk1")) {
                a.set_trigger("Atk1");
                if (mNavAgent) mNavAgent->set_speed(0.f);
            }
            break;
        case ANIME_STATE_TAKE_DAMAGE:
            if (!a.is_name("TakeDame")) a.set_trigger("TakeDame");
            break;
        case ANIME_STATE_DIE:
            if (!a.is_name("Die")) a.set_trigger("Die");
            break;
        case ANIME_STATE_VICTORY:
            a.set_trigger("Victory");
            break;
        case ANIME_STATE_DEF:
            a.set_trigger("Def");
            break;
        default:
            break;
    }
}

bool BossBehavior::TargetInRange() const {
    if (!mTarget) return false;
    // The slack is added to the reach: with a range of 3, a target 3.5 away still counts.
    return mAtkRange >= glm::distance(transform().position(), mTarget->transform().position()) - kHitSlack;
}

// Damage is dealt in one of two ways: a single area hit after a delay, or a weapon volume that
// stays on until OnAtkAnimationDone. The visual effect has its own delay in both cases.
void BossBehavior::OnAtkAnimStart() {
    if (mIsUseNewDamageMaker) {
        call_after(&BossBehavior::UseNewTakeDamage, mDelayTimeDamageMaker);
    } else {
        if (mAtkComponent)
            if (auto* atk = mAtkComponent->get_component<AtkComponent>()) atk->ActiveAtk(true);
        if (auto* anim = entity().get_component<CharAtkAnimCtrl>())
            anim->StartAtkAnim(mTarget ? mTarget->transform().position() : glm::vec3(0.f));
    }
    call_after(&BossBehavior::OnStartVFX, mDelayVFXTime);
}

void BossBehavior::OnStartVFX() {
    // The boss may have died during the delay.
    if (mHP > 0) mVFX_ATK.play();
}

void BossBehavior::UseNewTakeDamage() {
    // The offset is in the boss's own space, so the hit centre turns with it; without one the
    // boss's position is used. A troop with two matching colliders is struck twice.
    const glm::vec3 center = mDamageObj ? transform().transform_point(*mDamageObj) : transform().position();
    // The boss's own area hit strikes troops only, never towers.
    for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(center, mHitRangeDamage, mCellLayer))
        if (BattleUnit* u = UnitOf(*e); u && u->IsTroop() && u->IsAlive())
            u->TakeHit({mDamage, center - e->transform().position(), true, 99});
}

void BossBehavior::OnAtkAnimationDone() {
    // The animation control is also told whether the target is still in reach, measured now and
    // not when the swing began.
    if (auto* anim = entity().get_component<CharAtkAnimCtrl>())
        anim->StopAtkAnim(mTarget ? mTarget->transform().position() : glm::vec3(0.f), TargetInRange());
    if (mAtkComponent)
        if (auto* atk = mAtkComponent->get_component<AtkComponent>()) atk->ActiveAtk(false);
    // Set directly, without an animator trigger; the next AutoAtk picks what follows.
    mAnimState = ANIME_STATE_IDLE;
}

void BossBehavior::OnTakeDamageAnimDone() { mAnimState = ANIME_STATE_IDLE; }

void BossBehavior::OnTakeDamage(int damage, glm::vec3, bool) {
    const bool wasAlive = mHP > 0;
    // A boss is never healed: a hit of 0 or less still costs it a point.
    const int taken = std::max(1, damage - mDef);
    mHP = std::max(0, mHP - taken);
    if (mHPBar) mHPBar->set_value(static_cast<float>(mHP));
    if (auto* txt = entity().get_component<CharTextVFXCtr>())
        txt->OnShowText(std::string("-").append(std::to_string(taken)), TowerCtrl::DamageTextSize(taken), transform().position());
    // Later blows on a falling boss still show their number, but go no further than this.
    if (mHP > 0 || !wasAlive || mReportedDeath) return;
    // Set before the listeners run, so a blow struck from inside one cannot report the death
    // twice.
    mReportedDeath = true;
    SetAnimState(ANIME_STATE_DIE);
    if (mNavAgent) mNavAgent->set_enabled(false);
    BattleTrace::Emit("boss_death", {{"boss", mID}});
    mOnDeath.invoke(mID);
    call_after(&BossBehavior::RemoveChar, kRemoveDelay);
}

void BossBehavior::RemoveChar() {
    entity().set_active(false);
    entity().destroy();
}

void BossBehavior::Victory() {
    // A dead boss still carries its tag while it falls; it stays down.
    if (!IsAlive()) return;
    SetAnimState(ANIME_STATE_VICTORY);
    if (!mNavAgent) return;
    mNavAgent->set_stopping_distance(0.f);
    // Its own position as destination ends the chase, and with both updates off the agent no
    // longer moves or turns the object.
    mNavAgent->set_destination(transform().position());
    mNavAgent->set_update_position(false);
    mNavAgent->set_update_rotation(false);
}
