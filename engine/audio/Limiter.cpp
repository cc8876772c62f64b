#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The share of the remaining way an envelope moves each frame so that it covers about 63 % of a
// step in `seconds`.
float coefficient(float seconds, int sampleRate) {
    if (seconds <= 0.f || sampleRate <= 0) return 1.f;
    return 1.f - std::exp(-1.f / (seconds * static_cast<float>(sampleRate)));
}
}  // namespace

Limiter::Limiter(int sampleRate, int channels, const Settings& settings)
    : mSettings(settings),
      mChannels(std::max(1, channels)),
      mAttack(coefficient(settings.attack_seconds, sampleRate)),
      mRelease(coefficient(settings.release_seconds, sampleRate)) {
    mSettings.ceiling = std::clamp(mSettings.ceiling, 0.01f, 1.f);
    mSettings.threshold = std::clamp(mSettings.threshold, 0.f, mSettings.ceiling);
}

float Limiter::soft_clip(float x, float threshold, float ceiling) {
    const float a = std::fabs(x);
    if (a <= threshold) return x;
    const float room = ceiling - threshold;
    if (room <= 0.f) return std::copysign(ceiling, x);
    // tanh leaves the threshold with slope 1 and approaches the ceiling without touching it; in
    // floats it rounds to 1 far out, hence the cap just under the ceiling.
    const float bent = threshold + room * std::tanh((a - threshold) / room);
    return std::copysign(std::min(bent, std::nextafter(ceiling, 0.f)), x);
}

void Limiter::process(float* samples, std::size_t frames) {
    const float t = mSettings.threshold;
    const float c = mSettings.ceiling;
    const auto channels = static_cast<std::size_t>(mChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0.f;
        for (std::size_t ch = 0; ch < channels; ++ch) peak = std::max(peak, std::fabs(frame[ch]));
        mEnvelope += (peak - mEnvelope) * (peak > mEnvelope ? mAttack : mRelease);
        mGain = mEnvelope > t && mEnvelope > 0.f ? t / mEnvelope : 1.f;
        for (std::size_t ch = 0; ch < channels; ++ch) frame[ch] = soft_clip(frame[ch] * mGain, t, c);
    }
}

}  // namespace engine
