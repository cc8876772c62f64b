/*
 * Tells the CharactorBehavior on the animator's entity that its animation is over once the state
 * is left; entering the state does nothing.
 */
#include "game/battle/units/CharactorTakeDameAnimCtrl.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/CharactorBehavior.h"

void CharactorTakeDameAnimCtrl::on_state_enter(engine::anim::StateMachine&, const engine::anim::StateDef&) {}

void CharactorTakeDameAnimCtrl::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    if (auto* a = engine::anim::Animator::of(machine))
        if (auto* c = a->entity().get_component<CharactorBehavior>()) c->OnAtkAnimationDone();
}
