/*
 * Checks the reward earned while away, as pure arithmetic on stars and hours, and the text form of
 * the claim time it is measured from.
 */
#include "game/features/IdleReward.h"

#include <gtest/gtest.h>

#include "engine/core/Calendar.h"

namespace {

TEST(IdleRewardTest, AmountsByStarsAndHoursWithTheirCaps) {
    // The rows fit 8 coins and 0.15 cash per star and hour: 50 stars for 3 hours give 1200 and
    // 22.5. Coins stop at 30000 and cash at 3000, each on its own, so one can be capped while the
    // other is not.
    const struct {
        int stars;
        double hours;
        int coins, cash;
    } cases[] = {
        {50, 3.0, 1200, 22},                                            // 22.5 cash truncated
        {200, 30.0, 30000, 900},                                        // 48000 coins capped
        {5000, 10.0, 30000, 3000}, {0, 100.0, 0, 0}, {50, -5.0, 0, 0},  // the clock set back behind the last claim
    };
    for (const auto& c : cases) {
        const auto a = IdleReward::Accrued(c.stars, c.hours);
        EXPECT_EQ(a.mCoins, c.coins) << c.stars << " stars, " << c.hours << " h";
        EXPECT_EQ(a.mCash, c.cash) << c.stars << " stars, " << c.hours << " h";
    }
    // Doubling works on the truncated amounts: 22 becomes 44, not the 45 that 22.5 would give.
    const auto doubled = IdleReward::Doubled(IdleReward::Accrued(50, 3.0));
    EXPECT_EQ(doubled.mCoins, 2400);
    EXPECT_EQ(doubled.mCash, 44);
    EXPECT_FALSE(IdleReward::Accrued(0, 3.0).Any());
    EXPECT_EQ(IdleReward::CoinRateText(0), "Coin earn: 0/h");
    EXPECT_EQ(IdleReward::CashRateText(0), "Cash earn: 0.0/h");
    EXPECT_EQ(IdleReward::CashRateText(50), "Cash earn: 7.5/h");
}

TEST(IdleRewardTest, ClaimTimeIsUtcIsoTextAndTheOldFormStillReads) {
    const std::int64_t t = engine::Calendar::to_unix(2026, 12, 26, 20, 39, 35);
    EXPECT_EQ(IdleReward::FormatTime(t), "2026-12-26T20:39:35Z");
    EXPECT_EQ(IdleReward::ParseTime("2026-12-26T20:39:35Z"), t);
    EXPECT_EQ(IdleReward::ParseTime("12/26/2026 8:39:35 PM"), t);
    EXPECT_EQ(IdleReward::ParseTime("12/26/2026 20:39:35"), t);
    // In the 12-hour form, 12 AM is hour 0 and not hour 12.
    EXPECT_EQ(IdleReward::ParseTime("12/26/2026 12:05:00 AM"), engine::Calendar::to_unix(2026, 12, 26, 0, 5, 0));
    for (const char* bad : {"null", "", "2026-13-01T00:00:00Z", "26.12.2026 20:39:35", "12/26/2026 13:00:00 PM", "garbage"})
        EXPECT_FALSE(IdleReward::ParseTime(bad).has_value()) << bad;
    // Times are in seconds, so 3 * 3600 is the three hours of the first table row.
    EXPECT_EQ(IdleReward::AccruedBetween(50, t, t + 3 * 3600).mCoins, 1200);
    EXPECT_EQ(IdleReward::AccruedBetween(50, t + 3600, t).mCoins, 0);
}

}  // namespace
