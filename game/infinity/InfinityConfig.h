#pragma once
// The Infinity mode's tables ("GameData/InfinityConfig/InfinityConfig"): who the enemy fields and
// how its army grows, what a level pays, how often a chest drops and what it holds, what a roll and
// a reinforcement bring, what a re-roll costs, the speed slider and the Infinity shop. The rules
// that use them are InfinityRules; the defaults below are the mode as first designed, and the
// shipped file says each value again so a designer tunes it there.
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

struct InfinityConfig {
    // A band of draws R(1, 101): the first band whose `upTo` is at least the draw gives one of its
    // troops, chosen uniformly. The last band reaches 100.
    struct KindBand {
        int upTo = 100;
        std::vector<int> troops;
    };
    // The enemy's rank chances at levels whose place in the cycle is at most `upTo`, in percent.
    struct RankBand {
        int upTo = 0;
        int rank2 = 0;
        int rank3 = 0;
    };
    // From level `from` to level `to`, the enemy count is multiplied by `factor` (then truncated).
    struct Growth {
        int from = 0;
        int to = std::numeric_limits<int>::max();
        double factor = 1.0;
    };
    struct ShopItem {
        int cost = 0;   // Infinity gems
        int value = 0;  // amount bought
        int item = 0;   // eITEM_ID
    };

    // --- the enemy
    std::array<std::vector<int>, 3> rankLists{{{100, 101, 102, 200}, {300, 103, 202, 201, 301}, {104, 203, 302, 303}}};
    int rankCycle = 36;  // the rank chances repeat every this many levels
    std::vector<RankBand> rankBands{{10, 2, 0}, {20, 10, 3}, {30, 10, 10}, {std::numeric_limits<int>::max(), 25, 20}};
    std::array<int, 3> coinRates{10, 15, 20};  // coins per troop level, by rank
    int levelCoins = 40;                       // coins per level once the spawning is done
    int enemyLevelEvery = 30;                  // enemy troop level R(1, level div this + 2)
    int maxTroopLevel = 30;                    // the troop table's last level
    int firstBase = 6;                         // first level: R(0, L div n + 1) + L div n + firstBase
    int nextBase = 4;                          // later: R(1, L div n + 1) + L div n + nextBase
    int countEvery = 3;                        // n above
    int surplusFrom = 11;                      // a player army this much larger than the enemy ...
    int surplusDivisor = 4;                    // ... adds the surplus divided by this
    std::vector<Growth> growth{{10, 20, 1.3}, {21, 30, 1.5}, {31, std::numeric_limits<int>::max(), 2.0}};
    int milestoneEvery = 5;  // every such level brings more again
    double milestoneFactor = 1.35;
    int twoWaveDraws = 4;  // R(0, n): an odd draw makes the level two waves
    float spawnInterval = 0.1f;
    float wavePause = 2.2f;

    // --- what a level pays
    int gemStarStep = 10;      // every this many campaign stars raise the gems
    double gemDivisor = 3.0;   // gems = trunc(((stars div step + 1) x level div 2) / divisor), at least 1
    int chestChance = 45;      // percent of won levels that drop a chest
    int chestNormalUpTo = 60;  // R(1, 101) up to this: a normal chest
    int chestRareUpTo = 90;    // up to this: rare; above: epic
    int chestCoinsPerLevel = 40;
    int chestCoinsSpread = 200;
    int chestCoinsFactor = 3;
    int chestCashPerLevel = 4;
    int chestCashSpread = 5;
    double chestCashFactor = 1.5;
    std::array<double, 3> chestCoinsByType{1.0, 1.5, 2.5};
    std::array<double, 3> chestCashByType{1.0, 1.3, 1.9};
    float chestMenuDelay = 2.f;
    float chestHeight = 0.6f;

    // --- the player's roster
    std::array<int, 5> baseTroops{12, 12, 10, 7, 6};  // spawned once per run, by base troop id
    int otherBaseTroops = 8;                          // for a base troop beyond these
    int rollCountEvery = 2;                           // a = min(level div this + rollCountBase, rollCountCap)
    int rollCountBase = 2;
    int rollCountCap = 15;
    int rollMin = 3;  // number = 2 x R(1, a + 1), clamped to rollMin .. rollMax
    int rollMax = 15;
    int rollLevelEvery = 30;  // b = min(level div this + 1, rollLevelCap); troop level R(1, b + 1)
    int rollLevelCap = 10;
    std::vector<KindBand> rollKinds{{40, {0, 1}}, {70, {2}}, {94, {3}}, {100, {4}}};
    int freeRolls = 3;  // per level; every further roll costs
    int rerollCost = 10;
    int rerollItem = 1;  // eITEM_ID: cash
    float formUpDelay = 0.9f;

    // --- reinforcements
    int reinforceFromLevel = 2;
    int reinforceSkipAbove = 70;      // R(1, 101) above this skips the offer ...
    int reinforceSkipArmyAbove = 11;  // ... when the player has more troops than this
    int reinforceCountEvery = 4;      // b = min(R(3, level div this + 3), reinforceCountCap); 2 b troops
    int reinforceCountCap = 10;
    int reinforceLevelEvery = 25;  // level min(R(1, level div this + 2), reinforceLevelCap)
    int reinforceLevelCap = 5;
    std::vector<KindBand> reinforceKinds{{40, {0, 1}}, {70, {2}}, {90, {3}}, {100, {4}}};
    float reinforceDelay = 1.f;

    // --- the speed slider (0 .. 100; the troops attack at 1 + value / 100)
    int tapPoints = 8;
    int drainSeconds = 4;  // from 100 to 0

    // --- the Infinity shop of the main map
    std::vector<ShopItem> shop{{10, 1000, 0}, {25, 3000, 0}, {20, 20, 1}, {45, 50, 1}};

    static constexpr std::string_view RESOURCE = "GameData/InfinityConfig/InfinityConfig";

    // Reads the resource over the defaults. Throws engine::ContentError naming the file and the key
    // for a value of the wrong type or out of its range; with a document in Collect mode the faults
    // are listed there instead and the defaults stay.
    static InfinityConfig Load(std::string_view resource = RESOURCE);
    static InfinityConfig Parse(std::string_view text, const std::string& file,
                                engine::json::OnWrongType mode = engine::json::OnWrongType::Throw,
                                std::vector<engine::ContentError>* faults = nullptr);
    // Every troop id the tables name (rank lists, roll and reinforcement kinds), for the content check.
    std::vector<int> TroopIds() const;
};
