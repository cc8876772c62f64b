/*
 * Turns a config, a level and a few counts into the numbers of an Infinity level. No function here
 * keeps state: what varies comes from the Draw passed in, so the same draws give the same result,
 * and the order of draws within a function is part of its behaviour. A base count from
 * FirstEnemyBase or NextEnemyBase goes to PlanLevel, which combines RankChancesAt, EnemyTroopLevel
 * and PickEnemy into waves and their coins. Decimal factors go through Times, which truncates at
 * every step. The config's divisors are used as they stand and must not be zero.
 */
#include "game/infinity/InfinityRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace InfinityRules {

namespace {
// x times a designer's factor, truncated. The factors are decimals (1.3, 1.35): a product that is a
// whole number on paper must not come out one below it through the binary fraction.
int Times(int x, double factor) {
    const double v = static_cast<double>(x) * factor;
    // The nudge grows with the product: 100 x 1.15 comes out as 114.99999999999999 in binary and
    // would truncate to 114, but nudged it gives 115.
    const double nudged = v + 1e-9 * std::max(1.0, std::fabs(v));
    // Converting a double beyond int's range is undefined, so large products stop at the maximum
    // before the cast.
    if (nudged >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(nudged));
}

constexpr int kPercentDraw = 101;  // R(1, 101): 1 .. 100
}  // namespace

Draw EngineDraw() {
    return [](int a, int b) { return engine::Random::range(a, b); };
}

// --- the enemy

int FirstEnemyBase(const InfinityConfig& c, int level, const Draw& draw) {
    // The draw gives 0 .. step: with countEvery 5, level 12 has step 2 and a base of firstBase + 2
    // to firstBase + 4.
    const int step = level / c.countEvery;
    return draw(0, step + 1) + step + c.firstBase;
}

// The surplus is measured against 2 * n because a level brings twice its base. With base 10, 50
// player troops, surplusFrom 20 and surplusDivisor 10, the surplus of 30 adds 3. The growth band
// and the milestone then multiply in turn, each truncating: 13 x 1.3 gives 16, and 16 x 1.35 gives
// 21, where a single product would give 22.
int GrowEnemyBase(const InfinityConfig& c, int level, int base, int playerTroops) {
    int n = base;
    const int surplus = playerTroops - 2 * n;
    if (surplus >= c.surplusFrom) n += surplus / c.surplusDivisor;
    for (const InfinityConfig::Growth& g : c.growth)
        if (level >= g.from && level <= g.to) {
            n = Times(n, g.factor);
            // The first band that holds the level wins, so overlapping bands don't multiply
            // together.
            break;
        }
    if (level % c.milestoneEvery == 0) n = Times(n, c.milestoneFactor);
    return n;
}

int NextEnemyBase(const InfinityConfig& c, int level, int playerTroops, const Draw& draw) {
    const int step = level / c.countEvery;
    // The draw gives 1 .. step, and below countEvery draw(1, 1) still gives 1.
    return GrowEnemyBase(c, level, draw(1, step + 1) + step + c.nextBase, playerTroops);
}

RankChances RankChancesAt(const InfinityConfig& c, int level) {
    // Places run 0 .. rankCycle - 1, so a level divisible by rankCycle falls back to the first
    // band. Bands must be in rising order of upTo, since the first fit is taken.
    const int place = level % c.rankCycle;
    for (const InfinityConfig::RankBand& b : c.rankBands)
        if (place <= b.upTo) return {b.rank2, b.rank3};
    // Places past the last band use its chances. Without bands both chances are 0, and PickEnemy
    // gives rank 1.
    return c.rankBands.empty() ? RankChances{} : RankChances{c.rankBands.back().rank2, c.rankBands.back().rank3};
}

EnemyTroop PickEnemy(const InfinityConfig& c, RankChances chances, const Draw& draw) {
    // Rank 3 takes the lowest draws, rank 2 the next ones, rank 1 the rest.
    const int d = draw(1, kPercentDraw);
    // With rank3 at 5 and rank2 at 20, draws 1 .. 5 give rank 3, 6 .. 25 rank 2 and 26 .. 100 rank
    // 1.
    int rank = 1;
    if (d <= chances.rank3)
        rank = 3;
    else if (d <= chances.rank3 + chances.rank2)
        rank = 2;
    // A rank that can be drawn needs a list with at least one troop, as draw(0, 0) still returns
    // index 0.
    const std::vector<int>& list = c.rankLists[static_cast<std::size_t>(rank - 1)];
    EnemyTroop t;
    t.rank = rank;
    t.coinRate = c.coinRates[static_cast<std::size_t>(rank - 1)];
    t.troopId = list[static_cast<std::size_t>(draw(0, static_cast<int>(list.size())))];
    return t;
}

int EnemyTroopLevel(const InfinityConfig& c, int level, const Draw& draw) {
    // The cap comes after the draw, so every draw above maxTroopLevel becomes maxTroopLevel rather
    // than being drawn again.
    return std::min(draw(1, level / c.enemyLevelEvery + 2), c.maxTroopLevel);
}

int LevelPlan::TroopCount() const {
    int n = 0;
    for (const auto& w : waves) n += static_cast<int>(w.size());
    return n;
}

int LevelPlan::TroopCoins() const {
    int n = 0;
    for (const auto& w : coins)
        for (int k : w) n += k;
    return n;
}

LevelPlan PlanLevel(const InfinityConfig& c, int level, int base, const Draw& draw) {
    LevelPlan p;
    // Odd draws mean two waves: twoWaveDraws 3 leaves 0, 1 and 2, of which only 1 is odd.
    p.twoWaves = draw(0, c.twoWaveDraws) % 2 == 1;
    const RankChances chances = RankChancesAt(c, level);
    if (!p.twoWaves) {
        const int troopLevel = EnemyTroopLevel(c, level, draw);
        EnemyTroop t = PickEnemy(c, chances, draw);
        t.level = troopLevel;
        // A negative base would turn into a huge size_t, so the count stops at 0.
        p.waves.emplace_back(static_cast<std::size_t>(std::max(0, 2 * base)), t);
        p.coins.emplace_back(p.waves.back().size(), 0);
        // An empty group has no front. With base 6, level 3 and coinRate 4, the first of 12 troops
        // pays 12 and the others 0.
        if (!p.coins.back().empty()) p.coins.back().front() = troopLevel * t.coinRate;
        return p;
    }
    // Both waves together hold the same 2 * base troops as the single group. waves and coins grow
    // in step, so coins[w][i] belongs to waves[w][i].
    for (int w = 0; w < 2; ++w) {
        p.waves.emplace_back();
        p.coins.emplace_back();
        for (int i = 0; i < base; ++i) {
            const int troopLevel = EnemyTroopLevel(c, level, draw);
            EnemyTroop t = PickEnemy(c, chances, draw);
            t.level = troopLevel;
            p.waves.back().push_back(t);
            p.coins.back().push_back(troopLevel * t.coinRate);
        }
    }
    return p;
}

int LevelCoins(const InfinityConfig& c, int level) { return level * c.levelCoins; }

// --- what a won level pays

int Gems(const InfinityConfig& c, int totalStars, int level) {
    const int steps = totalStars / c.gemStarStep + 1;
    // The halving is whole-number division, done before gemDivisor: 3 steps at level 7 give 21 / 2
    // = 10, and a divisor of 4 makes that 2.5, then 2.
    const double g = std::trunc(static_cast<double>(steps * level / 2) / c.gemDivisor);
    return std::max(1, static_cast<int>(g));
}

bool ChestDrops(const InfinityConfig& c, const Draw& draw) { return draw(1, kPercentDraw) <= c.chestChance; }

int ChestType(const InfinityConfig& c, const Draw& draw) {
    // The limits are cumulative: 60 and 90 leave 30 draws for rare and 10 for epic.
    const int d = draw(1, kPercentDraw);
    if (d <= c.chestNormalUpTo) return 0;
    if (d <= c.chestRareUpTo) return 1;
    return 2;
}

ChestReward ChestRewardFor(const InfinityConfig& c, int level, int chestType, const Draw& draw) {
    const int coinFloor = c.chestCoinsPerLevel * level;
    const int cashFloor = c.chestCashPerLevel * level;
    ChestReward r;
    // The factor scales the drawn amount, spread included: a draw of 40 .. 60 with factor 5 pays
    // 200 .. 300 before the type's factor.
    r.coins = draw(coinFloor, coinFloor + c.chestCoinsSpread) * c.chestCoinsFactor;
    r.cash = Times(draw(cashFloor, cashFloor + c.chestCashSpread), c.chestCashFactor);
    // An unknown type pays as the nearest known one instead of indexing outside the tables.
    const auto t = static_cast<std::size_t>(std::clamp(chestType, 0, 2));
    r.coins = Times(r.coins, c.chestCoinsByType[t]);
    r.cash = Times(r.cash, c.chestCashByType[t]);
    return r;
}

// --- the player's roster

int PickKind(const std::vector<InfinityConfig::KindBand>& bands, const Draw& draw) {
    const int e = draw(1, kPercentDraw);
    for (const InfinityConfig::KindBand& b : bands)
        if (e <= b.upTo) return b.troops[static_cast<std::size_t>(draw(0, static_cast<int>(b.troops.size())))];
    // A draw above the last upTo takes the last band's first troop without a second draw.
    return bands.empty() ? 0 : bands.back().troops.front();
}

TroopGroup Roll(const InfinityConfig& c, int level, const Draw& draw) {
    const int a = std::min(level / c.rollCountEvery + c.rollCountBase, c.rollCountCap);
    const int b = std::min(level / c.rollLevelEvery + 1, c.rollLevelCap);
    TroopGroup g;
    // With a = 5 the draw is 1 .. 5, so the count is an even number from 2 to 10 before the limits
    // apply.
    g.count = std::clamp(2 * draw(1, a + 1), c.rollMin, c.rollMax);
    g.level = draw(1, b + 1);
    g.troopId = PickKind(c.rollKinds, draw);
    return g;
}

int RollCost(const InfinityConfig& c, int rollsBefore) { return rollsBefore >= c.freeRolls ? c.rerollCost : 0; }

int BaseTroopCount(const InfinityConfig& c, int baseTroopId) {
    if (baseTroopId >= 0 && baseTroopId < static_cast<int>(c.baseTroops.size())) return c.baseTroops[static_cast<std::size_t>(baseTroopId)];
    return c.otherBaseTroops;
}

bool OffersReinforcement(const InfinityConfig& c, int level, int playerTroops, const Draw& draw) {
    // Drawn before the level is looked at, so the number of draws doesn't depend on the outcome.
    // With reinforceSkipAbove 60, draws 61 .. 100 turn a large army down.
    const int b = draw(1, kPercentDraw);
    if (b > c.reinforceSkipAbove && playerTroops > c.reinforceSkipArmyAbove) return false;
    return level >= c.reinforceFromLevel;
}

TroopGroup Reinforcement(const InfinityConfig& c, int level, const Draw& draw) {
    TroopGroup g;
    g.troopId = PickKind(c.reinforceKinds, draw);
    // Early levels get draw(3, 3) = 3. With reinforceCountEvery 10, level 20 draws 3 or 4, so 6 or
    // 8 troops unless capped.
    const int b = std::min(draw(3, level / c.reinforceCountEvery + 3), c.reinforceCountCap);
    g.level = std::min(draw(1, level / c.reinforceLevelEvery + 2), c.reinforceLevelCap);
    g.count = 2 * b;
    return g;
}

// --- the speed slider

float SliderStep(float value, float drainPerSecond, float dt, bool tapped, int tapPoints) {
    // Stopping at 0 before the tap keeps an overshooting drain from eating its points: 2 - 5
    // becomes 0, and a tap of 5 gives 5, not 2.
    float v = std::clamp(value - drainPerSecond * dt, 0.f, 100.f);
    if (tapped) v += static_cast<float>(tapPoints);
    return std::clamp(v, 0.f, 100.f);
}

// An empty slider gives normal speed, 50 gives 1.5 and a full one 2.
float SliderRate(float value) { return 1.f + value / 100.f; }

std::string CountText(int n) {
    std::string s = std::to_string(n);
    s.insert(s.begin(), 'x');
    return s;
}

}  // namespace InfinityRules
