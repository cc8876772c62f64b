/*
 * Pins the random source and the calendar conversions to known results. Both keep state that
 * outlives a single call: Random::seed restarts the number sequence, and Calendar::set_override
 * replaces the current time until it is cleared. The tests therefore seed or pin first, then
 * compare.
 */
#include "engine/core/Calendar.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

TEST(RandomTest, IntegerRangeExcludesUpperBoundAndSameSeedRepeats) {
    Random::seed(42);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        first.push_back(v);
    }
    // With 2000 draws over four values a missing one is practically impossible, so equality shows
    // that 6 is reached and 7 is not.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(42);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::range(3, 7), first[static_cast<size_t>(i)]);
}

TEST(RandomTest, FloatRangeIsInclusive) {
    Random::seed(7);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
}

TEST(CalendarTest, ConvertsAcrossYearEndAndCanBePinned) {
    // The last two fields are the day of the year, counted from 1, and the weekday with Sunday as
    // 0: 29 February 2028 is day 31 + 29 = 60, a Tuesday.
    struct Case {
        int y, m, d, doy, dow;
    } cases[] = {{1970, 1, 1, 1, 4}, {2026, 12, 31, 365, 4}, {2027, 1, 1, 1, 5}, {2028, 2, 29, 60, 2}, {2028, 12, 31, 366, 0}};
    for (const auto& c : cases) {
        DateTime t = Calendar::from_unix(Calendar::to_unix(c.y, c.m, c.d, 13, 5, 9));
        EXPECT_EQ(t.year, c.y);
        EXPECT_EQ(t.month, c.m);
        EXPECT_EQ(t.day, c.d);
        EXPECT_EQ(t.day_of_year, c.doy) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.day_of_week, c.dow) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.hour, 13);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 9);
    }
    Calendar::set_override(Calendar::to_unix(2026, 12, 31, 23, 59, 59));
    Calendar::advance(1);
    EXPECT_EQ(Calendar::now_utc().year, 2027);
    EXPECT_EQ(Calendar::now_utc().day_of_year, 1);
    // The override would otherwise stay in force for later tests in the same process.
    Calendar::set_override(std::nullopt);
    EXPECT_GT(Calendar::now_utc().year, 2024);
}
