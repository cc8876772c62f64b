// The window's accumulator: real time spent in whole fixed steps, the same steps as headless.
#include "platform/sdl/FixedStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using platform::sdl::FixedStepper;

TEST(FixedStepper, DisplayRatesStepTheSameGameTime) {
    // One second of real time is sixty steps whatever the display's rate.
    for (double hz : {30.0, 60.0, 75.0, 144.0, 240.0}) {
        FixedStepper s(1.0 / 60.0);
        int steps = 0;
        for (int f = 0; f < static_cast<int>(std::lround(hz)); ++f) steps += s.advance(1.0 / hz);
        EXPECT_EQ(steps, 60) << hz << " Hz";
        EXPECT_EQ(s.dropped_steps(), 0);
    }
}

TEST(FixedStepper, CountsPerFrame) {
    FixedStepper s(1.0 / 60.0, 4);
    std::vector<int> got;
    for (double dt : {1.0 / 120.0, 1.0 / 120.0, 1.0 / 30.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1.0 / 60.0})
        got.push_back(s.advance(dt));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 0, 0, 0, 1}));
}

TEST(FixedStepper, AStallRunsAtMostTheCapAndDropsTheRest) {
    FixedStepper s(1.0 / 60.0, 4);
    EXPECT_EQ(s.advance(0.5), 4);  // half a second frozen: 30 steps due
    EXPECT_EQ(s.dropped_steps(), 26);
    EXPECT_EQ(s.remainder(), 0.0);
    EXPECT_EQ(s.advance(1.0 / 60.0), 1) << "then back to one step a frame";
}
