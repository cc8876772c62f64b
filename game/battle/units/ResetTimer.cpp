/*
 * Sums the update steps of its state and mirrors the total into the parameter timerName.
 */
#include "game/battle/units/ResetTimer.h"

void ResetTimer::on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef&, float dt) {
    time += dt;
    machine.set_float(timerName, time);
}

void ResetTimer::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    // The sum is cleared too, or the next update would write the old total back.
    time = 0.f;
    machine.set_float(timerName, 0.f);
}
