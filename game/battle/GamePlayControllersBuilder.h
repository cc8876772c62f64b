#pragma once
// The battle scene's controllers: both commanders (with the troop counts of the HUD) and the enemy
// AI, the first battle's tutorial, the booster menu's controller "BoosterSystem" and the battle
// controller "GamePlay" with what every button of the HUD does.
#include "engine/core/Engine.h"
#include "game/battle/GamePlayHudBuilder.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/battle/GamePlayWorldBuilder.h"

class GamePlay;

class GamePlayControllersBuilder {
public:
    // Inside the scene's build scope, after the world and the HUD.
    static GamePlay* Build(engine::Engine& engine, const GamePlaySceneSetup& setup, const GamePlayWorld& world, const GamePlayHud& hud);
};
