#pragma once
// The Infinity scene "InfinitiGameScene" as the game assembles it: the Infinity floor's world, HUD
// and controllers, the currency counters with the Infinity counter and the collect icons (menus)
// handed to the chest and victory menus, and the scene-wide managers above the mode (the message
// popup, the advertisements, the sound players). Also the same scene with one of its panels open,
// for looking at them.
#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

class InfinityGameMng;

class InfinityBattleScene {
public:
    static constexpr const char* SCENE = "InfinitiGameScene";
    static constexpr const char* ROLL_PREVIEW = "InfinitiGameScene.Roll";
    static constexpr const char* REINFORCEMENT_PREVIEW = "InfinitiGameScene.Reinforcement";
    static constexpr const char* CHEST_PREVIEW = "InfinitiGameScene.Chest";
    static constexpr const char* CHEST_FIELD_PREVIEW = "InfinitiGameScene.ChestOnField";
    static constexpr const char* VICTORY_PREVIEW = "InfinitiGameScene.Victory";
    static constexpr const char* FAIL_PREVIEW = "InfinitiGameScene.Fail";

    static InfinityGameMng* Build(engine::Engine& e);
    // Registers the scene with the engine's scene manager.
    static void Register(engine::Engine& e);
    // The scene and its previews.
    static void Add(engine::SceneCatalogue& scenes);
    // Readies the mode to be opened straight away, as the main map's button would: the profile
    // loaded as the main scene loads it. Call it outside a frame, then load SCENE.
    static void Prepare(engine::Engine& e);
};
