#pragma once
// The commander figure: plays its attack and defend animations on request.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

class HeroCtrl : public engine::Behaviour {
public:
    void ATK();
    void DEF();

protected:
    void on_start() override;

private:
    engine::Ref<engine::anim::Animator> mAnimator;
};
