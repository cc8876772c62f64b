#pragma once
// A boss: one strong enemy unit, scaled by a level, that walks to the nearest living player troop or
// tower, attacks on a fixed interval through its weapon, attack style or own area hit, and reports
// its death once to whoever listens (the enemy AI that released it).
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Shapes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/ArmyType.h"
#include "game/data/TroopAttribute.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "game/battle/units/BattleUnit.h"
#include "game/battle/units/CharacterAnimationState.h"
#include "game/battle/units/CharacterType.h"
class AtkComponent;
class TheCommanderCtrl;

class BossBehavior : public BattleUnit {
public:
    int mID = 0;
    int mHP = 0;
    int mDamage = 0;
    int mDef = 0;
    float mAtkSpd = 1.f;
    float mAtkRange = 2.f;
    float mMoveSpd = 2.f;
    engine::Ref<engine::ui::Text> mLevelTxt;
    engine::Ref<engine::NavMeshAgent> mNavAgent;
    engine::Ref<engine::anim::Animator> mAnimator;
    engine::Ref<engine::Entity> mTarget;
    CharacterAnimationState mAnimState = ANIME_STATE_IDLE;
    CharacterType mType = VIRUS;
    engine::Ref<engine::ui::Slider> mHPBar;
    bool mIsActiveAutoAtk = true;
    float ATK_COUNTDOWN = 2.f;
    float mAtkTimer = 0.f;
    engine::Ref<engine::Entity> mAtkComponent;  // optional
    engine::FxHandle mVFX_ATK;                  // optional: an effect entry on the boss
    float mDelayVFXTime = 0.f;
    int mLevel = 0;
    bool mIsUseNewDamageMaker = false;
    std::optional<glm::vec3> mDamageObj;  // the area hit's centre in the boss's frame; none: its place
    float mHitRangeDamage = 2.f;
    float mDelayTimeDamageMaker = 0.f;
    engine::physics::LayerMask mCellLayer = 0;
    engine::Event<int> mOnDeath;  // the boss's id, once, as it falls

    void SetLevel(int level);
    void SetUpAttribute(const TroopAttribute& attribute);
    void SetupLevel(int level);
    void OnTakeDamage(int damage, glm::vec3 direction, bool discardAtk);
    void OnAtkAnimStart();
    void OnAtkAnimationDone();
    void UseNewTakeDamage();
    void OnStartVFX();
    void RemoveChar();
    void OnTakeDamageAnimDone();
    void Victory();
    bool IsAlive() const override { return mHP > 0; }
    Kind UnitKind() const override { return Kind::Boss; }
    CharacterType Side() const override { return mType; }
    void TakeHit(const Hit& hit) override { OnTakeDamage(hit.damage, hit.direction, hit.knockBack); }
    int AttackDamage() const override { return mDamage; }
    void SetAutoAtk(bool on) { mIsActiveAutoAtk = on; }
    CharacterType GetCharType() const { return mType; }
    void SetAnimState(CharacterAnimationState state);
    void FindTarget();
    void AutoAtk();
    eTroopAtkType GetAtkType() const { return mAtkType; }
    void SetAtkType(eTroopAtkType t) { mAtkType = t; }
    TheCommanderCtrl* GetCommander() const;
    void SetCommander(TheCommanderCtrl* c);

protected:
    void on_create() override;
    void on_start() override;
    void tick() override;
    void late_tick() override;

private:
    bool TargetInRange() const;

    eTroopAtkType mAtkType = TROOP_ATK_SHORT;
    engine::Ref<TheCommanderCtrl> mCommander;
    TroopAttribute mDefaltAttribute;
    bool mReportedDeath = false;
};
