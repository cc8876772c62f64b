/*
 * Writes the negated status on entry and again every update, overriding changes made elsewhere in
 * between.
 */
#include "game/battle/units/BoolOperator2.h"

void BoolOperator2::on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    machine.set_bool(boolName, !status);
}

void BoolOperator2::on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef&, float) {
    machine.set_bool(boolName, !status);
}
