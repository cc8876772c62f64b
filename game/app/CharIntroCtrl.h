#pragma once
// A soldier of the intro's story: it runs, idles, charges to its place and fights there, through
// its own animation state machine's triggers.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

class CharIntroCtrl : public engine::Behaviour {
public:
    enum AnimState { STATE_RUN = 0, STATE_IDLE = 1 };

    static constexpr float CHARGE_TIME = 2.5f;
    static constexpr float ATTACK_REPEAT = 1.0f;
    static constexpr float DEF_DELAY = 1.5f;

    glm::vec3 mTarget{0.f};  // local position the soldier charges to

    void SetAnimState(AnimState state);
    void Attack();
    void AttackLoop();
    void HumandArmyAssemble(glm::vec3 target, float duration);
    void HumandDef();

private:
    void Trigger(const char* name);
    void OnAssembled();
};
