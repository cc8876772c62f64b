#pragma once
// State hook: holds a boolean at the opposite of `status` from the moment its state is entered.
#include "engine/anim/StateMachine.h"

#include <string>

class BoolOperator2 : public engine::anim::StateHook {
public:
    BoolOperator2() = default;
    BoolOperator2(std::string name, bool value) : boolName(std::move(name)), status(value) {}
    std::string boolName;
    bool status = false;
    void on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
    void on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef& state, float dt) override;
};
