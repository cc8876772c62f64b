// The roulette's counters: the day reset (a new UTC day, and the same day a year later), kept
// counters on the same day, and a damaged "lr.abx" kept aside with the backup restored.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/GlobalDefine.h"
#include "game/features/RouletteSystem.h"
#include "tests/game/data/DataTestSupport.h"

namespace {
using GameFeatures::RouletteConfig;

// Every expected number below follows from the clock and the resource that SetUp() fixes. A test
// writes "lr.abx" if it needs one, calls Load(), then compares the loaded counters, the file, or
// both.
class RouletteTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // Holds no mYear and a mDayOfYear of 0, so a day and year found after loading must have
        // been filled in by the system.
        Resource("GameData/RouletteConfig", R"({"mFreeSpin":1,"mNumberAdsRemain":8,"mMaxAds":8,"mTotalSpin":0,"mDayOfYear":0})");
        // 31 + 28 + 5 = 64, since 2025 has no leap day; in 2024 the same date would be day 65.
        engine::Calendar::set_override(engine::Calendar::to_unix(2025, 3, 5, 12));  // day 64
    }
    // mMaxAds stays at its default. The other counters all differ from the resource's, so a kept
    // file can't be mistaken for a reset one.
    static RouletteConfig Played(int day, int year) {
        RouletteConfig c;
        c.mFreeSpin = 0;
        c.mNumberAdsRemain = 3;
        c.mTotalSpin = 2;
        c.mDayOfYear = day;
        c.mYear = year;
        return c;
    }
    // Restart() has to come first, so that the counters are read from storage again. The result is
    // a copy, which later changes through GetConfig() don't touch.
    RouletteConfig Load() {
        Restart();
        RouletteSystem::Instance().InitRouletteConfig();
        return RouletteSystem::Instance().GetConfig();
    }
    // Writes the file directly and not through SaveData(), so a test can put any day and year in
    // it.
    static void Save(const RouletteConfig& c) { engine::storage().write("lr.abx", RouletteSystem::Encode(c)); }
};

TEST_F(RouletteTest, ANewDayRestoresSpinsAndDropsUnusedOnes) {
    const struct {
        int day, year;
        // A stored day of 65 is later than today and resets as well, so the days are compared for
        // being different, not for being older. A year of 0 with today's day keeps the counters
        // and only gets its year filled in.
        bool reset;
    } cases[] = {{64, 2025, false}, {63, 2025, true}, {65, 2025, true}, {64, 2024, true}, {64, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.year);
        Save(Played(c.day, c.year));
        const RouletteConfig got = Load();
        EXPECT_EQ(got.mFreeSpin, c.reset ? 1 : 0);
        EXPECT_EQ(got.mNumberAdsRemain, c.reset ? 8 : 3);
        EXPECT_EQ(got.mMaxAds, 8);
        EXPECT_EQ(got.mTotalSpin, c.reset ? 0 : 2);
        EXPECT_EQ(got.mDayOfYear, 64);
        EXPECT_EQ(got.mYear, 2025);
        if (c.reset) {  // saved at once
            const auto file = RouletteSystem::Decode(*engine::storage().read("lr.abx"));
            ASSERT_TRUE(file);
            EXPECT_EQ(file->mFreeSpin, 1);
            EXPECT_EQ(file->mDayOfYear, 64);
        }
    }
}

TEST_F(RouletteTest, FirstStartUsesTheResourceAndSavesTheFileInFieldOrder) {
    EXPECT_FALSE(engine::storage().exists("lr.abx"));
    const RouletteConfig got = Load();
    EXPECT_EQ(got.mFreeSpin, 1);
    const auto json = GlobalDefine::Base64Decode(*engine::storage().read("lr.abx"));
    // Comparing the whole string fixes the order of the fields as well as their values. Against
    // the resource, mDayOfYear has gone from 0 to 64 and mYear has been added at the end.
    EXPECT_EQ(json, R"({"mFreeSpin":1,"mNumberAdsRemain":8,"mMaxAds":8,"mTotalSpin":0,"mDayOfYear":64,"mYear":2025})");
}

TEST_F(RouletteTest, ADamagedFileIsKeptAsideAndTheLastGoodCopyRestored) {
    Save(Played(64, 2025));
    Load();
    // GetConfig() gives access to the live counters. With 5 here and 2 in the earlier file, the
    // value restored at the end tells which of the two copies was used.
    RouletteSystem::Instance().GetConfig().mTotalSpin = 5;
    ASSERT_TRUE(RouletteSystem::Instance().SaveData());  // the earlier file becomes the backup
    ASSERT_TRUE(engine::storage().exists("lr.abx.bak"));
    engine::storage().write("lr.abx", "%%% not base64 %%%");

    const RouletteConfig got = Load();
    EXPECT_EQ(got.mTotalSpin, 2);  // the backup's counters
    EXPECT_EQ(engine::storage().read("lr.abx.damaged-1"), "%%% not base64 %%%");
    // The restored counters are back in "lr.abx" too, so the next start finds a readable file.
    EXPECT_TRUE(RouletteSystem::Decode(*engine::storage().read("lr.abx")));
    const auto notice = RouletteSystem::Instance().TakeLoadNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("lr.abx.damaged-1"), std::string::npos);
    // Taking the notice also clears it, so it can be shown just once.
    EXPECT_FALSE(RouletteSystem::Instance().TakeLoadNotice());
}

TEST_F(RouletteTest, ADamagedFileWithoutBackupStartsTheDayAgainAndIsNeverOverwritten) {
    // The outer encoding is intact here and the fault lies in the JSON within, a different kind of
    // damage from the test above.
    engine::storage().write("lr.abx", GlobalDefine::Base64Encode("[1,2"));  // Base64 of broken JSON
    const RouletteConfig got = Load();
    EXPECT_EQ(got.mFreeSpin, 1);
    EXPECT_EQ(got.mNumberAdsRemain, 8);
    EXPECT_EQ(engine::storage().read("lr.abx.damaged-1"), GlobalDefine::Base64Encode("[1,2"));
    EXPECT_TRUE(RouletteSystem::Decode(*engine::storage().read("lr.abx")));
    EXPECT_TRUE(RouletteSystem::Instance().TakeLoadNotice());
}

}  // namespace
