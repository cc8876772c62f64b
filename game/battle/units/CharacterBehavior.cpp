#include "game/battle/units/CharacterBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/TargetSearch.h"
#include "game/battle/units/TroopPace.h"
#include "game/battle/units/UnitBarBatch.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kToSlot = TroopPace{.toSlot = true}.Factor();
constexpr float FORM_ARRIVE_DISTANCE = 0.1f;
constexpr float HIT_RANGE_SLACK = 0.5f;
constexpr float GOLEM_BLOW_RADIUS = 2.f;
constexpr int GOLEM_TROOP_ID = 7;
constexpr int ARCHER_TROOP_ID = 1;
constexpr float LONG_RANGE = 5.f;  // from this range on the attack sound plays at the hit
}  // namespace

// ---------------------------------------------------------------- set-up

void CharacterBehavior::SetUpAttribute(const TroopAttribute& attribute) {
    mHP = attribute.mHp;
    mDamage = attribute.mAtk;
    mDef = attribute.mDef;
    mAtkSpd = attribute.mAtkSpd;
    mAtkRange = attribute.mAtkRange;
    mMoveSpd = attribute.mMoveSpd;
    mDefaltAttribute = attribute;
}

void CharacterBehavior::SetupLevel(int level) {
    mLevel = level;
    if (mHPBar && mHPBar.level() != level) mHPBar.set_level(level);
}

// ---------------------------------------------------------------- lifecycle

void CharacterBehavior::on_create() {
    BattleUnit::on_create();
    BindHealthBar();
    if (auto* a = entity().get_component<engine::anim::Animator>()) {
        a->bind_event("OnTakeDameAnimDone", this, &CharacterBehavior::OnTakeDamageAnimDone);
        a->bind_event("OnSkillComboDone", this, &CharacterBehavior::OnSkillComboDone);
    }
}

void CharacterBehavior::on_start() {
    mNavAgent = entity().get_component<engine::NavMeshAgent>();
    mAnimator = entity().get_component<engine::anim::Animator>();
    mAudio = entity().get_component<engine::AudioSource>();
    if (mNavAgent) {
        mNavAgent->set_stopping_distance(mAtkRange);
        mNavAgent->set_speed(mMoveSpd);
    }
    BindHealthBar();
    if (mHPBar) {
        mHPBar.set_max_value(static_cast<float>(mHP));
        mHPBar.set_value(static_cast<float>(mHP));
    }
    if (mIsFormMode) {
        WalkToFormPos();
    } else {
        mIsActiveAutoAtk = true;
        FindTarget();
    }
    if (mAnimator) mAnimator->set_float("AtkSpd", SwingSpeed() * TroopPace{.skill = SkillPace()}.Factor());
    if (mIsActiveATKSPD) ShowAura(mBufSpdIcon, true);
}

// An aura over the troop (the knight's shield, the speed boost) runs while shown: shown alone, the
// effect stood there without playing and nothing was drawn.
void CharacterBehavior::ShowAura(engine::FxHandle& fx, bool on) {
    fx.set_active(on);
    if (on && !fx.is_playing()) fx.play();
}

void CharacterBehavior::tick() {
    if (mHP <= 0) return;
    if (mIsActiveAutoAtk) AutoAtk();
    if (mHP > 0) CheckArriveFormPos();
}

void CharacterBehavior::BindHealthBar() {
    if (!mHasHealthBar || mHPBar) return;
    UnitBarBatch::Of(engine());  // draws it, where anything is drawn
    mHPBar = UnitBar(UnitArrays::Of(engine()), ArraySlotRef(), UnitBar::Row::Health);
    if (!mHPBar) return;  // not on the field yet: bound at its start
    mHPBar.place(mBarHeight, mBarWidth);
    mHPBar.set_level(mLevel);
    mHPBar.set_active(true);
}

void CharacterBehavior::on_destroy() {
    BattleUnit::on_destroy();
    // Its effect entries go with it at once rather than when the effects system next looks.
    for (engine::FxHandle* fx : {&mIgnoreIcon, &golemAtkVfx, &mBufSpdIcon, &mGetHitVfx}) fx->release();
}

void CharacterBehavior::SetAgentSpeed(float s) {
    if (mNavAgent) mNavAgent->set_speed(s);
}

// ---------------------------------------------------------------- animation state

void CharacterBehavior::SetAnimState(CharacterAnimationState state) {
    if (!mAnimator) return;
    mAnimState = state;
    mAnimator->reset_trigger("Idle");
    mAnimator->reset_trigger("Run");
    auto unless = [&](const char* name) {
        if (!mAnimator->is_name(name)) mAnimator->set_trigger(name);
    };
    switch (state) {
        case ANIME_STATE_IDLE:
            unless("Idle");
            break;
        case ANIME_STATE_RUN:
            unless("Run");
            break;
        case ANIME_STATE_ATK:
            unless("Atk1");
            break;
        case ANIME_STATE_TAKE_DAMAGE:
            unless("TakeDame");
            break;
        case ANIME_STATE_DIE:
            unless("Die");
            break;
        case ANIME_STATE_VICTORY:
            mAnimator->set_trigger("Victory");
            break;
        case ANIME_STATE_DEF:
            mAnimator->set_trigger("Def");
            break;
        case ANIME_STATE_SKILL_COMBO:
            break;  // the skill controller drives its own triggers
    }
}

void CharacterBehavior::OnTakeDamageAnimDone() { mAnimState = ANIME_STATE_IDLE; }
void CharacterBehavior::OnSkillComboDone() { mAnimState = ANIME_STATE_IDLE; }

// ---------------------------------------------------------------- target and attack

void CharacterBehavior::FindTarget() {
    glm::vec3 at(0.f);
    ChooseTarget(transform().position(), at);
}

engine::Entity* CharacterBehavior::ChooseTarget(const glm::vec3& own, glm::vec3& at) {
    const UnitArrays::Tag enemy = mType == CELL ? UnitArrays::Tag::Virus : UnitArrays::Tag::Cell;  // EnemyTag(mType)
    // Kept from the first question: asking the engine for its service reads the troop's object
    // a line away from anything else the tick reads.
    if (!mSearch) {
        mSearch = &TargetSearch::Of(engine());
        mClock = &engine().clock();
    }
    UnitArrays::Slot slot = UnitArrays::kNoSlot;
    engine::Entity* choice = mSearch->Nearest(own, enemy, &slot);
    if (choice && mNavAgent && mNavAgent->enabled()) {
        // Mostly the enemy of the last frame: its handle is kept instead of dropped and taken
        // again, which touched the enemy's object and its lifetime count for every troop each frame.
        if (!mTarget.holds(choice)) mTarget = choice;
        // Where the enemy stands, from the battle's arrays (written through from its transform).
        at = slot != UnitArrays::kNoSlot ? mSearch->Arrays().Position(slot) : choice->transform().position();
        mNavAgent->set_destination(at);
        return choice;
    }
    mTarget.reset();
    return nullptr;
}

float CharacterBehavior::HitDelay() const {
    if (ATK_COUNTDOWN > 0.f) return mDelayMakeDamage * (1.f / mAtkSpd);
    // In a flurry the swing plays faster, and its blow lands as much sooner in it.
    return (mDelayMakeDamage - mDelayMakeDamage * (mAtkSpd - 1.f)) / mFlurryRate;
}

void CharacterBehavior::SetFlurry(float rate) {
    if (rate <= 0.f) rate = 1.f;
    // The state machine's speed carries the pace of the moment (frost, the attack-speed skill);
    // the flurry scales it rather than setting a pace of its own.
    if (mAnimator) mAnimator->set_float("AtkSpd", mAnimator->get_float("AtkSpd") / mFlurryRate * rate);
    mFlurryRate = rate;
}

void CharacterBehavior::AutoAtk() {
    if (mHP <= 0) return;
    const glm::vec3 own = transform().position();
    glm::vec3 at(0.f);
    engine::Entity* target = ChooseTarget(own, at);
    if (ATK_COUNTDOWN > 0.f) mAtkTimer = std::min(mAtkTimer + mClock->delta_time(), ATK_COUNTDOWN);
    if (!target) return;
    const float dist = glm::distance(own, at);
    if (dist <= mAtkRange) {
        if (mAnimState == ANIME_STATE_ATK || mAnimState == ANIME_STATE_TAKE_DAMAGE || mAnimState == ANIME_STATE_SKILL_COMBO) return;
        if (ATK_COUNTDOWN > 0.f) {
            if (mAtkTimer == ATK_COUNTDOWN) {
                StartAttack(HitDelay());
                mAtkTimer = 0.f;
            } else if (mAnimState == ANIME_STATE_RUN) {
                SetAnimState(ANIME_STATE_IDLE);
            }
        } else {
            StartAttack(HitDelay());
        }
        return;
    }
    // A swing whose hit is still pending is not broken off by the target stepping away: the hit
    // lands if the target is still within the range plus its slack.
    if (mAnimState == ANIME_STATE_ATK && mIsCanMakeDamage) return;
    if (!mIsFormMode && mAnimState != ANIME_STATE_RUN) {
        // Setting off again: the skill or frost pace comes back (a plain pace was set when it stopped).
        if (mIsActiveATKSPD || mIsFrozenActive)
            SetAgentSpeed(mMoveSpd * TroopPace{.frozen = mIsFrozenActive, .skill = SkillPace()}.Factor());
        if (mAnimState != ANIME_STATE_SKILL_COMBO) SetAnimState(ANIME_STATE_RUN);
    }
}

void CharacterBehavior::StartAttack(float hitDelay) {
    SetAgentSpeed(0.f);
    if (mTarget) {
        glm::vec3 look = mTarget->transform().position();
        look.y = transform().position().y;
        if (glm::distance(look, transform().position()) > 0.f) transform().look_at(look);
    }
    SetAnimState(ANIME_STATE_ATK);
    call_after(&CharacterBehavior::DoMakeDamage, std::max(hitDelay, 0.f));
    mIsCanMakeDamage = true;
    if (mAtkRange < LONG_RANGE && mAudio && mAtkSound) mAudio->play_one_shot(mAtkSound);
}

void CharacterBehavior::OnAtkAnimStart() {
    SetAgentSpeed(0.f);
    if (auto* anim = entity().get_component<CharAtkAnimCtrl>())
        anim->StartAtkAnim(mTarget ? mTarget->transform().position() : glm::vec3(0.f));
    if (mAtkComponent)
        if (auto* a = mAtkComponent->get_component<AtkComponent>()) a->ActiveAtk(true);
}

void CharacterBehavior::OnAtkAnimationDone() {
    mAnimState = ANIME_STATE_IDLE;
    SetAgentSpeed(mMoveSpd);
    if (mOnAttackDone) mOnAttackDone();
}

void CharacterBehavior::DoMakeDamage() {
    if (!mIsCanMakeDamage) return;
    mIsCanMakeDamage = false;
    if (mAtkRange >= LONG_RANGE && mAudio && mAtkSound) mAudio->play_one_shot(mAtkSound);

    engine::Entity* target = mTarget.get();
    const glm::vec3 own = transform().position();
    const bool inRange = target && mAtkRange >= glm::distance(own, target->transform().position()) - HIT_RANGE_SLACK;
    if (auto* anim = entity().get_component<CharAtkAnimCtrl>())
        anim->StopAtkAnim(target ? target->transform().position() : glm::vec3(0.f), inRange);

    if (mAnimState == ANIME_STATE_ATK) {
        if (mTroopId == GOLEM_TROOP_ID) {
            golemAtkVfx.play();
            const glm::vec3 centre = golemDamageTar ? transform().transform_point(*golemDamageTar) : own;
            // The blow flattens troops and bosses around it; towers stand.
            for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(centre, GOLEM_BLOW_RADIUS, mEnemyLayer))
                if (BattleUnit* u = UnitOf(*e); u && u->UnitKind() != Kind::Tower && u->IsAlive())
                    u->TakeHit({mDamage, own - e->transform().position(), true, 99});
        }
        target = mTarget.get();  // the blow may have ended the target's frame but never frees it
        if (target && mAtkRange >= glm::distance(own, target->transform().position()) - HIT_RANGE_SLACK) {
            const glm::vec3 dir = mISAddForce ? own - target->transform().position() : glm::vec3(0.f);
            if (BattleUnit* u = UnitOf(*target); u && u->IsAlive()) u->TakeHit({mDamage, dir, mIsDiscardAtk, mDiscardRate});
        }
    }
    if (mAtkComponent)
        if (auto* a = mAtkComponent->get_component<AtkComponent>()) a->ActiveAtk(false);
}

// ---------------------------------------------------------------- taking hits

DamageText CharacterBehavior::MakeDamageText(int taken) {
    DamageText t;
    // The sign is put in front of the number rather than the number added to a one-letter
    // literal: GCC 12 warns falsely (-Wrestrict) on the latter.
    t.text = std::to_string(taken >= 1 ? taken : -taken);
    t.text.insert(t.text.begin(), taken >= 1 ? '-' : '+');
    const int size = static_cast<int>(static_cast<float>(taken) / 999.f * 20.f) + 20;
    t.size = std::clamp(size, 20, 40);
    if (taken < 0) t.size = 43;
    return t;
}

void CharacterBehavior::OnTakeDamage(int damage, glm::vec3 direction, bool discardAtk, int discarRate) {
    if (mIsActiveIgnoreDamage) return;
    // A character already down takes nothing more: a second death would remove it and report it
    // to its commander twice.
    if (mHP <= 0) return;
    int taken;
    if (damage >= 1) {
        taken = std::max(1, damage - mDef);
        mHP = std::max(0, mHP - taken);
    } else {
        mHP = std::min(mHP - damage, mDefaltAttribute.mHp);
        taken = damage;
    }
    if (mHPBar) mHPBar.set_value(static_cast<float>(mHP));
    mGetHitVfx.play();
    if (auto* text = entity().get_component<CharTextVFXCtr>()) {
        const DamageText t = MakeDamageText(taken);
        text->OnShowText(t.text, t.size, transform().position());
    }

    // A heal is no blow: it neither staggers the troop nor counts toward a forced knock-back.
    if (damage >= 1) {
        const int r = engine::Random::range(0, 100);
        bool forced = false;
        if (mType == CELL && mHumanCountDiscardAnim > 0) {
            if (mHumandCounterDiscardArnim >= mHumanCountDiscardAnim) {
                forced = true;
                mHumandCounterDiscardArnim = 0;
            }
            ++mHumandCounterDiscardArnim;
        }
        if (forced || (discardAtk && !mTurnOfDiscardTakeDamage && r < discarRate)) KnockBack(damage, direction);
    }

    if (mHP <= 0) {
        if (mIsFormMode && !mIsArrivingFormPos && mReports.diedInFormation) mReports.diedInFormation();
        SetAnimState(ANIME_STATE_DIE);
        if (mNavAgent) mNavAgent->set_enabled(false);
        call_after(&CharacterBehavior::RemoveChar, REMOVE_DELAY);
        mHPBar.set_active(false);  // the badge and the charge go with it
        if (mAudio && mDieSound) mAudio->play_one_shot(mDieSound);
    }
}

void CharacterBehavior::KnockBack(int damage, glm::vec3 direction) {
    glm::vec3 d(0.f);
    if (glm::length(direction) > 0.f) d = -glm::normalize(direction);
    d.y = 0.f;
    const glm::vec3 end = transform().position() + d * (static_cast<float>(std::clamp(damage, 1, 6)) * 0.5f);
    SetAgentSpeed(0.f);
    cancel_call(&CharacterBehavior::DoMakeDamage);
    engine::tween::kill(transform());
    engine::tween::move(transform(), end, KNOCK_BACK_TIME).on_complete([this] { OnKnockBackDone(); });
    SetAnimState(ANIME_STATE_TAKE_DAMAGE);
}

void CharacterBehavior::OnKnockBackDone() {
    if (mHP <= 0) return;  // the blow that pushed it also killed it
    // The skill's pace waits for the next setting off.
    SetAgentSpeed(mMoveSpd * TroopPace{.frozen = mIsFrozenActive, .toSlot = mIsFormMode}.Factor());
    mAnimState = ANIME_STATE_IDLE;
    CommandAtk();
}

// ---------------------------------------------------------------- death, victory, sound

void CharacterBehavior::RemoveChar() {
    // Every mode hears of the removal from the commander the troop serves.
    if (mReports.removed) mReports.removed(entity(), mIndexInForm);
    entity().set_active(false);
    entity().destroy();
}

void CharacterBehavior::Victory() {
    // A fallen troop still carries its side's tag until it is removed; it stays down.
    if (!IsAlive()) return;
    SetAnimState(ANIME_STATE_VICTORY);
    if (mNavAgent) {
        mNavAgent->set_stopping_distance(0.f);
        mNavAgent->set_speed(0.f);
        mNavAgent->set_update_position(false);
        mNavAgent->set_update_rotation(false);
    }
}

void CharacterBehavior::SetSoundVolume(float v) {
    if (auto* a = entity().get_component<engine::AudioSource>()) a->set_volume(v * 0.5f);
}

// ---------------------------------------------------------------- formation orders

void CharacterBehavior::CommandDefend(glm::vec3 posInForm, int indexInForm, int formID) {
    if (mHP <= 0) return;
    if (mCurrentFormID != -1) ResetFormBonus();
    mCurrentFormID = formID;
    ApplyFormBonus();
    if (glm::distance(transform().position(), posInForm) <= FORM_ARRIVE_DISTANCE) return;
    mPosInForm = posInForm;
    mIndexInForm = indexInForm;
    mIsArrivingFormPos = true;
    mIsFormMode = true;
    // Before the start the agent and state machine are not known yet: the start begins the walk.
    if (has_started()) WalkToFormPos();
    mIsActiveAutoAtk = false;
}

void CharacterBehavior::WalkToFormPos() {
    if (mNavAgent) {
        mNavAgent->set_destination(mPosInForm);
        mNavAgent->set_stopping_distance(FORM_ARRIVE_DISTANCE);
        mNavAgent->set_update_position(true);
        mNavAgent->set_update_rotation(true);
        mNavAgent->set_speed(mMoveSpd * kToSlot);
    }
    if (mAnimator) mAnimator->set_float("MoveSpd", kToSlot);
    SetAnimState(ANIME_STATE_RUN);
    mIsActiveAutoAtk = false;
}

void CharacterBehavior::CheckArriveFormPos() {
    if (!mIsFormMode || !mIsArrivingFormPos || !mNavAgent) return;
    if (mNavAgent->remaining_distance() > FORM_ARRIVE_DISTANCE) return;
    mIsArrivingFormPos = false;
    SetAnimState(ANIME_STATE_IDLE);
    mNavAgent->set_stopping_distance(mAtkRange);
    mNavAgent->set_update_position(false);
    mNavAgent->set_update_rotation(false);
    mNavAgent->set_speed(0.f);
    const glm::vec3 own = transform().position();
    transform().look_at(own + glm::vec3(0.f, 0.f, mType == CELL ? 1.f : -1.f));
    mIsActiveAutoAtk = true;
    FindTarget();
}

void CharacterBehavior::CommandAtk() {
    if (!mIsFormMode) return;
    ResetFormBonus();
    mIsFormMode = false;
    mCurrentFormID = -1;
    const float pace = TroopPace{.frozen = mIsFrozenActive, .skill = SkillPace()}.Factor();
    if (mNavAgent) {
        mNavAgent->set_stopping_distance(mAtkRange);
        mNavAgent->set_speed(mMoveSpd * pace);
        mNavAgent->set_update_position(true);
        mNavAgent->set_update_rotation(true);
    }
    SetAnimState(ANIME_STATE_RUN);
    if (mAnimator) mAnimator->set_float("MoveSpd", pace);
    mIsActiveAutoAtk = true;
}

int CharacterBehavior::FormLevel() const {
    if (mType == VIRUS) return 2;
    const FormDefine* f = PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(mCurrentFormID);
    return f ? f->FormLevel : -1;
}

namespace {
struct FormBonus {
    int atk = 0, def = 0;
    float atkSpd = 0.f, atkRange = 0.f;
};
bool ComputeFormBonus(int formId, int level, const TroopAttribute& b, FormBonus& out) {
    if (level < 1) return false;
    const FormConfig* fc = ArmyConfig::Instance().GetFormConfigById(formId);
    const FormAttribute* a = fc ? fc->GetAttributeByLevel(level) : nullptr;
    if (!a) return false;
    out.atk = static_cast<int>(static_cast<float>(a->mAtkBonus) / 100.f * static_cast<float>(b.mAtk));
    out.def = static_cast<int>(static_cast<float>(a->mDefBonus) / 100.f * static_cast<float>(b.mDef));
    out.atkSpd = b.mAtkSpd * (static_cast<float>(a->mAtkSpdBonus) / 100.f);
    out.atkRange = a->mAtkRangeBonus;
    return true;
}
}  // namespace

void CharacterBehavior::ApplyFormBonus() {
    if (mIsAppliedFormBonus || mCurrentFormID == -1) return;
    FormBonus bonus;
    if (!ComputeFormBonus(mCurrentFormID, FormLevel(), mDefaltAttribute, bonus)) return;
    mDamage += bonus.atk;
    mDef += bonus.def;
    // Float sums do not always undo exactly ((a + x) - x may differ from a in the last bit), so
    // the stats from before the bonus are kept and restored while nothing else changed them.
    mPreBonusAtkSpd = mAtkSpd;
    mPreBonusAtkRange = mAtkRange;
    mAtkSpd += bonus.atkSpd;
    mAtkRange += bonus.atkRange;
    mBonusAtkSpd = mAtkSpd;
    mBonusAtkRange = mAtkRange;
    if (mAnimator) mAnimator->set_float("AtkSpd", SwingSpeed());
    if (mNavAgent) mNavAgent->set_stopping_distance(mAtkRange);
    mIsAppliedFormBonus = true;
}

void CharacterBehavior::ResetFormBonus() {
    if (!mIsAppliedFormBonus) return;
    FormBonus bonus;
    if (!ComputeFormBonus(mCurrentFormID, FormLevel(), mDefaltAttribute, bonus)) return;
    mDamage -= bonus.atk;
    mDef -= bonus.def;
    mAtkSpd = mAtkSpd == mBonusAtkSpd ? mPreBonusAtkSpd : mAtkSpd - bonus.atkSpd;
    mAtkRange = mAtkRange == mBonusAtkRange ? mPreBonusAtkRange : mAtkRange - bonus.atkRange;
    if (mAnimator) mAnimator->set_float("AtkSpd", SwingSpeed());
    if (mNavAgent) mNavAgent->set_stopping_distance(mAtkRange);
    mIsAppliedFormBonus = false;
}

// ---------------------------------------------------------------- boosters and effects

void CharacterBehavior::SetBooster(const TroopBoost& booster) {
    const float v = booster.value;
    switch (booster.type) {
        case BOOST_ATK:
            mDamage += static_cast<int>(v * static_cast<float>(mDamage));
            break;
        case BOOST_DEF:
            mDef += static_cast<int>(v * static_cast<float>(mDef));
            break;
        case BOOST_MOVE_SPD:
            mMoveSpd += v * mMoveSpd;
            break;
        case BOOST_ATK_SPD:
            mAtkSpd += v * mAtkSpd;
            break;
        case BOOST_ARCHER_ATK:
            if (mTroopId == ARCHER_TROOP_ID) mDamage += static_cast<int>(v * static_cast<float>(mDamage));
            break;
        case BOOST_ARCHER_RANGE:
            if (mTroopId == ARCHER_TROOP_ID) mAtkRange += v;
            break;
        case BOOST_NONE:
            break;
    }
    mBooster = booster;
}

void CharacterBehavior::ApplyBuffs(const TroopBuffs& buffs) {
    if (buffs.booster) SetBooster(*buffs.booster);
    if (buffs.attackSpeed) ActiveAtkSpdBoost(true);
}

void CharacterBehavior::ActiveAtkSpdBoost(bool isActive) {
    mIsActiveATKSPD = isActive;
    if (!mAnimator) return;
    // Cast: the troops standing get the cast's pace; lifted: the plain one, frost or not.
    const float pace = TroopPace{.skill = isActive ? TroopPace::Skill::Cast : TroopPace::Skill::None}.Factor();
    mAnimator->set_float("AtkSpd", SwingSpeed() * pace);
    if (!mIsFormMode) {
        mAnimator->set_float("MoveSpd", pace);
        SetAgentSpeed(mMoveSpd * pace);
    }
    ShowAura(mBufSpdIcon, isActive);
}

void CharacterBehavior::ActiveFrozenEffect(float time) {
    if (!mAnimator) return;
    mIsFrozenActive = true;
    const float pace = TroopPace{.frozen = true}.Factor();
    mAnimator->set_float("AtkSpd", SwingSpeed() * pace);
    mAnimator->set_float("MoveSpd", pace);
    SetAgentSpeed(mMoveSpd * pace);
    call_after(&CharacterBehavior::DeActiveFrozen, time);
}

void CharacterBehavior::DeActiveFrozen() {
    // The first end to come lifts the slow; later ends of overlapping freezes find nothing to lift.
    if (!mIsFrozenActive) return;
    // Back to the plain pace, whatever else acts on the troop.
    const float pace = TroopPace{}.Factor();
    if (mAnimator) {
        mAnimator->set_float("AtkSpd", SwingSpeed() * pace);
        mAnimator->set_float("MoveSpd", pace);
    }
    mIsFrozenActive = false;
    SetAgentSpeed(mMoveSpd * pace);
}

void CharacterBehavior::ActiveIgnoreDamage() {
    mIsActiveIgnoreDamage = true;
    ShowAura(mIgnoreIcon, true);
    call_after(&CharacterBehavior::DeActiveIgnoreDamage, IGNORE_DAMAGE_TIME);
}

void CharacterBehavior::DeActiveIgnoreDamage() {
    mIsActiveIgnoreDamage = false;
    ShowAura(mIgnoreIcon, false);
}

void CharacterBehavior::UpdateAtkSpd(float rate) {
    if (mAnimState == ANIME_STATE_VICTORY) return;
    if (mAnimator) mAnimator->set_float("AtkSpd", SwingSpeed() * rate);
    if (!mIsFormMode) {
        if (mAnimator) mAnimator->set_float("MoveSpd", rate);
        SetAgentSpeed(mMoveSpd * rate);
    }
}
