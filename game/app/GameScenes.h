#pragma once
// The game's scenes as the window and the headless runs open them: the campaign battle
// "GamePlaySence", and for headless runs that do not need the main map a plain stage picker as
// "MainGame". `play --stage N`, `sim` and replays all open a stage through PrepareStage and the
// battle scene's stage parameter, so a battle recorded in the window is built exactly as the
// headless run builds it.
#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

class GameScenes {
public:
    // The battle scene "GamePlaySence".
    static void AddBattle(engine::SceneCatalogue& scenes);
    // The battle scene with one of its moments brought about, for looking at it in the window
    // (`play --scene GamePlaySence.Pause --stage N`): the start button, the pause panel, the
    // defeat panel with the battle's figures, a portal's troop choice.
    static void AddBattlePreviews(engine::SceneCatalogue& scenes);
    // The plain stage picker as "MainGame", where a battle returns to in a run without the main map.
    static void AddStagePicker(engine::SceneCatalogue& scenes);

    // Readies a stage to be opened straight away, as the main map's stage button would: the
    // profile loaded as the main scene loads it and the battlefield manager made. Call it outside a
    // frame, then load "GamePlaySence" with GamePlaySceneBuilder::StageParams(stage).
    static void PrepareStage(engine::Engine& e);
};
