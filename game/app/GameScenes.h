#pragma once
// The game's scenes as the window and the headless runs open them: the campaign battle
// "GamePlaySence" and the main scene "MainGame" (the stage picker until the main map arrives).
// `play --stage N`, `sim` and replays all open a stage through PrepareStage and the battle scene's
// stage parameter, so a battle recorded in the window is built exactly as the headless run builds it.
#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

#include <cstdint>
#include <functional>

class GameScenes {
public:
    // "GamePlaySence" and the stage picker as "MainGame"; add the main map after it to replace the picker.
    static void Add(engine::SceneCatalogue& scenes);

    // Readies a stage to be opened straight away, as the main map's stage button would: the
    // profile loaded as the main scene loads it and the battlefield manager made. Call it outside a
    // frame, then load "GamePlaySence" with GamePlaySceneBuilder::StageParams(stage).
    static void PrepareStage(engine::Engine& e);
    // Battle scenes built from now on get the AutoPlayer (scripted screenshots and demos).
    // `onEvent` hears the player's input (a recording of an auto-played window session).
    static void SetAutoPlay(bool on, bool watchAds = false,
                            std::function<void(std::int64_t frame, const engine::PointerEvent&)> onEvent = {});

    // The battle scene's builder.
    static void BuildBattle(engine::Engine& e);
};
