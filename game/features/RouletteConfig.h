#pragma once
#include "engine/io/Serializer.h"

namespace GameFeatures {

// The roulette's daily spin counters. Saved field by field in this order ("lr.abx").
class RouletteConfig {
public:
    int mFreeSpin = 1;         // free spins left today
    int mNumberAdsRemain = 8;  // video spins that can still be earned today
    int mMaxAds = 8;           // video spins per day (shown only)
    int mTotalSpin = 0;        // earned spins not used yet
    int mDayOfYear = 0;        // UTC day of the year (1..366) these counters belong to
    // The UTC year of that day: the day of the year alone would take counters of 5 March as still
    // current on 5 March a year later. 0 in files written without it.
    int mYear = 0;

    PL_SERIALIZE(RouletteConfig, mFreeSpin, mNumberAdsRemain, mMaxAds, mTotalSpin, mDayOfYear, mYear)
};

}  // namespace GameFeatures
