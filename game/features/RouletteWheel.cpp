/*
 * Decides which sector a roulette spin wins, what amount it shows and how the wheel turns to it.
 * DrawSector picks by weight, FinalAngle and Ease give the motion, and SectorAtAngle maps a
 * resting angle back to its sector. UseSpin and EarnSpin change only the config passed in, so
 * saving it is left to the caller.
 */
#include "game/features/RouletteWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace GameFeatures {

// Array order fixes the sector numbers, so index 7 is the one resting at 0 degrees. The weights
// add up to 90.
const std::array<RouletteSector, RouletteWheel::SECTOR_COUNT>& RouletteWheel::Sectors() {
    static const std::array<RouletteSector, SECTOR_COUNT> sectors{{
        {45.f, 1, 9},
        {90.f, 0, 4},
        {135.f, 1, 3},
        {180.f, 0, 20},
        {225.f, 1, 6},
        {270.f, 0, 10},
        {315.f, 0, 18},
        {0.f, 0, 20},
    }};
    return sectors;
}

int RouletteWheel::TotalWeight() {
    int sum = 0;
    for (const RouletteSector& s : Sectors()) sum += s.mWeight;
    return sum;
}

// The running sums are 9, 13, 16, 36, 42, 52, 70 and 90, so draw 13 gives sector 1 and draw 14
// gives sector 2.
int RouletteWheel::SectorForDraw(int draw) {
    int running = 0;
    for (int i = 0; i < SECTOR_COUNT; ++i) {
        running += Sectors()[static_cast<std::size_t>(i)].mWeight;
        if (running >= draw) return i;
    }
    return 0;  // only for a draw past the sum, which DrawSector never makes
}

int RouletteWheel::DrawSector() { return SectorForDraw(engine::Random::range(1, TotalWeight() + 1)); }

int RouletteWheel::SectorAmount(int baseAmount, int totalStars) {
    // With base 3 and 20 stars the bonus is 1.2, cut to 1, so 4 is shown. The clamp keeps the
    // value within int before the cast.
    const double bonus = std::trunc(static_cast<double>(totalStars) / 50.0 * baseAmount);
    return baseAmount + static_cast<int>(std::clamp(bonus, 0.0, 1.0e9));
}

float RouletteWheel::FinalAngle(int sector, int extraTurns) {
    return Sectors()[static_cast<std::size_t>(std::clamp(sector, 0, SECTOR_COUNT - 1))].mStopAngle + 360.f * static_cast<float>(extraTurns);
}

int RouletteWheel::DrawExtraTurns() { return engine::Random::range(MIN_EXTRA_TURNS, MAX_EXTRA_TURNS + 1); }

float RouletteWheel::Ease(float p) {
    p = std::clamp(p, 0.f, 1.f);
    return p * p * p * (p * (6.f * p - 15.f) + 10.f);
}

int RouletteWheel::SectorAtAngle(float angle) {
    for (int i = 0; i < SECTOR_COUNT; ++i)
        if (std::fabs(Sectors()[static_cast<std::size_t>(i)].mStopAngle - angle) < 0.5f) return i;
    return -1;
}

// A free spin hides the badge even while earned ones wait: 1 free and 3 earned give the free
// label, with mBadgeCount 3 not shown.
RouletteWheel::Buttons RouletteWheel::ButtonsFor(const RouletteConfig& config) {
    Buttons b;
    if (config.mFreeSpin > 0 || config.mTotalSpin > 0) {
        b.mSpinInteractable = true;
        b.mFreeLabel = config.mFreeSpin > 0;
        b.mBadgeShown = !b.mFreeLabel;
        b.mBadgeCount = config.mTotalSpin;
    }
    return b;
}

bool RouletteWheel::UseSpin(RouletteConfig& config) {
    if (config.mFreeSpin > 0) {
        --config.mFreeSpin;
        return true;
    }
    if (config.mTotalSpin > 0) {
        --config.mTotalSpin;
        return true;
    }
    return false;
}

bool RouletteWheel::EarnSpin(RouletteConfig& config) {
    if (config.mNumberAdsRemain <= 0) return false;
    --config.mNumberAdsRemain;
    ++config.mTotalSpin;
    return true;
}

}  // namespace GameFeatures
