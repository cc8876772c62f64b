// The castle stages' numbers that come from the stage alone: what a win pays, which obstacle set
// stands, the waves' schedule and troop lists, and which stages bring a boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/castle/CastleDefenceMng.h"
#include "game/castle/EnemySpawnMng.h"
#include "game/castle/eChestType.h"

namespace {

// The tests ask the static functions of CastleDefenceMng and EnemySpawnMng for one stage's numbers
// and compare them with rows worked out by hand. They build no engine, scene or profile, so they
// share no state and can run in any order. The rows sit mostly on both sides of a change, such as
// stages 20 and 21, so a shifted limit shows up in the row beside it. A chest is compared as a
// plain int, with -1 for a win that pays none.
constexpr int kNone = -1;
constexpr int kNormal = static_cast<int>(eChestType::CHEST_NORMAL);
constexpr int kRare = static_cast<int>(eChestType::CHEST_RARE);

TEST(CastleRewards, CoinsCashAndChestByStage) {
    struct Case {
        int stage, coins, cash, chest;
    };
    // Outside the boss stages the coins fit 50 x s + 80: stage 7 pays 350 + 80 = 430. Cash comes
    // only with a chest, in whole fives: stage 6 has 6 / 5 = 1 and pays 5.
    const Case cases[] = {
        {1, 130, 0, kNormal},                            // the first stage always pays a chest
        {2, 180, 0, kNone},      {3, 230, 0, kNormal},   // a multiple of 3 below 5 pays no cash: 3 / 5 = 0
        {5, 990, 0, kNone},                              // a boss stage pays 150 x s + 240
        {6, 380, 5, kNormal},    {10, 1740, 10, kRare},  // a multiple of 10: the rare chest
        {15, 2490, 15, kNormal}, {20, 3240, 20, kRare}, {30, 4740, 30, kRare}, {7, 430, 0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const CastleStageReward r = CastleDefenceMng::StageReward(c.stage);
        EXPECT_EQ(r.coins, c.coins);
        EXPECT_EQ(r.cash, c.cash);
        EXPECT_EQ(r.chest, c.chest);
    }
}

TEST(CastleRewards, ObstacleSetChangesEveryThreeStagesAndRepeatsEveryNine) {
    // The rows fit (s - 1) / 3 % 3 in whole numbers: stage 13 gives 12 / 3 = 4, and 4 % 3 = 1.
    const std::map<int, int> expected{{1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 0}, {13, 1}, {19, 0}, {27, 2}};
    for (const auto& [stage, set] : expected) EXPECT_EQ(CastleDefenceMng::ObstacleIndex(stage), set) << "stage " << stage;
}

TEST(CastleRewards, MarkersOfChestAndBossStages) {
    for (int s = 1; s <= 30; ++s) {
        // The marker is narrower than the reward: stages 1, 10 and 20 pay a chest in the table
        // above but are not marked here.
        EXPECT_EQ(CastleDefenceMng::IsChestStage(s), s % 3 == 0) << s;
        EXPECT_EQ(CastleDefenceMng::IsBossStage(s), s % 5 == 0) << s;
    }
}

TEST(CastleWaves, StageOneHasThreeWavesOfTwoThreeAndFour) {
    const LevelConfig c = EnemySpawnMng::BuildLevelConfig(1);
    // The loop below indexes three waves, so a shorter list has to end the test here.
    ASSERT_EQ(c.mListWaves.size(), 3u);
    const int sizes[] = {2, 3, 4};  // trunc(1.3) = 1, trunc(2.6) = 2
    const float delays[] = {5.9f, 9.9f, 13.9f};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(c.mListWaves[k].mWaveId, static_cast<int>(k) + 1);
        EXPECT_EQ(c.mListWaves[k].mNumOfMons, sizes[k]);
        EXPECT_NEAR(c.mListWaves[k].mDelayTime, delays[k], 1e-4f);
        EXPECT_EQ(c.mListWaves[k].mBossId, -1);
    }
    EXPECT_EQ(c.mListMonster, std::vector<int>{500});
    EXPECT_EQ(c.mListLvlMonster, std::vector<int>{1});
}

TEST(CastleWaves, WaveCountSizeAndDelayGrowWithTheStage) {
    struct Case {
        int stage, waves, firstSize, lastSize;
        float firstDelay;
    };
    // Sizes fit s / 4 + 2 + trunc(1.3 x k), with k counted from 0, and the first delay 6 - s / 10.
    // At stage 60 that delay would be 0 and is held at 1.
    const Case cases[] = {
        {4, 4, 3, 6, 5.6f},     // 4 / 4 + 3 waves; the fourth: 1 + 2 + trunc(3.9) = 6
        {12, 6, 5, 11, 4.8f},   // trunc(1.3 x 5) = 6
        {30, 10, 9, 20, 3.f},   // trunc(1.3 x 9) = 11
        {60, 18, 17, 39, 1.f},  // the first wave never comes sooner than a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const LevelConfig l = EnemySpawnMng::BuildLevelConfig(c.stage);
        // Stops before front() and back(), which are undefined on an empty list.
        ASSERT_EQ(static_cast<int>(l.mListWaves.size()), c.waves);
        EXPECT_EQ(l.mListWaves.front().mNumOfMons, c.firstSize);
        EXPECT_EQ(l.mListWaves.back().mNumOfMons, c.lastSize);
        EXPECT_NEAR(l.mListWaves.front().mDelayTime, c.firstDelay, 1e-4f);
        // Each wave waits four seconds longer than the one before it.
        for (std::size_t k = 1; k < l.mListWaves.size(); ++k)
            EXPECT_NEAR(l.mListWaves[k].mDelayTime - l.mListWaves[k - 1].mDelayTime, 4.f, 1e-4f);
    }
}

TEST(CastleWaves, TroopAndLevelListsByStageBand) {
    using V = std::vector<int>;
    const auto count = [](const V& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); };
    struct Case {
        int stage;
        V ids;
        std::map<int, int> levels;  // level -> how often it is listed
    };
    // The two lists change at different stages: 5 and 10 share their ids but not their levels, 21
    // and 30 their levels but not their ids.
    const Case cases[] = {
        {1, {500}, {{1, 1}}},
        {3, {500, 500, 501, 501}, {{1, 9}, {2, 1}}},
        {5, {500, 501, 501, 502, 502}, {{1, 9}, {2, 1}}},
        {10, {500, 501, 501, 502, 502}, {{1, 6}, {2, 2}, {3, 1}}},
        {11, {501, 501, 502, 502, 503, 503}, {{1, 5}, {2, 3}, {3, 3}, {4, 2}}},
        {20, {501, 502, 502, 503, 503, 503}, {{1, 1}, {2, 3}, {3, 4}, {4, 3}}},
        {21, {500, 501, 502, 502, 503, 503, 503, 100}, {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}}},
        {30, {500, 501, 502, 502, 503, 503, 100, 100}, {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}}},
        {31, {500, 501, 502, 502, 503, 503, 100, 100}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The ids are compared in order, repeats included, while the levels below are only
        // counted.
        EXPECT_EQ(EnemySpawnMng::GenListMonsId(c.stage), c.ids);
        const V levels = EnemySpawnMng::GenListRandomLvl(c.stage);
        int listed = 0;
        for (const auto& [level, times] : c.levels) {
            EXPECT_EQ(count(levels, level), times) << "level " << level;
            listed += times;
        }
        // The sum of the expected counts must fill the list, which rules out a level the row does
        // not name.
        EXPECT_EQ(static_cast<int>(levels.size()), listed);
    }
}

TEST(CastleWaves, BossTemplateByBossStage) {
    // The templates are taken in turn, (s / 5 - 1) % 5: stage 30 gives 5 % 5 = 0 and starts the
    // round again.
    const std::map<int, int> expected{{5, 0}, {10, 1}, {15, 2}, {20, 3}, {25, 4}, {30, 0}, {55, 0}};
    for (const auto& [stage, index] : expected) {
        EXPECT_TRUE(EnemySpawnMng::IsBossStage(stage));
        EXPECT_EQ(EnemySpawnMng::BossIndex(stage, 5), index) << "stage " << stage;
    }
    EXPECT_FALSE(EnemySpawnMng::IsBossStage(4));
    EXPECT_EQ(EnemySpawnMng::BossIndex(5, 0), -1);  // no templates: no boss, no fault
}

}  // namespace
