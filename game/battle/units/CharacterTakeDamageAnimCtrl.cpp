/*
 * Reports the end of an animation state to the troop on the animator's entity, through the same
 * OnAtkAnimationDone call that closes an attack.
 */
#include "game/battle/units/CharacterTakeDamageAnimCtrl.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/CharacterBehavior.h"

void CharacterTakeDamageAnimCtrl::on_state_enter(engine::anim::StateMachine&, const engine::anim::StateDef&) {}

void CharacterTakeDamageAnimCtrl::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    if (auto* a = engine::anim::Animator::of(machine))
        if (auto* c = a->entity().get_component<CharacterBehavior>()) c->OnAtkAnimationDone();
}
