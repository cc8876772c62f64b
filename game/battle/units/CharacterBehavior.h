#pragma once
// One troop on the battlefield, of either side: its current stats, the walk toward the nearest
// enemy, the attack cycle and its hit, taking damage and knock-back, death and removal, and the
// orders, boosters and timed effects that act on it from outside (formation slots and bonuses,
// speed boost, frost, damage shield).
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Shapes.h"
#include "game/battle/units/BattleUnit.h"
#include "game/battle/units/CharacterAnimationState.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TroopBuffs.h"
#include "game/battle/units/TroopPace.h"
#include "game/battle/units/UnitBar.h"
#include "game/data/ArmyType.h"
#include "game/data/TroopAttribute.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Clock;
class NavMeshAgent;
class AudioSource;
struct AudioClip;
namespace anim {
class Animator;
}
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class AtkComponent;
class TargetSearch;

// What a hit or heal shows above the character: "-" or "+" with the amount, at a font size.
struct DamageText {
    std::string text;
    int size = 0;
};

// What a troop tells the commander it serves. The commander hands these over when it takes the troop
// on (TheCommanderCtrl::Enlist); a troop serving nobody leaves them empty.
struct TroopReports {
    std::function<void(engine::Entity& troop, int indexInForm)> removed;  // at its removal, after its death
    std::function<void()> diedInFormation;                                // killed standing in its formation slot
};

// Aligned to a cache line, with what every frame's tick reads (the attack cycle, the target, the
// formation check) in the two lines after the base's: an army's ticks run over thousands of these
// objects, and each line more that a tick reads is a cache miss more a troop.
class alignas(64) CharacterBehavior : public BattleUnit {
public:
    // --- read by every tick
    int mHP = 0;
    bool mIsActiveAutoAtk = true;
    bool mIsCanMakeDamage = false;
    bool mIsFormMode = false;
    bool mIsArrivingFormPos = false;
    CharacterAnimationState mAnimState = ANIME_STATE_IDLE;
    CharacterType mType = CELL;  // model
    float mAtkRange = 0.f;
    engine::NavMeshAgent* mNavAgent = nullptr;  // own, found at start
    TargetSearch* mSearch = nullptr;            // the battle's, kept from the first question
    engine::Ref<engine::Entity> mTarget;
    float ATK_COUNTDOWN = -1.f;  // model: > 0 fixed attack interval, else animation-paced
    float mAtkTimer = 0.f;
    const engine::Clock* mClock = nullptr;        // the engine's, with the search
    engine::anim::Animator* mAnimator = nullptr;  // own, found at start
    bool mIsActiveATKSPD = false;
    // --- the rest of the fields that carry behaviour, in the order the troop model lists them
    int mDamage = 0;
    int mDef = 0;
    float mAtkSpd = 0.f;
    float mMoveSpd = 0.f;
    int mCurrentFormID = -1;
    bool mIsDiscardAtk = false;  // model: its hits may knock the target back
    eTroopAtkType mAtkType = TROOP_ATK_RANGE;
    // The health bar over its head, with the level badge: an entry of the battle's bar batch,
    // bound when the troop takes its slot. The model says whether it has one and where it hangs.
    bool mHasHealthBar = false;  // model
    float mBarHeight = 2.2f;     // model: above its feet
    float mBarWidth = 0.9f;      // model: world units, about its own width
    UnitBar mHPBar;
    glm::vec3 mPosInForm{0.f};
    int mIndexInForm = -1;
    TroopReports mReports;
    engine::Ref<engine::Entity> mAtkComponent;  // model, optional: carries an AtkComponent
    TroopAttribute mDefaltAttribute;
    bool mIsAppliedFormBonus = false;
    std::shared_ptr<const engine::AudioClip> mAtkSound;  // model, optional
    std::shared_ptr<const engine::AudioClip> mDieSound;  // model, optional
    int mTroopId = -1;
    std::optional<TroopBoost> mBooster;  // the battle's booster, once applied
    bool mIsActiveIgnoreDamage = false;
    engine::FxHandle mIgnoreIcon;  // model: the knight's shield over it, an effect entry
    int mLevel = 1;
    float mDelayMakeDamage = 0.f;  // model
    bool mISAddForce = false;      // model
    int mDiscardRate = 99;         // model
    // model: centre of troop 7's area blow, in the troop's frame; none: the troop's own place
    std::optional<glm::vec3> golemDamageTar;
    engine::FxHandle golemAtkVfx;                // model
    engine::physics::LayerMask mEnemyLayer = 0;  // model
    engine::FxHandle mBufSpdIcon;                // optional
    bool mIsFrozenActive = false;
    bool mTurnOfDiscardTakeDamage = false;  // model: never knocked back by chance
    engine::FxHandle mGetHitVfx;            // model, optional
    int mHumanCountDiscardAnim = -1;        // model, player side: every N-th hit forces a knock-back
    int mHumandCounterDiscardArnim = 0;
    bool mIsNeedUpdateUI = false;         // set by spawners; kept for the troop menus
    std::function<void()> mOnAttackDone;  // an attack (or a knock-back) is over: the combo skill counts it
    float mFlurryRate = 1.f;              // 1, or the burst's swing-speed multiplier while it lasts

    // --- set-up (spawners, in this order: SetUpAttribute, troop id, commander, attack type,
    // SetupLevel, then booster and speed boost)
    void SetUpAttribute(const TroopAttribute& attribute);
    void SetupLevel(int level);
    void SetTroopID(int id) { mTroopId = id; }
    int GetTroopID() const { return mTroopId; }
    bool HasCommander() const { return static_cast<bool>(mReports.removed); }
    void SetAtkType(eTroopAtkType t) { mAtkType = t; }
    eTroopAtkType GetAtkType() const { return mAtkType; }
    const TroopAttribute& GetDefaultAttribute() const { return mDefaltAttribute; }
    CharacterType GetCharType() const { return mType; }
    glm::vec3 GetPosInForm() const { return mPosInForm; }
    int GetCurrentFormID() const { return mCurrentFormID; }
    void SetAtkTime(float t) { ATK_COUNTDOWN = t; }
    float GetAtkTime() const { return ATK_COUNTDOWN; }
    // A flurry of blows (troop 5's burst on an animation-paced model): the swing runs `rate` times
    // as fast until set back to 1. A model with a fixed attack interval shortens the interval instead.
    void SetFlurry(float rate);
    float GetFlurry() const { return mFlurryRate; }
    // The attack speed the swing plays at: the troop's own, times the flurry.
    float SwingSpeed() const { return mAtkSpd * mFlurryRate; }
    bool IsAlive() const override { return mHP > 0; }

    // --- as a battle unit
    Kind UnitKind() const override { return Kind::Troop; }
    CharacterType Side() const override { return mType; }
    void TakeHit(const Hit& hit) override { OnTakeDamage(hit.damage, hit.direction, hit.knockBack, hit.knockBackRate); }
    int AttackDamage() const override { return mDamage; }

    // --- battle
    // `direction` points from this character toward the attacker; a damage of 0 or less heals.
    void OnTakeDamage(int damage, glm::vec3 direction, bool discardAtk, int discarRate);
    void DoMakeDamage();
    void OnAtkAnimStart();
    void OnAtkAnimationDone();
    void OnTakeDamageAnimDone();
    void OnSkillComboDone();
    void Victory();
    void RemoveChar();
    void SetSoundVolume(float v);
    void SetAnimState(CharacterAnimationState state);
    void FindTarget();
    void AutoAtk();

    // --- orders and effects
    void CommandDefend(glm::vec3 posInForm, int indexInForm, int formID);
    void CommandAtk();
    void ApplyFormBonus();
    void ResetFormBonus();
    void SetBooster(const TroopBoost& booster);
    // The booster and the attack-speed skill of the battle, as a spawner fields the troop.
    void ApplyBuffs(const TroopBuffs& buffs);
    void ActiveAtkSpdBoost(bool isActive);
    void ActiveFrozenEffect(float time);
    void DeActiveFrozen();
    void ActiveIgnoreDamage();
    void DeActiveIgnoreDamage();
    void UpdateAtkSpd(float rate);
    void SetAutoAtk(bool on) { mIsActiveAutoAtk = on; }

    // The floating text a hit (taken >= 1) or heal (taken <= 0) shows.
    static DamageText MakeDamageText(int taken);
    // Seconds from the start of an attack to its hit, in the current attack mode.
    float HitDelay() const;

    // Damage shield length, seconds.
    static constexpr float IGNORE_DAMAGE_TIME = 2.5f;
    // Seconds from death to removal.
    static constexpr float REMOVE_DELAY = 1.6f;
    // Knock-back tween length, seconds.
    static constexpr float KNOCK_BACK_TIME = 0.5f;

protected:
    void on_create() override;
    void on_start() override;
    void tick() override;
    void on_destroy() override;

private:
    // The nearest enemy taken as the target (its agent sent there) or the target dropped; `at` is
    // where the chosen one stands.
    engine::Entity* ChooseTarget(const glm::vec3& own, glm::vec3& at);
    void StartAttack(float hitDelay);
    void KnockBack(int damage, glm::vec3 direction);
    void OnKnockBackDone();
    void CheckArriveFormPos();
    void SetAgentSpeed(float s);
    void WalkToFormPos();
    int FormLevel() const;
    // The attack-speed skill's part of the pace once it is in force.
    TroopPace::Skill SkillPace() const { return mIsActiveATKSPD ? TroopPace::Skill::InForce : TroopPace::Skill::None; }
    void BindHealthBar();
    static void ShowAura(engine::FxHandle& fx, bool on);

    engine::AudioSource* mAudio = nullptr;
    float mPreBonusAtkSpd = 0.f, mPreBonusAtkRange = 0.f;  // the stats before the formation bonus
    float mBonusAtkSpd = 0.f, mBonusAtkRange = 0.f;        // and with it
};
