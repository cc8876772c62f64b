#pragma once
// Moves a weapon volume between its resting place and its striking place while its AtkComponent is
// switched on: the simulation's stand-in for a model's swing, so the blade (or a breath cone) leaves
// the body it rests against and arrives at the enemy as a fresh touch.
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

class AtkComponent;

class WeaponSwing : public engine::Behaviour {
public:
    glm::vec3 mRestPos{0.f};    // local, while switched off
    glm::vec3 mStrikePos{0.f};  // local, while switched on
    float mSwingTime = 0.15f;   // seconds from one end to the other

protected:
    void on_start() override;
    void tick() override;

private:
    AtkComponent* mAtk = nullptr;
};
