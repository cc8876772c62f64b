#pragma once
#include "engine/anim/StateMachine.h"

// Hook on the take-damage state: leaving it ends the stagger like a finished attack, so the troop
// gets its speed back and the knock-back charges its combo bar.
class CharacterTakeDamageAnimCtrl : public engine::anim::StateHook {
public:
    void on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
    void on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
};
