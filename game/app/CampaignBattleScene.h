#pragma once
// The campaign battle scene "GamePlaySence" as the game assembles it: the battle floor's scene, the
// menus' slide handed to its victory screen, and the scene-wide managers above the battle.
#include "engine/core/Engine.h"

class CampaignBattleScene {
public:
    static void Build(engine::Engine& e);
    // Registers the scene with the engine's scene manager.
    static void Register(engine::Engine& e);
};
