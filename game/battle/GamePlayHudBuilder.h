#pragma once
// The battle scene's portrait HUD on the canvas "MainUI" (1080 canvas units wide): the top bar with
// the stage and both troop counts, the order bar with the formation buttons, the formation bonus
// panel, the skill buttons with their cooldowns, the booster menu and the start button, the pause
// button, the mage skills' aiming marker, the victory screen, the pause, defeat and new-skill
// popups, and the loading screen. The controllers part binds what the buttons do.
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/GamePlaySceneBuilder.h"

struct GamePlayHud {
    engine::Entity* mainUI = nullptr;
    engine::Entity* gameplayUI = nullptr;  // the fight's panels, hidden until the start
    engine::Entity *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    engine::Entity *levelTxt = nullptr, *playerCount = nullptr, *enemyCount = nullptr, *fps = nullptr;
    engine::Entity* orderBar = nullptr;  // child 0 the attack order, child i >= 1 formation i - 1
    engine::Entity* defendMenu = nullptr;
    engine::Entity* bonus[5] = {};  // HP, ATK, DEF, SPD, RANGE
    engine::Entity *spawnSpd = nullptr, *atkSpd = nullptr;
    engine::Entity *knight1 = nullptr, *knight2 = nullptr, *mage1 = nullptr, *mage2 = nullptr;
    engine::Entity *battleBtn = nullptr, *boosterMenu = nullptr, *boostRow = nullptr, *refreshBtn = nullptr, *playBtn = nullptr;
    engine::Entity* boosterIcon = nullptr;
    engine::Entity *pauseBtn = nullptr, *skillTarget = nullptr;
    BattleResultCtrl* result = nullptr;
    engine::Entity *resumeBtn = nullptr, *restartBtn = nullptr, *homeBtn = nullptr, *retryBtn = nullptr, *defeatHomeBtn = nullptr;
    engine::ui::Text *defeatLost = nullptr, *defeatKilled = nullptr, *defeatTime = nullptr;  // the defeat's figures
    engine::Entity *loading = nullptr, *loadingSlider = nullptr, *loadingText = nullptr;
};

class GamePlayHudBuilder {
public:
    static constexpr const char* PLAYER_COUNT_CAPTION = "YOUR TROOPS";
    static constexpr const char* ENEMY_COUNT_CAPTION = "ENEMY TROOPS";
    static constexpr const char* NEW_SKILL_TEXT = "Attack speed skill unlocked!\n+50% attack speed for 5 s";
    static constexpr const char* DEFEAT_ADVICE_HEADING = "Make your army stronger:";
    static constexpr const char* DEFEAT_ADVICE_LINES[2] = {"Upgrade your troops and", "formations on the main map."};
    static constexpr float TOP_BAR_HEIGHT = 150.f;
    // The pause button and the chosen booster, under the top bar.
    static constexpr float CORNER_Y = -TOP_BAR_HEIGHT - 65.f;
    // The booster cards' row in the booster menu (the tutorial's stand-in for the first card sits on it).
    static constexpr float BOOST_ROW_Y = 10.f;

    // Inside the scene's build scope. `resultSlide` brings the victory screen in.
    static GamePlayHud Build(engine::Engine& engine, const GamePlaySceneSetup& setup, const ScreenSlide& resultSlide);
};
