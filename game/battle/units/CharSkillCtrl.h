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
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <memory>

#include "game/battle/units/CharactorType.h"

class CharSkillCtrl : public engine::Behaviour {
public:
    CharactorType mType = CELL;
    int mSkillDame = 1;
    engine::Ref<engine::anim::Animator> mAnimator;
    int mNumOfHitToCastSkill = 5;
    int mHitCounter = 0;
    engine::Ref<engine::ui::Slider> mPowerSlider;
    engine::Ref<engine::ParticleEffect> mSkillVFX;  // optional
    float mDelayTimeToDame = 0.2f;
    std::shared_ptr<const engine::AudioClip> mSkillAudio;  // optional
    float mDelaySkillTIme = 0.1f;
    bool mIsIgnoreCounter = false;
    bool mIsActiveFrozen = false;
    engine::Ref<engine::Entity> mDamePos;
    float mDameRange = 1.f;
    engine::physics::LayerMask mEnemyLayer = 0;

    void OnHit();
    void ActiveSkill();
    engine::Routine DoCastSkill();
    void OnSkillAnimStar();
    void OnSkillAnimDone();
    void CaculateDame();
    void Healing();
    engine::Routine ResetCharATKTime(float time);
    void SetSkillDame(int d) { mSkillDame = d; }

protected:
    void on_create() override;
    void on_start() override;
};
