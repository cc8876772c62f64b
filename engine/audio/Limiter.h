#pragma once
// The last stage of the mix: keeps the sum of every voice below full scale. A battle lands dozens
// of hits in one moment; summed plainly they pass full scale and the output clips (a crackle), so
// the mix goes through a peak limiter before it becomes 16-bit samples.
//
// Samples are floats with 1 as full scale, interleaved frames. Per frame the loudest channel feeds
// an envelope that rises fast (attack) and falls slowly (release); above `threshold` the frame is
// turned down so the envelope sits at the threshold, and the channels keep their balance. A
// transient quicker than the attack is caught by a soft knee that bends everything above the
// threshold toward `ceiling` and never reaches it, so no sample ever leaves the ceiling.
#include <cstddef>

namespace engine {

class Limiter {
public:
    struct Settings {
        float threshold = 0.8f;  // where turning down begins (about -2 dB of full scale)
        float ceiling = 0.97f;   // what no output sample reaches
        float attack_seconds = 0.002f;
        float release_seconds = 0.15f;
    };

    Limiter(int sampleRate, int channels) : Limiter(sampleRate, channels, Settings{}) {}
    Limiter(int sampleRate, int channels, const Settings& settings);

    // In place, `frames` frames of `channels` samples each.
    void process(float* samples, std::size_t frames);

    // The gain the last frame got (1: untouched).
    float gain() const { return mGain; }
    const Settings& settings() const { return mSettings; }

    // The soft knee alone: identity up to the threshold, then a smooth bend (its slope is 1 at the
    // threshold) that tends to the ceiling; odd, so negative samples mirror positive ones.
    static float soft_clip(float x, float threshold, float ceiling);

private:
    Settings mSettings;
    int mChannels;
    float mAttack;   // per-frame share of the way the envelope moves up
    float mRelease;  // and down
    float mEnvelope = 0.f;
    float mGain = 1.f;
};

}  // namespace engine
