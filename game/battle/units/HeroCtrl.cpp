/*
 * Turns attack and defend calls into animator triggers, ignored while no animator is held.
 */
#include "game/battle/units/HeroCtrl.h"

void HeroCtrl::on_start() { mAnimator = entity().get_component<engine::anim::Animator>(); }

void HeroCtrl::ATK() {
    if (mAnimator) mAnimator->set_trigger("atk");
}

void HeroCtrl::DEF() {
    if (mAnimator) mAnimator->set_trigger("def");
}
