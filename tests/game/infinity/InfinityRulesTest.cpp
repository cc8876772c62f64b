// The Infinity mode's level rules, each fed scripted draws so that the numbers can be followed by
// hand: enemy counts, ranks, coins and gems, chests, rolls, re-roll prices, reinforcements and the
// speed slider.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Json.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinityRules.h"
#include "tests/game/infinity/ScriptedDraw.h"

namespace {
using namespace InfinityRules;
const InfinityConfig kConfig{};
}  // namespace

// --- the enemy's numbers

TEST(InfinityEnemyCount, FirstLevelOfARunBringsTwelve) {
    ScriptedDraw d;
    EXPECT_EQ(FirstEnemyBase(kConfig, 1, d.Fn()), 6);
    EXPECT_EQ(d.asked, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(InfinityEnemyCount, FirstBaseGrowsEveryThirdLevel) {
    ScriptedDraw d;
    d.values = {2};
    // Level 9: R(0, 4) + 3 + 6.
    EXPECT_EQ(FirstEnemyBase(kConfig, 9, d.Fn()), 11);
    EXPECT_EQ(d.asked, (std::vector<std::pair<int, int>>{{0, 4}}));
}

TEST(InfinityEnemyCount, NextLevelGrowsWithTheArmyTheLevelAndItsMilestones) {
    struct Case {
        int level, draw, playerTroops, expected;
    };
    const Case cases[] = {
        {2, 1, 30, 10},  // 5, and the surplus 20 adds 5
        {2, 1, 20, 5},   // a surplus of 10 adds nothing
        {2, 1, 21, 7},   // a surplus of 11 adds 2
        {9, 1, 0, 8},    // before level 10 nothing multiplies
        {10, 1, 0, 13},  // 8 x 1.3 = 10, then x 1.35 as a multiple of 5
        {15, 3, 0, 20},  // 12 x 1.3 = 15, x 1.35 = 20
        {20, 1, 0, 18},  // 11 x 1.3 = 14, x 1.35 = 18
        {21, 1, 0, 18},  // 12 x 1.5
        {25, 1, 0, 25},  // 13 x 1.5 = 19, x 1.35 = 25
        {31, 1, 0, 30},  // 15 x 2
        {40, 1, 0, 48},  // 18 x 2 = 36, x 1.35 = 48
    };
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.draw};
        EXPECT_EQ(NextEnemyBase(kConfig, c.level, c.playerTroops, d.Fn()), c.expected) << "level " << c.level;
        ASSERT_EQ(d.asked.size(), 1u);
        EXPECT_EQ(d.asked[0], std::make_pair(1, c.level / 3 + 1)) << "level " << c.level;
    }
}

TEST(InfinityEnemyCount, RankChancesFollowTheLevelInItsCycle) {
    // d <= r3: rank 3; d > r2: rank 1; otherwise rank 2 (r2, r3 by level mod 36).
    struct Case {
        int level, d, rank;
    };
    const Case cases[] = {
        {1, 1, 2},   {1, 2, 2},   {1, 3, 1},   {1, 100, 1}, {10, 2, 2},  {10, 3, 1},  {11, 3, 3},  {11, 4, 2},
        {11, 13, 2}, {11, 14, 1}, {25, 10, 3}, {25, 11, 2}, {25, 20, 2}, {25, 21, 1}, {31, 20, 3}, {31, 21, 2},
        {31, 45, 2}, {31, 46, 1}, {35, 1, 3},  {36, 1, 2},  {36, 3, 1},  {37, 1, 2},  {37, 3, 1},  {47, 3, 3},
    };
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.d, 0};
        const EnemyTroop t = PickEnemy(kConfig, RankChancesAt(kConfig, c.level), d.Fn());
        EXPECT_EQ(t.rank, c.rank) << "level " << c.level << ", draw " << c.d;
        EXPECT_EQ(t.troopId, kConfig.rankLists[static_cast<std::size_t>(c.rank - 1)].front());
        EXPECT_EQ(t.coinRate, (std::vector<int>{10, 15, 20})[static_cast<std::size_t>(c.rank - 1)]);
        EXPECT_EQ(d.asked.front(), std::make_pair(1, 101));
    }
}

TEST(InfinityEnemyCount, TheRankListsAreTheDesignedOnes) {
    EXPECT_EQ(kConfig.rankLists[0], (std::vector<int>{100, 101, 102, 200}));
    EXPECT_EQ(kConfig.rankLists[1], (std::vector<int>{300, 103, 202, 201, 301}));
    EXPECT_EQ(kConfig.rankLists[2], (std::vector<int>{104, 203, 302, 303}));
    // The troop is drawn uniformly from its list.
    ScriptedDraw d;
    d.values = {50, 3};
    EXPECT_EQ(PickEnemy(kConfig, RankChancesAt(kConfig, 1), d.Fn()).troopId, 200);
    EXPECT_EQ(d.asked.back(), std::make_pair(0, 4));
}

TEST(InfinityEnemyCount, EnemyTroopLevelRisesEveryThirtyLevels) {
    for (const auto& [level, upper] : std::vector<std::pair<int, int>>{{1, 2}, {29, 2}, {30, 3}, {60, 4}}) {
        ScriptedDraw d;
        d.values = {upper - 1};
        EXPECT_EQ(EnemyTroopLevel(kConfig, level, d.Fn()), upper - 1);
        EXPECT_EQ(d.asked.front(), std::make_pair(1, upper)) << "level " << level;
    }
}

// --- what a level pays

TEST(InfinityCoins, OneGroupIsOneKindPaidOnce) {
    ScriptedDraw d;
    // Even draw: one group; its level, then its rank draw, then the troop of the list.
    d.values = {2, 1, 50, 2};
    const LevelPlan p = PlanLevel(kConfig, 1, 6, d.Fn());
    EXPECT_FALSE(p.twoWaves);
    ASSERT_EQ(p.waves.size(), 1u);
    ASSERT_EQ(p.waves[0].size(), 12u);
    for (const EnemyTroop& t : p.waves[0]) {
        EXPECT_EQ(t.troopId, 102);
        EXPECT_EQ(t.level, 1);
    }
    EXPECT_EQ(p.TroopCoins(), 10);
    EXPECT_EQ(p.coins[0].front(), 10);
    EXPECT_EQ(LevelCoins(kConfig, 1), 40);
    EXPECT_EQ(LevelCoins(kConfig, 7), 280);
    EXPECT_EQ(d.values.size(), 0u);
    EXPECT_EQ(d.asked.size(), 4u);  // nothing drawn per troop
}

TEST(InfinityCoins, TwoWavesDrawAndPayEveryTroop) {
    ScriptedDraw d;
    // Odd draw: two waves of 2; each troop its level, rank draw and troop (level 31: r2 45, r3 20).
    d.values = {1, 2, 46, 0, 1, 20, 3, 2, 45, 4, 1, 100, 1};
    const LevelPlan p = PlanLevel(kConfig, 31, 2, d.Fn());
    EXPECT_TRUE(p.twoWaves);
    ASSERT_EQ(p.waves.size(), 2u);
    ASSERT_EQ(p.waves[0].size(), 2u);
    ASSERT_EQ(p.waves[1].size(), 2u);
    EXPECT_EQ(p.TroopCount(), 4);
    const std::vector<std::pair<int, int>> troops{{p.waves[0][0].troopId, p.waves[0][0].level},
                                                  {p.waves[0][1].troopId, p.waves[0][1].level},
                                                  {p.waves[1][0].troopId, p.waves[1][0].level},
                                                  {p.waves[1][1].troopId, p.waves[1][1].level}};
    EXPECT_EQ(troops, (std::vector<std::pair<int, int>>{{100, 2}, {303, 1}, {301, 2}, {101, 1}}));
    // 2 x 10 + 1 x 20 + 2 x 15 + 1 x 10.
    EXPECT_EQ(p.coins, (std::vector<std::vector<int>>{{20, 20}, {30, 10}}));
    EXPECT_EQ(p.TroopCoins(), 80);
}

TEST(InfinityCoins, GemsGrowWithStarsAndLevelAndAreAtLeastOne) {
    struct Case {
        int stars, level, gems;
    };
    const Case cases[] = {
        {0, 1, 1},  {0, 6, 1},  {0, 12, 2},  {9, 5, 1},  // (1 x 5 div 2) / 3 = 0: still one
        {10, 5, 1}, {20, 5, 2}, {25, 10, 5}, {99, 7, 11}, {300, 40, 206},
    };
    for (const Case& c : cases) EXPECT_EQ(Gems(kConfig, c.stars, c.level), c.gems) << c.stars << " stars, level " << c.level;
}

TEST(InfinityChest, DropsOnFortyFivePercentOfWins) {
    for (const auto& [draw, drops] : std::vector<std::pair<int, bool>>{{1, true}, {45, true}, {46, false}, {100, false}}) {
        ScriptedDraw d;
        d.values = {draw};
        EXPECT_EQ(ChestDrops(kConfig, d.Fn()), drops) << draw;
        EXPECT_EQ(d.asked.front(), std::make_pair(1, 101));
    }
}

TEST(InfinityChest, TypeBySixtyThirtyTen) {
    for (const auto& [draw, type] : std::vector<std::pair<int, int>>{{1, 0}, {60, 0}, {61, 1}, {90, 1}, {91, 2}, {100, 2}}) {
        ScriptedDraw d;
        d.values = {draw};
        EXPECT_EQ(ChestType(kConfig, d.Fn()), type) << draw;
    }
}

TEST(InfinityChest, RewardsByLevelAndType) {
    struct Case {
        int level, type, coinDraw, cashDraw, coins, cash;
    };
    const Case cases[] = {
        {5, 0, 200, 20, 600, 30},     // the lowest draws at level 5
        {5, 0, 399, 24, 1197, 36},    // the highest
        {5, 1, 300, 22, 1350, 42},    // rare: 900 x 1.5, 33 x 1.3 = 42.9
        {5, 2, 300, 22, 2250, 62},    // epic: 900 x 2.5, 33 x 1.9 = 62.7
        {1, 0, 40, 4, 120, 6},        // level 1: R(40, 240) x 3, R(4, 9) x 1.5
        {10, 2, 599, 44, 4492, 125},  // 1797 x 2.5 = 4492.5, 66 x 1.9 = 125.4
    };
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.coinDraw, c.cashDraw};
        const ChestReward r = ChestRewardFor(kConfig, c.level, c.type, d.Fn());
        EXPECT_EQ(r.coins, c.coins) << "level " << c.level << " type " << c.type;
        EXPECT_EQ(r.cash, c.cash) << "level " << c.level << " type " << c.type;
        EXPECT_EQ(d.asked, (std::vector<std::pair<int, int>>{{40 * c.level, 40 * c.level + 200}, {4 * c.level, 4 * c.level + 5}}));
    }
}

// --- the roster

TEST(InfinityRoll, CountsAndLevelsByLevel) {
    struct Case {
        int level, countDraw, count, countUpper, levelUpper;
    };
    const Case cases[] = {
        {1, 1, 3, 3, 2},                            // 2 becomes 3
        {1, 2, 4, 3, 2},                            // level 1: 2 or 4, at level 1
        {6, 5, 10, 6, 2},                           // a = 5
        {30, 15, 15, 16, 3},                        // a = min(17, 15); 30 becomes 15
        {30, 7, 14, 16, 3},  {300, 8, 15, 16, 11},  // b = min(11, 10)
    };
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.countDraw, c.levelUpper - 1, 50, 0};
        const TroopGroup g = Roll(kConfig, c.level, d.Fn());
        EXPECT_EQ(g.count, c.count) << "level " << c.level;
        EXPECT_EQ(g.level, c.levelUpper - 1) << "level " << c.level;
        ASSERT_GE(d.asked.size(), 3u);
        EXPECT_EQ(d.asked[0], std::make_pair(1, c.countUpper)) << "level " << c.level;
        EXPECT_EQ(d.asked[1], std::make_pair(1, c.levelUpper)) << "level " << c.level;
        EXPECT_EQ(d.asked[2], std::make_pair(1, 101));
    }
}

TEST(InfinityRoll, KindChancesFortyThirtyTwentyFourSix) {
    struct Case {
        int e, within, troop;
    };
    const Case cases[] = {{1, 0, 0}, {40, 1, 1}, {41, 0, 2}, {70, 0, 2}, {71, 0, 3}, {94, 0, 3}, {95, 0, 4}, {100, 0, 4}};
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {1, 1, c.e, c.within};
        EXPECT_EQ(Roll(kConfig, 1, d.Fn()).troopId, c.troop) << "draw " << c.e;
        if (c.e <= 40) {
            EXPECT_EQ(d.asked.back(), std::make_pair(0, 2));
        }
    }
}

TEST(InfinityRoll, ThreeFreeRollsThenTenCash) {
    for (const auto& [before, cost] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 10}, {4, 10}, {9, 10}})
        EXPECT_EQ(RollCost(kConfig, before), cost) << before << " rolls made";
}

TEST(InfinityRoll, BaseTroopCountsByKind) {
    for (const auto& [id, count] : std::vector<std::pair<int, int>>{{0, 12}, {1, 12}, {2, 10}, {3, 7}, {4, 6}, {5, 8}, {-1, 8}})
        EXPECT_EQ(BaseTroopCount(kConfig, id), count) << "base troop " << id;
}

TEST(InfinityReinforcement, OfferedFromLevelTwoUnlessALuckyDrawMeetsABigArmy) {
    struct Case {
        int level, draw, troops;
        bool offered;
    };
    const Case cases[] = {{1, 1, 0, false},  {2, 1, 0, true},    {2, 70, 30, true},   {2, 71, 12, false},
                          {2, 71, 11, true}, {2, 100, 11, true}, {5, 100, 12, false}, {50, 30, 200, true}};
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.draw};
        EXPECT_EQ(OffersReinforcement(kConfig, c.level, c.troops, d.Fn()), c.offered)
            << "level " << c.level << ", draw " << c.draw << ", " << c.troops << " troops";
        // The draw is made whether or not it matters, so that what follows it stays the same.
        EXPECT_EQ(d.asked.size(), 1u);
    }
}

TEST(InfinityReinforcement, KindsCountsAndLevels) {
    struct Case {
        int level, e, countDraw, levelDraw, troop, count, troopLevel, countUpper, levelUpper;
    };
    const Case cases[] = {
        {3, 90, 3, 1, 3, 6, 1, 3, 2},       // R(3, 3) = 3: six troops of level 1; 90 is still rank 3's kind
        {3, 91, 3, 1, 4, 6, 1, 3, 2},       // where a roll would give kind 3
        {20, 50, 7, 1, 2, 14, 1, 8, 2},     // R(3, 8)
        {100, 10, 27, 5, 0, 20, 5, 28, 6},  // min(27, 10) = 10: 20 troops; level min(R(1, 6), 5)
        {100, 10, 9, 4, 0, 18, 4, 28, 6},
    };
    for (const Case& c : cases) {
        ScriptedDraw d;
        d.values = {c.e, 0, c.countDraw, c.levelDraw};
        const TroopGroup g = Reinforcement(kConfig, c.level, d.Fn());
        EXPECT_EQ(g.troopId, c.troop) << "level " << c.level;
        EXPECT_EQ(g.count, c.count) << "level " << c.level;
        EXPECT_EQ(g.level, c.troopLevel) << "level " << c.level;
        ASSERT_EQ(d.asked.size(), 4u);
        EXPECT_EQ(d.asked[2], std::make_pair(3, c.countUpper));
        EXPECT_EQ(d.asked[3], std::make_pair(1, c.levelUpper));
    }
}

// --- the speed slider

TEST(InfinitySlider, StepsDrainTapAndClamp) {
    struct Case {
        float value, drain, dt;
        bool tapped;
        float expected;
    };
    const Case cases[] = {
        {50.f, 25.f, 0.1f, false, 47.5f}, {0.f, 25.f, 1.f / 60.f, true, 8.f}, {98.f, 25.f, 0.f, true, 100.f},
        {0.2f, 25.f, 0.1f, false, 0.f},   {100.f, 25.f, 4.f, false, 0.f},     {95.f, 25.f, 0.2f, true, 98.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SliderStep(c.value, c.drain, c.dt, c.tapped, 8), c.expected, 1e-4f) << c.value << " after " << c.dt << " s";
    EXPECT_FLOAT_EQ(SliderRate(0.f), 1.f);
    EXPECT_FLOAT_EQ(SliderRate(50.f), 1.5f);
    EXPECT_FLOAT_EQ(SliderRate(100.f), 2.f);
}

TEST(InfinitySlider, ADrainBelowOnePointAFrameStillDrains) {
    // 100 points over 4 s is 0.42 a frame at 60 frames a second: cut to whole points it would
    // never move, and taps would pile up to the top.
    float v = 50.f;
    for (int i = 0; i < 60; ++i) v = SliderStep(v, 100.f / 4.f, 1.f / 60.f, false, 8);
    EXPECT_NEAR(v, 25.f, 0.01f);
    // Four taps a second (32 points) against 25 a second of drain climb slowly, not at once.
    v = 0.f;
    for (int i = 0; i < 60; ++i) v = SliderStep(v, 100.f / 4.f, 1.f / 60.f, i % 15 == 0, 8);
    EXPECT_NEAR(v, 32.f - 25.f * 59.f / 60.f, 0.5f);
}

TEST(InfinityRules, CountText) {
    EXPECT_EQ(CountText(12), "x12");
    EXPECT_EQ(CountText(0), "x0");
}

// --- the tables

TEST(InfinityConfigFile, ABadValueNamesItsKey) {
    try {
        (void)InfinityConfig::Parse(R"({"slider": {"drain_seconds": 0}})", "InfinityConfig.json");
        FAIL() << "a slider that never drains was taken";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(e.key().find("drain_seconds"), std::string::npos) << e.key();
        EXPECT_EQ(e.file(), "InfinityConfig.json");
    }
}

TEST(InfinityConfigFile, ValuesReadOverTheDefaults) {
    const InfinityConfig c = InfinityConfig::Parse(R"({"roster": {"roll": {"free": 1, "reroll_cost": 25}}})", "x.json");
    EXPECT_EQ(c.freeRolls, 1);
    EXPECT_EQ(c.rerollCost, 25);
    EXPECT_EQ(RollCost(c, 0), 0);
    EXPECT_EQ(RollCost(c, 1), 25);
    EXPECT_EQ(c.tapPoints, kConfig.tapPoints);
}
