#pragma once
// Marks a flying shot (arrow, fire ball, shell) so the renderer knows what to draw. It decides
// nothing: the shot's flight is a tween in the simulation and its damage comes from its shooter.
#include "engine/core/Behaviour.h"

#include <string>

class Projectile : public engine::Behaviour {
public:
    std::string mKind = "Arrow";  // "Arrow", "FireBall" or "Shell"
};
