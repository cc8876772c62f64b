/*
 * Sets one boolean and clears two triggers on every update of its state.
 */
#include "game/battle/units/BoolOperator1.h"

void BoolOperator1::on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef&, float) {
    machine.set_bool(boolName, status);
    machine.reset_trigger("combo");
    machine.reset_trigger("roll");
}
