/*
 * Brackets an attack animation for whichever unit owns the animator: entering the state calls
 * OnAtkAnimStart, leaving it OnAtkAnimationDone.
 */
#include "game/battle/units/CharactorAtkAnimCtrl.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharactorBehavior.h"

void CharactorAtkAnimCtrl::on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    engine::anim::Animator* a = engine::anim::Animator::of(machine);
    if (!a) return;
    // Troop and boss are looked up separately, so one hook serves both kinds of model; a component
    // the entity lacks is skipped.
    if (auto* c = a->entity().get_component<CharactorBehavior>()) c->OnAtkAnimStart();
    if (auto* b = a->entity().get_component<BossBehavior>()) b->OnAtkAnimStart();
}

void CharactorAtkAnimCtrl::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    engine::anim::Animator* a = engine::anim::Animator::of(machine);
    if (!a) return;
    if (auto* c = a->entity().get_component<CharactorBehavior>()) c->OnAtkAnimationDone();
    if (auto* b = a->entity().get_component<BossBehavior>()) b->OnAtkAnimationDone();
}
