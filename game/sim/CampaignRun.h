#pragma once
// The campaign as a new player meets it, played headless from the very first start: the intro
// (its skip button pressed), the main map, the stage's node on the strip, the stage popup's fight
// button, the battle played by the AutoPlayer through the claim, and the main map again; then a
// second start of the program on the same data folder. Every tap goes through the engine's pointer
// input onto the real buttons, so a covered, hidden or locked button stops the run just as it
// would stop a player. What the main map showed at each arrival is kept for the caller to judge.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneCatalogue.h"

struct CampaignRunOptions {
    std::filesystem::path dataDir;  // the player's folder; a fresh (empty) one for a first start
    int stage = 1;                  // the stage node tapped on the map (it must be open)
    std::uint64_t seed = 1;
    int width = 540, height = 960;  // the canvas in pixels (the window's default)
    double maxBattleSeconds = 1800.0;
    // The scenes a start offers; empty: the game's own (the intro, the loading screen, the main
    // map, the battle), the same set `play` opens.
    std::function<void(engine::SceneCatalogue&)> addScenes;
};

// The main map's stage strip as it stood at one arrival.
struct CampaignMapState {
    bool shown = false;            // the main page was up with its strip built
    int wonStars = 0;              // lit star slots on the played stage's node
    bool wonTint = false;          // the played stage's node wears the won tint and stays clickable
    bool nextOpen = false;         // the stage after it: clickable, in the next-stage tint
    bool afterNextLocked = false;  // and the one after that still locked
    int playOpens = 0;             // the stage the PLAY button's popup showed (0: not tried or no popup)

    nlohmann::ordered_json ToJson() const;
};

struct CampaignRunResult {
    std::string firstStartScene;   // the scene the first start opened in
    std::string secondStartScene;  // and the second
    bool battleEntered = false;    // the battle scene came up with the tapped stage
    bool victory = false;
    int savedStars = 0;              // the stars the profile holds for the stage afterwards
    CampaignMapState afterBattle;    // the main map when the battle's claim brought the player back
    CampaignMapState afterRestart;   // the main map after the second start
    std::int64_t frames = 0;         // frames stepped over both starts
    std::string failure;             // the first step that did not happen; empty when all did
    std::vector<std::string> steps;  // what happened, one line a step

    bool Ok() const { return failure.empty(); }
    nlohmann::ordered_json ToJson() const;
};

class CampaignRun {
public:
    // Both starts, each with a new engine and the process's singletons as a new process has them.
    static CampaignRunResult Run(const CampaignRunOptions& options);
    // The game's scenes as `play` offers them, starting where a start of the program starts.
    static void AddGameScenes(engine::SceneCatalogue& scenes);
};
