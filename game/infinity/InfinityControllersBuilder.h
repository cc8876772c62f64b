#pragma once
// The Infinity scene's controllers: both commanders (with the troop counts of the HUD), the
// player's roster "PlayerTroopMng" and the mode's controller "InfinitiGameMng" under
// "GamePlayObjs", with what every button of the HUD does.
#include "engine/core/Engine.h"
#include "game/infinity/InfinityHudBuilder.h"
#include "game/infinity/InfinitySceneBuilder.h"
#include "game/infinity/InfinityWorldBuilder.h"

class InfinityGameMng;

class InfinityControllersBuilder {
public:
    // Inside the scene's build scope, after the world and the HUD.
    static InfinityGameMng* Build(engine::Engine& engine, const InfinitySceneSetup& setup, const InfinityWorld& world,
                                  const InfinityHud& hud);
};
