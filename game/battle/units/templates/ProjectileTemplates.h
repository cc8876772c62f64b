#pragma once
// The flying shots (arrows, fire balls, shells and their kin) and the impact effects the attack
// styles make, as listed in content/Units/Projectiles/Projectiles.json.
#include "engine/core/Engine.h"

namespace ProjectileTemplates {

// Registers every shot and effect of the list. Throws ContentError naming the file and key.
void RegisterAll(engine::Engine& engine);

}  // namespace ProjectileTemplates
