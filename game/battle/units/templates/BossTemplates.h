#pragma once
// The boss models "Bosses/0" .. "Bosses/5": stats, agent, body, state machine with the attack hook,
// health bar and level label, and the part that delivers the boss's damage (a swung weapon, its own
// area hit, or an attack style). Settings come from content/Units/Bosses/<id>.json.
#include "engine/core/Engine.h"

#include <string>

namespace BossTemplates {

inline constexpr int BOSS_COUNT = 6;
std::string TemplatePath(int bossId);  // "Bosses/<id>"

// Throws ContentError naming the settings file and key for bad settings.
void RegisterAll(engine::Engine& engine);

}  // namespace BossTemplates
