/*
 * Drives one story soldier by chaining animation triggers with tweens and delayed calls. Attack
 * runs to mTarget and then strikes every second, while HumandArmyAssemble runs to a given point,
 * strikes once and raises "Def" 1.5 s later.
 */
#include "game/app/CharIntroCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"

void CharIntroCtrl::Trigger(const char* name) {
    // Without an Animator the trigger is dropped, but movement and timing go on.
    if (auto* anim = entity().get_component<engine::anim::Animator>()) anim->set_trigger(name);
}

void CharIntroCtrl::SetAnimState(AnimState state) { Trigger(state == STATE_RUN ? "Run" : "Idle"); }

void CharIntroCtrl::Attack() {
    Trigger("Run");
    engine::tween::move_local(transform(), mTarget, CHARGE_TIME).on_complete([this] { AttackLoop(); });
}

// Repeats until the soldier goes with its scene; its pending call goes with it.
void CharIntroCtrl::AttackLoop() {
    Trigger("Atk1");
    call_after(&CharIntroCtrl::AttackLoop, ATTACK_REPEAT);
}

void CharIntroCtrl::HumandArmyAssemble(glm::vec3 target, float duration) {
    Trigger("Run");
    engine::tween::move(transform(), target, duration).on_complete([this] { OnAssembled(); });
}

void CharIntroCtrl::OnAssembled() {
    Trigger("Atk1");
    call_after(&CharIntroCtrl::HumandDef, DEF_DELAY);
}

void CharIntroCtrl::HumandDef() { Trigger("Def"); }
