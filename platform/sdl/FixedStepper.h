#pragma once
// The window's clock: real time accumulates and is spent in whole fixed steps, the same step the
// headless runs take, so a battle in the window and its input replayed headless agree frame for
// frame. Rendering happens between steps, as often as the display allows.
#include <cmath>
#include <cstdint>

namespace platform::sdl {

class FixedStepper {
public:
    explicit FixedStepper(double step, int maxStepsPerFrame = 4)
        : mStep(step > 0.0 ? step : 1.0 / 60.0), mMax(maxStepsPerFrame < 1 ? 1 : maxStepsPerFrame) {}

    // Real seconds since the last rendered frame in; the engine steps to run now out. After a stall
    // (a dragged window, a breakpoint) at most the cap is run and the rest is dropped: the game
    // slows down for a moment rather than racing through seconds of battle unseen.
    int advance(double realSeconds) {
        if (!(realSeconds > 0.0)) return 0;  // negative, zero or NaN
        mAcc += realSeconds;
        int n = static_cast<int>(std::floor(mAcc / mStep + 1e-9));
        if (n > mMax) {
            mDropped += n - mMax;
            n = mMax;
            mAcc = 0.0;
            return n;
        }
        mAcc -= n * mStep;
        if (mAcc < 0.0) mAcc = 0.0;
        return n;
    }

    double step() const { return mStep; }
    double remainder() const { return mAcc; }
    std::int64_t dropped_steps() const { return mDropped; }

private:
    double mStep;
    int mMax;
    double mAcc = 0.0;
    std::int64_t mDropped = 0;
};

}  // namespace platform::sdl
