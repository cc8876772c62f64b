#pragma once
// The spawner templates "Towers/EnemySpawner" and "Towers/PlayerTroopSpawner": a spawner with its
// tower on one root (the only object of the template carrying the side tag), the building with its
// state machine, the shell's muzzle and impact effects, the bars and the portal's troop-choice
// panel and lock sign. Settings come from content/Units/Towers/<name>.json.
#include "engine/core/Engine.h"

namespace TowerTemplates {

inline constexpr const char* ENEMY_SPAWNER = "Towers/EnemySpawner";
inline constexpr const char* PLAYER_SPAWNER = "Towers/PlayerTroopSpawner";

// Registers both templates. Throws ContentError naming the settings file and key for bad settings.
void RegisterAll(engine::Engine& engine);

}  // namespace TowerTemplates
