#pragma once
// A troop's combo skill: completed attacks (and knock-backs) charge a power bar; a full bar plays the
// skill state and casts an area blow (optionally freezing), a heal of the troop itself, or a burst
// of fast attacks.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "game/battle/units/CharacterType.h"
#include "game/battle/units/UnitBar.h"

class CharSkillCtrl : public engine::Behaviour {
public:
    CharacterType mType = CELL;
    engine::Ref<engine::anim::Animator> mAnimator;
    int mNumOfHitToCastSkill = 5;
    int mHitCounter = 0;
    // The charge, a thin row under the health bar in the battle's bar batch, so the player sees a
    // combo coming; bound at the start.
    bool mHasPowerBar = false;  // model
    UnitBar mPowerBar;
    engine::FxHandle mSkillVFX;  // optional: an effect entry on the troop, at the blow's point
    float mDelayTimeToDamage = 0.2f;
    std::shared_ptr<const engine::AudioClip> mSkillAudio;  // optional
    float mDelaySkillTIme = 0.1f;
    bool mIsIgnoreCounter = false;
    bool mIsActiveFrozen = false;
    std::optional<glm::vec3> mDamagePos;  // the blow's centre in the troop's frame; none: the troop's place
    float mDamageRange = 1.f;
    engine::physics::LayerMask mEnemyLayer = 0;

    void OnHit();
    void ActiveSkill();
    engine::Routine DoCastSkill();
    void OnSkillAnimStar();
    void OnSkillAnimDone();
    void CaculateDamage();
    void Healing();
    engine::Routine ResetCharATKTime(float time);
    // Two and a half times the troop's set-up attack: boosters and formation bonuses leave it alone.
    int SkillDamage() const;

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;
};
