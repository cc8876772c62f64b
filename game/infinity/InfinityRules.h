#pragma once
// The Infinity mode's arithmetic, apart from any scene so that each rule can be checked on its own:
// the enemy's numbers and ranks by level, what a level, a chest and the gems pay, what a roll and a
// reinforcement bring and what a roll costs, and the speed slider's step. Every random draw goes
// through a Draw, R(a, b): a whole number a <= R < b, and R(a, a) = a, as engine::Random::range.
#include <functional>
#include <string>
#include <vector>

#include "game/infinity/InfinityConfig.h"

namespace InfinityRules {

using Draw = std::function<int(int a, int b)>;
// engine::Random::range.
Draw EngineDraw();

// --- the enemy

// The base enemy count when a run starts at `level` (the level brings twice this).
int FirstEnemyBase(const InfinityConfig& c, int level, const Draw& draw);
// The base count of the level that comes next, from its level and the player's live troops: a
// larger player army brings more enemies, later levels and milestones multiply.
int NextEnemyBase(const InfinityConfig& c, int level, int playerTroops, const Draw& draw);
// The base count through the army adjustment and the level's multipliers only (no draw).
int GrowEnemyBase(const InfinityConfig& c, int level, int base, int playerTroops);

struct RankChances {
    int rank2 = 0;  // percent
    int rank3 = 0;
};
RankChances RankChancesAt(const InfinityConfig& c, int level);

struct EnemyTroop {
    int troopId = 0;
    int level = 1;
    int rank = 1;      // 1 .. 3
    int coinRate = 0;  // coins per troop level
};
// One rank draw R(1, 101) against the chances, then a troop of that rank's list.
EnemyTroop PickEnemy(const InfinityConfig& c, RankChances chances, const Draw& draw);
// An enemy troop's level at `level`, R(1, level div every + 2), within the troop table.
int EnemyTroopLevel(const InfinityConfig& c, int level, const Draw& draw);

// What the generator spawns: one group of 2 x base troops of one kind and level, paid once; or two
// waves of base troops, each troop drawn and paid on its own.
struct LevelPlan {
    bool twoWaves = false;
    std::vector<std::vector<EnemyTroop>> waves;
    // Coins of each troop as it spawns (the one group pays with its first troop).
    std::vector<std::vector<int>> coins;
    int TroopCount() const;
    int TroopCoins() const;
};
LevelPlan PlanLevel(const InfinityConfig& c, int level, int base, const Draw& draw);
// Coins the level adds once all of it has spawned.
int LevelCoins(const InfinityConfig& c, int level);

// --- what a won level pays

// Infinity gems for a level won with `totalStars` campaign stars: at least 1.
int Gems(const InfinityConfig& c, int totalStars, int level);
// Whether a won level drops a chest (one draw R(1, 101)).
bool ChestDrops(const InfinityConfig& c, const Draw& draw);
// The dropped chest's type: 0 normal, 1 rare, 2 epic (one draw R(1, 101)).
int ChestType(const InfinityConfig& c, const Draw& draw);
struct ChestReward {
    int coins = 0;
    int cash = 0;
};
ChestReward ChestRewardFor(const InfinityConfig& c, int level, int chestType, const Draw& draw);

// --- the player's roster

struct TroopGroup {
    int troopId = 0;
    int level = 1;
    int count = 0;
};
// A roll before `level`: its count, then its level, then its kind.
TroopGroup Roll(const InfinityConfig& c, int level, const Draw& draw);
// What the next roll costs when `rollsBefore` rolls were made for this level (0 while free).
int RollCost(const InfinityConfig& c, int rollsBefore);
// How many base troops a run starts with for the chosen base troop.
int BaseTroopCount(const InfinityConfig& c, int baseTroopId);
// Whether reinforcements are offered before `level` (one draw R(1, 101), always made).
bool OffersReinforcement(const InfinityConfig& c, int level, int playerTroops, const Draw& draw);
// The offer: its kind, then its count, then its level.
TroopGroup Reinforcement(const InfinityConfig& c, int level, const Draw& draw);
// A troop of a kind band table (one draw R(1, 101), then one within the band).
int PickKind(const std::vector<InfinityConfig::KindBand>& bands, const Draw& draw);

// --- the speed slider

// The slider's value after `dt` seconds of draining at `drainPerSecond`, plus `tapPoints` when the
// player touched the screen; 0 .. 100 throughout, the fraction kept, so a drain far below one point
// a frame still drains.
float SliderStep(float value, float drainPerSecond, float dt, bool tapped, int tapPoints);
// The troops' attack speed at a slider value.
float SliderRate(float value);

// "x12": how a count of troops or of a reward is written on the buttons and menus.
std::string CountText(int n);

}  // namespace InfinityRules
