#pragma once
// The campaign battle scene "GamePlaySence", built from its layout data in three parts the app
// assembles (game/app/CampaignBattleScene): the world (GamePlayWorldBuilder), the portrait HUD
// (GamePlayHudBuilder) and the controllers (GamePlayControllersBuilder). This is what comes before
// them: the tables and templates the battle needs, the battlefield manager with the stage to play,
// and the navigation mesh of the stage's field.
#include "engine/core/Engine.h"
#include "game/battle/GamePlaySceneLayout.h"

#include <string>

class BattlefieldMng;

struct GamePlaySceneOptions {
    std::string layout{GamePlaySceneLayout::RESOURCE};
    bool build_nav_mesh = true;
};

// What the three parts build from.
struct GamePlaySceneSetup {
    GamePlaySceneLayout layout;
    BattlefieldMng* battlefield = nullptr;  // the persistent manager, holding the stage to play
    int stage = 1;
    int obstacleSet = -1;  // the obstacle set the stage shows, -1 for none
};

class GamePlaySceneBuilder {
public:
    static constexpr const char* SCENE = "GamePlaySence";
    // The scene's load parameter: the campaign stage to play. A load without it plays the stage the
    // battlefield manager already holds (stage 1 for a new one).
    static constexpr const char* STAGE_PARAM = "stage";
    // The parameters that open `stage`: scenes().load(SCENE, StageParams(stage)).
    static engine::SceneParams StageParams(int stage) { return {{STAGE_PARAM, stage}}; }

    // Before the scene's objects, outside their build scope: the troop, formation and stage tables,
    // the unit and booster templates, the battlefield manager (made when the process has none)
    // given the stage of the load's parameters, and the navigation mesh with the stage's obstacles.
    // Throws std::invalid_argument for a stage parameter below 1.
    static GamePlaySceneSetup Prepare(engine::Engine& engine, const GamePlaySceneOptions& options = {});
    // The booster button templates "Boosters/<type>_<level>" of the layout.
    static void RegisterBoosterTemplates(engine::Engine& engine, const GamePlaySceneLayout& layout);
    // The obstacle set a stage shows: stages after 20, set (id mod 10) when the layout has it.
    static int ObstacleSetFor(int stage, const GamePlaySceneLayout& layout);
};
