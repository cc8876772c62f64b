/*
 * Passes the start and end of an animation state on to the CharSkillCtrl found on the animator's
 * own entity.
 */
#include "game/battle/units/CharacterSkillCastDone.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/CharSkillCtrl.h"

namespace {
// Null when the machine has no animator or its entity carries no CharSkillCtrl; both hooks then do
// nothing.
CharSkillCtrl* SkillOf(engine::anim::StateMachine& machine) {
    engine::anim::Animator* a = engine::anim::Animator::of(machine);
    return a ? a->entity().get_component<CharSkillCtrl>() : nullptr;
}
}  // namespace

void CharacterSkillCastDone::on_state_enter(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    // DoCastSkill is handed to start_routine, so the skill component runs it, not this hook.
    if (CharSkillCtrl* s = SkillOf(machine)) s->start_routine(s->DoCastSkill());
}

void CharacterSkillCastDone::on_state_exit(engine::anim::StateMachine& machine, const engine::anim::StateDef&) {
    if (CharSkillCtrl* s = SkillOf(machine)) s->OnSkillAnimDone();
}
