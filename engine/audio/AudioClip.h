#pragma once
// A sound by resource path ("Audio/Sfx/hit" is content/Audio/Sfx/hit.wav). The engine reads the
// WAV itself so a headless run knows every clip's length, as the game waits on some of them.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioClip {
    std::string path;  // resource path
    int sample_rate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved
    float length() const {
        return sample_rate > 0 && channels > 0 ? static_cast<float>(samples.size()) / static_cast<float>(channels * sample_rate) : 0.f;
    }

    // Parses 16-bit PCM WAV bytes; `name` goes into the error message.
    static AudioClip from_wav(const std::string& bytes, const std::string& name);
    // Loads (and caches) a clip by resource path; throws AudioError naming the path.
    static std::shared_ptr<const AudioClip> load(const std::string& path);
    static void clear_cache();
};

// 16-bit PCM WAV bytes, for our generators and tests.
std::string encode_wav(const std::vector<std::int16_t>& samples, int sampleRate, int channels);

}  // namespace engine
