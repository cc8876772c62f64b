// `sim --infinity`: a headless run played by the auto-player, level after level, with its summary
// and trace, and the best level that a later run (a restart of the game) keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/sim/InfinitySim.h"

namespace {
class InfinitySimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        mDir = std::filesystem::temp_directory_path() /
               ("pl_infsim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override {
        std::filesystem::remove_all(mDir);
        engine::log::set_stderr_enabled(true);
    }
    InfinitySimResult Run(int levels, std::uint64_t seed) {
        InfinitySimOptions o;
        o.levels = levels;
        o.seed = seed;
        o.dataDir = mDir;
        return InfinitySim::Run(o);
    }
    std::filesystem::path mDir;
};
}  // namespace

TEST_F(InfinitySimTest, PlaysTheLevelsAskedForAndReportsThem) {
    const InfinitySimResult r = Run(3, 4);
    ASSERT_FALSE(r.stalled);
    EXPECT_EQ(r.levelsWon, 3);
    EXPECT_EQ(r.bestLevel, 3);
    ASSERT_EQ(r.levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.levels[static_cast<std::size_t>(i)].level, i + 1);
        EXPECT_TRUE(r.levels[static_cast<std::size_t>(i)].victory);
        EXPECT_GT(r.levels[static_cast<std::size_t>(i)].seconds, 0.0);
    }
    EXPECT_GE(r.gems, 3);  // at least one a level
    EXPECT_GT(r.coins, 0);
    const nlohmann::ordered_json j = r.ToJson();
    for (const char* key : {"levels_won", "best_level", "gems", "coins", "game_time", "wall_time"}) EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["levels_won"], 3);
    // The trace has the level starts and ends and the rolls, each line one object.
    std::set<std::string> events;
    int starts = 0, ends = 0;
    for (const std::string& line : r.trace) {
        const auto e = nlohmann::json::parse(line);
        events.insert(e.at("event").get<std::string>());
        starts += e["event"] == "level_start";
        ends += e["event"] == "level_end";
    }
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(events.count("roll"));
}

TEST_F(InfinitySimTest, TheSameSeedPlaysTheSameRun) {
    const InfinitySimResult a = Run(2, 9);
    std::filesystem::remove_all(mDir);
    std::filesystem::create_directories(mDir);
    const InfinitySimResult b = Run(2, 9);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.coins, b.coins);
}

TEST_F(InfinitySimTest, TheBestLevelSurvivesARestartThatReachesLess) {
    ASSERT_EQ(Run(3, 2).bestLevel, 3);
    // A new start of the game on the same save: one level, and the best stays.
    const InfinitySimResult again = Run(1, 3);
    EXPECT_EQ(again.levelsWon, 1);
    EXPECT_EQ(again.bestLevel, 3);
}
