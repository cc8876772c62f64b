#pragma once
// The campaign played end to end by the built-in player from a fresh profile: each stage through
// BattleSim (so the profile is saved exactly as the game saves it), a lost stage retried, and
// between stages the rewards spent as a thrifty player would, through the profile's own
// operations. The outcome per stage is the balance report's row.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct CampaignOptions {
    int firstStage = 1;
    int lastStage = 150;
    int tries = 5;                  // attempts per stage before the run stops there
    std::uint64_t seed = 1;         // try t of stage s plays seed + 1000 * s + t
    std::filesystem::path dataDir;  // the player's save folder; a fresh one starts a fresh profile
    // A stage lost on every try ends the run (the next one is locked in the game). Without it the
    // run plays on with the same profile, to show how far past the wall the curve goes.
    bool stopOnFailure = true;
    std::filesystem::path savesDir;                      // when set, the save folder before each stage is copied to savesDir/<stage>
    std::function<void(const std::string&)> onProgress;  // one line per stage
};

// "Power" of a side: the sum over its spawners of hp × atk × attack speed of the troop it makes
// at that troop's level, divided by the seconds between spawns (damage-times-toughness produced
// per second). The player's portals open at this stage make the troop saved for each portal.
struct CampaignStageRow {
    int stage = 0;
    int tries = 0;  // attempts played (the last is the win unless won is false)
    bool won = false;
    bool firstTryLoss = false;
    int stars = 0;
    double gameTime = 0.0;  // of the last attempt
    double playerPower = 0.0;
    double enemyPower = 0.0;
    bool boss = false;
    int coins = 0;  // held after the stage's spending
    int cash = 0;
    int mainTroop = -1;  // the troop the player fields after the stage's spending, and its level
    int mainLevel = 0;
};

struct CampaignReport {
    std::vector<CampaignStageRow> rows;
    std::string Csv() const;
    // The rows of Csv()'s text, for redrawing a report merged from several runs; a line that does
    // not parse throws std::runtime_error naming its number.
    static CampaignReport FromCsv(const std::string& text);
};

class Campaign {
public:
    static CampaignReport Run(const CampaignOptions& options);

    // The reward path's steps the stars reach are claimed, then the spending policy runs on the live
    // profile (loaded from the data folder by the caller), saved when anything changed; the chests
    // it buys draw from chestSeed. Returns the number of claims and purchases.
    static int SpendRewards(std::uint64_t chestSeed = 1);
    static double PlayerPower(int stage);
    static double EnemyPower(int stage);
};
