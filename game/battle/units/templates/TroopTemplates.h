#pragma once
// The troop models: one template per troop type of the troop table, registered under the troop's
// mGameObjPrefab path. Each builder makes the root (behaviour, side tag on the root only, agent,
// body collider, state machine, audio, floating text), the health bar and level label on a
// world-space canvas that turns toward the camera, the shield and speed icons, and the parts the
// troop's model settings ask for (attack style, combo skill, the golem's blow point, breath
// volume). The settings are read from content/Units/Troops/<id>.json.
#include "engine/core/Engine.h"
#include "game/battle/units/CharacterType.h"

#include <string>
#include <vector>

namespace TroopTemplates {

// Registers every troop of the loaded troop table (ArmyConfig) whose model is not registered yet.
// Throws ContentError naming "Units/Troops/<id>.json" and the key for a bad settings file.
void RegisterAll(engine::Engine& engine);

// Moves a troop made from its template to a side: root tag and layer, the behaviour's side and
// enemy layers, and the side fields of its weapon, attack style and skill.
void SetSide(engine::Entity& troop, CharacterType side);

// The side a troop type's model belongs to: the human troops (ids below 100) are the player's.
CharacterType ModelSide(int troopId);

}  // namespace TroopTemplates
