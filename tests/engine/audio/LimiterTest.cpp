// The mix's limiter: untouched below its threshold, never at full scale above it, and back to
// untouched once the loud moment has passed.
#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Limiter;

namespace {

constexpr int kRate = 44100;

// A stereo sine of `amplitude` (1 is full scale), `seconds` long.
std::vector<float> sine(float amplitude, float seconds, float hz = 440.f) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> s(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float v = amplitude * std::sin(6.2831853f * hz * static_cast<float>(f) / kRate);
        s[2 * f] = v;
        s[2 * f + 1] = 0.5f * v;
    }
    return s;
}

float peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0.f;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(SoftClip, IsTheIdentityUpToTheThresholdThenBendsTowardTheCeiling) {
    const float t = 0.8f, c = 0.97f;
    struct Case {
        float in;
        float low, high;  // bounds of the answer
    };
    const Case cases[] = {{0.f, 0.f, 0.f},    {0.5f, 0.5f, 0.5f},  {0.8f, 0.8f, 0.8f},   {-0.8f, -0.8f, -0.8f},  {0.81f, 0.8099f, 0.81f},
                          {1.f, 0.9f, 0.97f}, {4.f, 0.96f, 0.97f}, {1e6f, 0.96f, 0.97f}, {-1e6f, -0.97f, -0.96f}};
    for (const Case& k : cases) {
        const float out = Limiter::soft_clip(k.in, t, c);
        EXPECT_GE(out, k.low) << k.in;
        EXPECT_LE(out, k.high) << k.in;
        EXPECT_LT(std::fabs(out), c) << "never the ceiling itself: " << k.in;
    }
    // Rising and smooth: no step anywhere, slope 1 where the bend starts.
    float last = Limiter::soft_clip(0.f, t, c);
    for (float x = 0.001f; x < 3.f; x += 0.001f) {
        const float y = Limiter::soft_clip(x, t, c);
        EXPECT_GE(y, last) << x;
        EXPECT_LE(y - last, 0.0011f) << x;
        last = y;
    }
    const float slope = (Limiter::soft_clip(t + 1e-3f, t, c) - Limiter::soft_clip(t, t, c)) / 1e-3f;
    EXPECT_NEAR(slope, 1.f, 0.01f);
}

TEST(Limiter, QuietMixPassesUntouched) {
    Limiter lim(kRate, 2);
    std::vector<float> s = sine(0.6f, 0.5f);
    const std::vector<float> before = s;
    lim.process(s.data(), s.size() / 2);
    EXPECT_EQ(s, before);
    EXPECT_FLOAT_EQ(lim.gain(), 1.f);
}

// Twenty hits at once: eight times full scale goes in, and nothing reaches full scale.
TEST(Limiter, LoudMixStaysUnderTheCeilingAndKeepsTheBalance) {
    Limiter lim(kRate, 2);
    std::vector<float> s = sine(8.f, 0.5f);
    lim.process(s.data(), s.size() / 2);
    EXPECT_LT(peak(s), lim.settings().ceiling);
    EXPECT_LT(lim.gain(), 0.2f);
    // After the attack, the frame is turned down as a whole: the right channel stays half the left.
    const std::size_t settled = 2 * static_cast<std::size_t>(0.1f * kRate);
    int compared = 0;
    for (std::size_t i = settled; i < s.size(); i += 2) {
        if (std::fabs(s[i]) <= 0.1f || std::fabs(s[i]) >= lim.settings().threshold) continue;
        EXPECT_NEAR(s[i + 1] / s[i], 0.5f, 0.02f) << i;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
    // Held at about the threshold once the envelope has caught up.
    EXPECT_NEAR(peak(s, settled), lim.settings().threshold, 0.05f);
}

// The loud moment ends: within half a second the quiet sound is back at its own level.
TEST(Limiter, ReleasesAfterTheLoudMoment) {
    Limiter lim(kRate, 2);
    std::vector<float> loud = sine(4.f, 0.2f);
    lim.process(loud.data(), loud.size() / 2);
    std::vector<float> quiet = sine(0.3f, 1.f);
    lim.process(quiet.data(), quiet.size() / 2);
    EXPECT_GT(lim.gain(), 0.99f);
    const std::size_t late = 2 * static_cast<std::size_t>(0.6f * kRate);
    EXPECT_NEAR(peak(quiet, late), 0.3f, 0.005f);
    // Early on it is still turned down, not cut off.
    EXPECT_LT(peak(std::vector<float>(quiet.begin(), quiet.begin() + 2 * kRate / 50)), 0.3f);
    EXPECT_GT(peak(std::vector<float>(quiet.begin(), quiet.begin() + 2 * kRate / 50)), 0.05f);
}

}  // namespace
