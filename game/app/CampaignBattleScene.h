#pragma once
// The campaign battle scene "GamePlaySence" as the game assembles it: the battle floor's world, HUD
// and controllers, the menus' slide handed to the victory screen, and the scene-wide managers
// above the battle (the message popup, the advertisements).
#include "engine/core/Engine.h"

class GamePlay;

class CampaignBattleScene {
public:
    // The scene's builder; the stage comes with the load (GamePlaySceneBuilder::StageParams).
    static GamePlay* Build(engine::Engine& e);
    // Registers the scene with the engine's scene manager.
    static void Register(engine::Engine& e);
};
