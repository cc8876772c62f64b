#pragma once
// One campaign stage played headless, as fast as the machine allows: the battle scene built
// exactly as the window builds it, the player's part taken by the AutoPlayer (or by a recorded
// session's input), through the result popup and the claim, so the profile in the data folder is
// saved just as the game saves it. Every battle event goes to a trace, one JSON object a line.
#include "game/sim/ReplayFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct BattleSimOptions {
    int stage = 1;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;       // the player's save folder for this run
    bool watchAds = false;               // the auto-player watches the double-reward video to its end
    int width = 540, height = 960;       // the canvas in pixels (the window's default)
    const ReplayFile* replay = nullptr;  // play this session's input instead of the auto-player
    bool record = false;                 // keep the auto-player's session as a replay
    double maxGameSeconds = 1800.0;      // a battle that has not ended by then is given up
};

struct BattleSimResult {
    bool ended = false;     // the stage reached its end (victory or defeat)
    bool finished = false;  // and the session went home through the claim or the home button
    bool victory = false;
    int stars = 0;
    double gameTime = 0.0;  // game seconds from the start button to the end of the stage
    int troopsLost = 0;
    int enemiesKilled = 0;
    std::map<std::string, int> rewards;  // what the profile gained, by item name
    double wallTime = 0.0;
    std::int64_t frames = 0;
    std::vector<std::string> trace;  // one JSON object a line, without the line break
    std::optional<ReplayFile> recording;

    nlohmann::ordered_json ToJson() const;
    std::string Summary() const;
};

class BattleSim {
public:
    // `dataDir` must exist; a replay wants it empty (the recorded save files are written there).
    static BattleSimResult Run(const BattleSimOptions& options);
    static std::string ItemName(int itemId);
};
