#pragma once
// State hook: holds a boolean at a value while its state plays, and clears the combo and roll
// triggers so a finished combo does not fire again.
#include "engine/anim/StateMachine.h"

#include <string>

class BoolOperator1 : public engine::anim::StateHook {
public:
    BoolOperator1() = default;
    BoolOperator1(std::string name, bool value) : boolName(std::move(name)), status(value) {}
    std::string boolName;
    bool status = false;
    void on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef& state, float dt) override;
};
