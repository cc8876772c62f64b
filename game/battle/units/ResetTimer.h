#pragma once
// State hook: counts the time spent in its state into a float parameter, back to 0 when it is left.
#include "engine/anim/StateMachine.h"

#include <string>

class ResetTimer : public engine::anim::StateHook {
public:
    ResetTimer() = default;
    explicit ResetTimer(std::string name) : timerName(std::move(name)) {}
    std::string timerName;
    void on_state_update(engine::anim::StateMachine& machine, const engine::anim::StateDef& state, float dt) override;
    void on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
    float Time() const { return time; }

private:
    float time = 0.f;
};
