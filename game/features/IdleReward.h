#pragma once
// What the idle chest has gathered: coins and cash per star per hour since the last claim, capped
// per claim. The time of the last claim is kept under "IdleRewardTime" as UTC ISO-8601 text
// ("2026-12-26T08:39:35Z"); files of older builds hold the month/day/year text form
// ("12/26/2026 8:39:35 AM"), which is still read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameFeatures {

struct IdleAmounts {
    int mCoins = 0;
    int mCash = 0;
    bool Any() const { return mCoins > 0 || mCash > 0; }
};

class IdleReward {
public:
    static constexpr double STAR_TO_COIN = 8.0;   // coins per star per hour
    static constexpr double STAR_TO_CASH = 0.15;  // cash per star per hour
    static constexpr int MAX_COIN = 30000;
    static constexpr int MAX_CASH = 3000;

    // The amounts for this many hours at this star total; a negative span (the clock set back
    // behind the last claim) gathers nothing.
    static IdleAmounts Accrued(int totalStars, double hours);
    // The same from two UTC times in seconds.
    static IdleAmounts AccruedBetween(int totalStars, std::int64_t lastClaimUnix, std::int64_t nowUnix);
    static IdleAmounts Doubled(IdleAmounts a) { return {a.mCoins * 2, a.mCash * 2}; }

    // "Coin earn: 400/h" and "Cash earn: 7.5/h".
    static std::string CoinRateText(int totalStars);
    static std::string CashRateText(int totalStars);

    static std::string FormatTime(std::int64_t unixSeconds);
    // Either stored form; nullopt for anything else ("null" included).
    static std::optional<std::int64_t> ParseTime(std::string_view text);
};

}  // namespace GameFeatures

using GameFeatures::IdleReward;
