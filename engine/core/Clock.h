#pragma once
// One clock for the process. Game time is kept as a whole number of ticks, a million to a fixed
// step, so "due at 3.0 s" lands on frame 180 at 60 fps every run instead of drifting to 181.
#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

class Clock {
public:
    static constexpr Ticks kTicksPerStep = 1'000'000;

    explicit Clock(double fixedStepSeconds = 1.0 / 60.0) : mStep(fixedStepSeconds) {}

    double fixed_step() const { return mStep; }
    void set_fixed_step(double seconds) { mStep = seconds; }

    float time_scale() const { return mScale; }
    void set_time_scale(float s) { mScale = s < 0.f ? 0.f : s; }

    // Scaled and real duration of the current frame, in seconds.
    float delta_time() const { return static_cast<float>(static_cast<double>(mLastScaledTicks) / kTicksPerStep * mStep); }
    float unscaled_delta_time() const { return static_cast<float>(mStep); }

    std::int64_t frame_count() const { return mFrame; }
    Ticks now() const { return mGame; }
    Ticks real_now() const { return mReal; }
    double time() const { return to_seconds(mGame); }
    double real_time() const { return to_seconds(mReal); }

    Ticks to_ticks(double seconds) const {
        if (seconds <= 0) return 0;
        return static_cast<Ticks>(std::llround(seconds / mStep * static_cast<double>(kTicksPerStep)));
    }
    double to_seconds(Ticks t) const { return static_cast<double>(t) / kTicksPerStep * mStep; }

    // Called once at the top of every frame.
    void advance() {
        ++mFrame;
        mLastScaledTicks = static_cast<Ticks>(std::llround(static_cast<double>(mScale) * kTicksPerStep));
        mGame += mLastScaledTicks;
        mReal += kTicksPerStep;
    }

private:
    double mStep;
    float mScale = 1.f;
    std::int64_t mFrame = 0;
    Ticks mGame = 0;
    Ticks mReal = 0;
    Ticks mLastScaledTicks = 0;
};

}  // namespace engine
