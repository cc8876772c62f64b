#include "game/battle/units/CharSkillCtrl.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/BattleUnit.h"
#include "game/battle/units/CharacterBehavior.h"

namespace {
constexpr int kHealerTroop = 2;
constexpr int kBurstTroop = 5;
constexpr int kFrostTroop = 6;
constexpr float kFrozenTime = 3.6f;
constexpr double kBurstTime = 4.0;
constexpr float kBurstRate = 3.f;  // the burst's attack rate, times the troop's own
constexpr float kHealShare = 0.2f;
constexpr float kSkillDamageShare = 2.5f;
}  // namespace

void CharSkillCtrl::on_create() {
    if (auto* a = entity().get_component<engine::anim::Animator>()) a->bind_event("OnSkillAnimStar", this, &CharSkillCtrl::OnSkillAnimStar);
    // Every finished attack and knock-back of the troop charges the bar.
    if (auto* c = entity().get_component<CharacterBehavior>())
        c->mOnAttackDone = [self = engine::Ref<CharSkillCtrl>(this)] {
            if (self) self->OnHit();
        };
}

int CharSkillCtrl::SkillDamage() const {
    const auto* c = entity().get_component<CharacterBehavior>();
    return c ? static_cast<int>(static_cast<float>(c->GetDefaultAttribute().mAtk) * kSkillDamageShare) : 0;
}

void CharSkillCtrl::on_start() {
    mAnimator = entity().get_component<engine::anim::Animator>();
    if (mHasPowerBar)
        if (const BattleUnit* unit = UnitOf(entity()))
            mPowerBar = UnitBar(UnitArrays::Of(engine()), unit->ArraySlotRef(), UnitBar::Row::Power);
    mPowerBar.set_max_value(static_cast<float>(mNumOfHitToCastSkill));
    mPowerBar.set_value(0.f);
}

void CharSkillCtrl::on_destroy() { mSkillVFX.release(); }

void CharSkillCtrl::OnHit() {
    if (mIsIgnoreCounter) return;
    ++mHitCounter;
    mPowerBar.set_value(static_cast<float>(mHitCounter));
    if (mHitCounter < mNumOfHitToCastSkill) return;
    mHitCounter = 0;
    // Set directly: the skill drives its own triggers, and the troop starts no attack meanwhile.
    if (auto* c = entity().get_component<CharacterBehavior>()) c->mAnimState = ANIME_STATE_SKILL_COMBO;
    ActiveSkill();
}

void CharSkillCtrl::ActiveSkill() {
    if (mAnimator) {
        mAnimator->set_bool("activeCombo", true);
        mAnimator->set_trigger("atkCom1");
    }
    if (auto* c = entity().get_component<CharacterBehavior>(); c && c->mNavAgent) c->mNavAgent->set_speed(0.f);
}

void CharSkillCtrl::OnSkillAnimStar() { start_routine(DoCastSkill()); }

engine::Routine CharSkillCtrl::DoCastSkill() {
    co_await engine::seconds(mDelaySkillTIme);
    mSkillVFX.play();
    // The skill sound plays on the castle-defence mode's sound player, which only the main scene has.
    auto* c = entity().get_component<CharacterBehavior>();
    const int troop = c ? c->GetTroopID() : -1;
    if (troop == kFrostTroop) {
        mIsActiveFrozen = true;
        call_after(&CharSkillCtrl::CaculateDamage, mDelayTimeToDamage);
    } else if (troop == kBurstTroop) {
        // Three times the attack rate: a model with a fixed interval swings at a third of it; the
        // shipped warrior is paced by its swing (no interval), so the swing itself runs three
        // times as fast.
        const float t = c->GetAtkTime();
        if (t > 0.f)
            c->SetAtkTime(t / kBurstRate);
        else
            c->SetFlurry(kBurstRate);
        start_routine(ResetCharATKTime(t));
        mIsIgnoreCounter = true;
    } else if (troop == kHealerTroop) {
        call_after(&CharSkillCtrl::Healing, mDelayTimeToDamage);
    } else {
        call_after(&CharSkillCtrl::CaculateDamage, mDelayTimeToDamage);
    }
}

engine::Routine CharSkillCtrl::ResetCharATKTime(float time) {
    co_await engine::seconds(kBurstTime);
    if (auto* c = entity().get_component<CharacterBehavior>()) {
        c->SetAtkTime(time);
        c->SetFlurry(1.f);
    }
    mIsIgnoreCounter = false;
}

void CharSkillCtrl::CaculateDamage() {
    const glm::vec3 own = transform().position();
    const glm::vec3 center = mDamagePos ? transform().transform_point(*mDamagePos) : own;
    const int damage = SkillDamage();
    for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(center, mDamageRange, mEnemyLayer)) {
        BattleUnit* u = UnitOf(*e);
        if (!u || !u->IsAlive()) continue;
        u->TakeHit({damage, own - e->transform().position(), true, 99});
        // Only troops freeze; bosses and towers shrug the frost off.
        if (auto* c = dynamic_cast<CharacterBehavior*>(u); c && mIsActiveFrozen) c->ActiveFrozenEffect(kFrozenTime);
    }
}

void CharSkillCtrl::Healing() {
    auto* c = entity().get_component<CharacterBehavior>();
    if (!c || !c->IsAlive()) return;
    const int heal = static_cast<int>(static_cast<float>(c->GetDefaultAttribute().mHp) * kHealShare);
    c->OnTakeDamage(-heal, glm::vec3(0.f), false, 0);
}

void CharSkillCtrl::OnSkillAnimDone() {
    if (mAnimator) mAnimator->set_bool("activeCombo", false);
    mPowerBar.set_value(static_cast<float>(mHitCounter));
    if (auto* c = entity().get_component<CharacterBehavior>()) {
        if (c->mNavAgent) c->mNavAgent->set_speed(c->mMoveSpd);
        c->mAnimState = ANIME_STATE_IDLE;
    }
}
