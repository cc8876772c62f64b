/*
 * Relays the start and end of an attack state to the troop or boss behavior on the animator's own
 * entity; a troop's damage is timed separately, by StartAttack.
 */
#include "game/battle/units/CharacterAtkAnimCtrl.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterBehavior.h"

void CharacterAtkAnimCtrl::on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    engine::anim::Animator* a = engine::anim::Animator::of(machine);
    if (!a) return;
    if (auto* c = a->entity().get_component<CharacterBehavior>()) c->OnAtkAnimStart();
    if (auto* b = a->entity().get_component<BossBehavior>()) b->OnAtkAnimStart();
}

// A troop returns to idle and its walking speed here; while it stays in ATK, AutoAtk starts no
// further swing.
void CharacterAtkAnimCtrl::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    engine::anim::Animator* a = engine::anim::Animator::of(machine);
    if (!a) return;
    if (auto* c = a->entity().get_component<CharacterBehavior>()) c->OnAtkAnimationDone();
    if (auto* b = a->entity().get_component<BossBehavior>()) b->OnAtkAnimationDone();
}
