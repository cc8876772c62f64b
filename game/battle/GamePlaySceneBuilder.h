#pragma once
// Assembles the campaign battle scene "GamePlaySence" from its layout data: the battlefield (ground
// with its navigation mesh, lanes, obstacle sets), the spawner places, both commanders with their
// formations and the enemy AI, the battle controller, the booster menu, the skill effects and the
// portrait HUD with its popups. The persistent managers the battle talks to are made when the
// process has none yet (a stage started straight from the command line, a test).
#include "engine/core/Engine.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/GamePlaySceneLayout.h"

#include <string>

class GamePlay;

struct GamePlaySceneOptions {
    std::string layout{GamePlaySceneLayout::RESOURCE};
    bool build_nav_mesh = true;
    bool ensure_persistent = true;  // BattlefieldMng, PopupMng, "OveltaAds" when missing
    ScreenSlide result_slide;       // the victory screen's opening slide (the menus' one)
};

class GamePlaySceneBuilder {
public:
    static constexpr const char* SCENE = "GamePlaySence";
    // The scene's load parameter: the campaign stage to play. A load without it plays the stage the
    // battlefield manager already holds (stage 1 for a new one).
    static constexpr const char* STAGE_PARAM = "stage";
    // The parameters that open `stage`: scenes().load(SCENE, StageParams(stage)).
    static engine::SceneParams StageParams(int stage) { return {{STAGE_PARAM, stage}}; }

    // Registers the scene with the engine's scene manager (built with the default options).
    static void Register(engine::Engine& engine);
    // Builds the scene's objects into the running engine; the battle controller is returned.
    static GamePlay* Build(engine::Engine& engine, const GamePlaySceneOptions& options = {});
    // The booster button templates "Boosters/<type>_<level>" of the layout.
    static void RegisterBoosterTemplates(engine::Engine& engine, const GamePlaySceneLayout& layout);
};
