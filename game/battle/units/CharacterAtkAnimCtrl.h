#pragma once
// Hook on the attack states of troop and boss state machines: entering the state starts the
// owner's attack, leaving it ends it.
#include "engine/anim/StateMachine.h"

class CharacterAtkAnimCtrl : public engine::anim::StateHook {
public:
    void on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
    void on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
};
