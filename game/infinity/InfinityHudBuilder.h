#pragma once
// The Infinity scene's portrait HUD on the canvas "MainUI" (1080 canvas units wide): the top bar
// with the level and both troop counts, the place under it for the currency counters, the pause
// button; between levels the level's title and enemy count, the base troop choice, the roll panel,
// the battle button and the reinforcement offer; during a level the order bar with the formation
// locks, the formation bonus panel and the speed slider; the chest, victory, defeat and pause
// menus, the first Infinity battle's tutorial and the loading screen. The controllers part binds
// what the buttons do.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "game/infinity/InfinitySceneBuilder.h"

class InfinityBattleChestMenu;
class InfinityVictoryMenu;
class TutMng;

struct InfinityHud {
    engine::Entity* mainUI = nullptr;
    engine::Entity* gameplayUI = nullptr;  // the fight's panels, hidden between levels
    engine::Entity *top = nullptr, *levelTxt = nullptr, *playerCount = nullptr, *enemyCount = nullptr, *fps = nullptr;
    engine::Entity* counters = nullptr;  // the place of the currency counters (filled by the app)
    engine::Entity* pauseBtn = nullptr;
    engine::Entity* orderBar = nullptr;      // child 0 the attack order, child i >= 1 formation i - 1
    std::array<engine::Entity*, 5> bonus{};  // HP, ATK, DEF, SPD, RANGE
    engine::Entity* speedSlider = nullptr;
    // Between levels.
    engine::Entity* battleTitle = nullptr;  // "Battle: N"
    engine::Entity* enemyTroops = nullptr;  // "Enemy Troops: N"
    engine::Entity* baseTroopPanel = nullptr;
    engine::Entity* baseTroopTitle = nullptr;
    std::vector<engine::Entity*> baseTroopBtns;  // button i chooses base troop i
    engine::Entity* rollPanel = nullptr;
    engine::Entity *rollPortrait = nullptr, *rollLevel = nullptr, *rollCount = nullptr, *rollBtn = nullptr;
    engine::Entity* battleBtn = nullptr;
    engine::Entity *reinforcePanel = nullptr, *reinforcePortrait = nullptr, *reinforceLevel = nullptr, *reinforceCount = nullptr,
                   *reinforceBtn = nullptr;
    // Menus.
    InfinityVictoryMenu* victory = nullptr;
    engine::Entity *nextLevelBtn = nullptr, *victoryHomeBtn = nullptr, *claimBtn = nullptr, *claimx3Btn = nullptr;
    engine::Entity* failMenu = nullptr;
    engine::Entity *highestTxt = nullptr, *currentTxt = nullptr, *restartBtn = nullptr, *failHomeBtn = nullptr;
    InfinityBattleChestMenu* chest = nullptr;
    engine::Entity *openChestBtn = nullptr, *skipChestBtn = nullptr, *claimChestBtn = nullptr;
    engine::Entity* pauseMenu = nullptr;
    engine::Entity *resumeBtn = nullptr, *pauseHomeBtn = nullptr;
    TutMng* tutorial = nullptr;
    engine::Entity *loading = nullptr, *loadingSlider = nullptr;
};

class InfinityHudBuilder {
public:
    // Inside the scene's build scope.
    static InfinityHud Build(engine::Engine& engine, const InfinitySceneSetup& setup);
};
