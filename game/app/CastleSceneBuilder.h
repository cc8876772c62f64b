#pragma once
// Assembles the castle-defence scene "CastleDefence": the field (ground, the two castles, the
// obstacle sets, the enemy's spawn points, where the player's troops leave), its canvas
// (CastlePanels) and the mode's controller on the object "GamePlay", linked to all of them. The
// scene is opened from the main map and goes back to it.
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

class CastleDefenceMng;

class CastleSceneBuilder {
public:
    static constexpr const char* SCENE = "CastleDefence";
    // The same scene at chosen moments, for looking at them.
    static constexpr const char* WIN_PREVIEW = "CastleDefence.Win";
    static constexpr const char* FAIL_PREVIEW = "CastleDefence.Fail";
    static constexpr const char* ENERGY_PREVIEW = "CastleDefence.Energy";
    // The main map's scene, where the mode's "main map" button goes.
    static constexpr const char* MAIN_SCENE = "MainGame";

    static void Add(engine::SceneCatalogue& scenes);
    // Builds the scene into the running engine; its controller is returned.
    static CastleDefenceMng* Build(engine::Engine& engine);
};
