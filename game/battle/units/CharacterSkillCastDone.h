#pragma once
// Hook on the skill state: entering it times the cast, leaving it ends the skill.
#include "engine/anim/StateMachine.h"

class CharacterSkillCastDone : public engine::anim::StateHook {
public:
    void on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
    void on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef& state) override;
};
