/*
 * Checks the prize wheel's rules without any screen: the weighted draw, the angle at which a spin
 * ends, the prize amounts, and the spending and earning of spins. The random tests use fixed
 * seeds, so their results repeat from run to run. The spin test follows one config through a whole
 * sequence, each step relying on the counts the previous one left.
 */
#include "game/features/RouletteWheel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Random.h"

namespace {

TEST(RouletteWheelTest, DrawLandsOnTheFirstSectorWhoseRunningWeightReachesIt) {
    // Running sums: 9 13 16 36 42 52 70 90.
    const struct {
        int draw, sector;
    } cases[] = {{1, 0}, {9, 0}, {10, 1}, {13, 1}, {14, 2}, {36, 3}, {37, 4}, {52, 5}, {70, 6}, {71, 7}, {90, 7}};
    // Draws run from 1 to 90 and a sector includes its own running sum: 9 still belongs to sector
    // 0, and 10 is the first draw of sector 1.
    for (const auto& c : cases) EXPECT_EQ(RouletteWheel::SectorForDraw(c.draw), c.sector) << "draw " << c.draw;
    EXPECT_EQ(RouletteWheel::TotalWeight(), 90);
}

TEST(RouletteWheelTest, EachSectorWinsItsWeightsShareOfManySpins) {
    std::array<int, RouletteWheel::SECTOR_COUNT> wins{};
    constexpr int SPINS = 90000;
    // 30 seeds with 3000 spins each make the 90000, so the result does not hang on a single random
    // sequence.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::seed(seed);
        for (int i = 0; i < SPINS / 30; ++i) ++wins[static_cast<std::size_t>(RouletteWheel::DrawSector())];
    }
    for (int s = 0; s < RouletteWheel::SECTOR_COUNT; ++s) {
        // For the heaviest weight, 20 in 90, chance alone moves the share by about 0.0014 over
        // 90000 spins. The tolerance of 0.006 leaves ample room for that but not for a wrong
        // weight.
        const double expected = RouletteWheel::Sectors()[static_cast<std::size_t>(s)].mWeight / 90.0;
        const double seen = wins[static_cast<std::size_t>(s)] / static_cast<double>(SPINS);
        // Sector 0 must be near 10 % (9 in 90), not the 18 % of a draw over 1..99.
        EXPECT_NEAR(seen, expected, 0.006) << "sector " << s;
    }
}

TEST(RouletteWheelTest, SpinEndsOnItsSectorAfterFiveToSevenWholeTurns) {
    // Indexed by the number of turns itself, so it needs 8 slots to reach index 7.
    std::array<bool, 8> seenTurns{};
    engine::Random::seed(7);
    for (int i = 0; i < 300; ++i) {
        const int turns = RouletteWheel::DrawExtraTurns();
        ASSERT_GE(turns, 5);
        ASSERT_LE(turns, 7);
        seenTurns[static_cast<std::size_t>(turns)] = true;
    }
    EXPECT_TRUE(seenTurns[5] && seenTurns[6] && seenTurns[7]);
    for (int s = 0; s < RouletteWheel::SECTOR_COUNT; ++s) {
        // Removing the whole turns leaves the resting angle, which must lead back to the sector
        // that was asked for.
        const float rest = std::fmod(RouletteWheel::FinalAngle(s, 6), 360.f);
        EXPECT_EQ(RouletteWheel::SectorAtAngle(rest), s);
    }
    EXPECT_FLOAT_EQ(RouletteWheel::Ease(0.f), 0.f);
    EXPECT_FLOAT_EQ(RouletteWheel::Ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(RouletteWheel::Ease(1.f), 1.f);
    EXPECT_LT(RouletteWheel::Ease(0.1f), 0.1f);  // a slow start
}

TEST(RouletteWheelTest, SectorAmountsGrowWithStars) {
    EXPECT_EQ(RouletteWheel::SectorAmount(100, 0), 100);
    // Each star adds 2 % of the base: 100 with 75 stars gives 250, and 30 with 10 stars gives 36.
    EXPECT_EQ(RouletteWheel::SectorAmount(100, 75), 250);
    EXPECT_EQ(RouletteWheel::SectorAmount(30, 10), 36);
}

TEST(RouletteWheelTest, FreeSpinsGoFirstAndTheButtonSaysSo) {
    GameFeatures::RouletteConfig c;
    c.mFreeSpin = 1;
    c.mTotalSpin = 2;
    auto b = RouletteWheel::ButtonsFor(c);
    EXPECT_TRUE(b.mSpinInteractable && b.mFreeLabel);
    EXPECT_FALSE(b.mBadgeShown);

    // The free spin is used while the two others stay untouched.
    ASSERT_TRUE(RouletteWheel::UseSpin(c));
    EXPECT_EQ(c.mFreeSpin, 0);
    EXPECT_EQ(c.mTotalSpin, 2);
    b = RouletteWheel::ButtonsFor(c);
    EXPECT_TRUE(b.mSpinInteractable && b.mBadgeShown);
    EXPECT_FALSE(b.mFreeLabel);
    EXPECT_EQ(b.mBadgeCount, 2);

    // These two calls use up the remaining spins; the third must refuse.
    ASSERT_TRUE(RouletteWheel::UseSpin(c));
    ASSERT_TRUE(RouletteWheel::UseSpin(c));
    EXPECT_FALSE(RouletteWheel::UseSpin(c));
    EXPECT_FALSE(RouletteWheel::ButtonsFor(c).mSpinInteractable);

    // One remaining ad grants exactly one spin, so the total rises from 0 to 1 and the second
    // request fails.
    c.mNumberAdsRemain = 1;
    EXPECT_TRUE(RouletteWheel::EarnSpin(c));
    EXPECT_FALSE(RouletteWheel::EarnSpin(c));
    EXPECT_EQ(c.mTotalSpin, 1);
}

}  // namespace
