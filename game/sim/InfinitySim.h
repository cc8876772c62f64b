#pragma once
// An Infinity run played headless, as fast as the machine allows: the scene "InfinitiGameScene"
// built exactly as the window builds it, the player's part taken by the InfinityAutoPlayer, level
// after level until it has won the levels asked for or loses, with the profile in the data folder
// saved as the game saves it. Every event goes to a trace, one JSON object a line.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct InfinitySimOptions {
    int levels = 10;  // stop after winning this many levels
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // the player's save folder for this run
    int baseTroop = 0;              // the base troop the auto-player picks
    int width = 540, height = 960;
    double maxLevelSeconds = 900.0;  // a level that has not ended by then stops the run
};

struct InfinityLevelResult {
    int level = 0;
    bool victory = false;
    double seconds = 0.0;  // game seconds from the battle button to the level's end
    int coins = 0;
    int gems = 0;
    int enemies = 0;
    int playerTroops = 0;  // at the level's end
};

struct InfinitySimResult {
    int levelsWon = 0;
    int bestLevel = 0;  // the profile's best Infinity level after the run
    int gems = 0;       // Infinity gems gained
    int coins = 0;      // coins gained
    int cash = 0;       // cash gained (chests) or spent (re-rolls)
    bool defeated = false;
    bool stalled = false;  // a level did not end in time
    double gameTime = 0.0;
    double wallTime = 0.0;
    std::int64_t frames = 0;
    std::vector<InfinityLevelResult> levels;
    std::vector<std::string> trace;

    nlohmann::ordered_json ToJson() const;
    std::string Summary() const;
};

class InfinitySim {
public:
    // `dataDir` must exist.
    static InfinitySimResult Run(const InfinitySimOptions& options);
};
