#pragma once
// Sound out through SDL_mixer's device, mixed by us: SDL_mixer opens the device and converts each
// clip once to the device's rate and format, and its post-mix hook hands us the output buffer, where
// every voice is summed in floats and the sum goes through the engine's limiter before it becomes
// 16-bit samples. SDL_mixer's own channels would add in 16 bits and clip at every loud moment.
// A machine without a sound device gets platform/headless/NullAudio instead (one log line) and
// the game goes on.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::sdl {

class SdlAudio final : public engine::AudioBackend {
public:
    // An SDL_mixer backend, or NullAudio when no device opens.
    static std::unique_ptr<engine::AudioBackend> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool play(engine::VoiceId v, const std::shared_ptr<const engine::AudioClip>& clip, float volume, bool loop) override;
    void set_volume(engine::VoiceId v, float volume) override;
    void pause(engine::VoiceId v) override;
    void resume(engine::VoiceId v) override;
    void stop(engine::VoiceId v) override;

    // Every voice is turned down by this before the limiter: the usual few sounds at once pass
    // untouched, and the limiter only has to act when a battle piles them up.
    static constexpr float kHeadroom = 0.7f;

private:
    SdlAudio(int rate, int channels);
    Mix_Chunk* chunk(const engine::AudioClip& clip);
    // On the device's thread: the voices summed into `stream` (16-bit, interleaved).
    static void post_mix(void* self, std::uint8_t* stream, int len);
    void mix(std::int16_t* out, std::size_t samples);

    struct Voice {
        engine::VoiceId id = 0;
        const std::int16_t* data = nullptr;  // the chunk's converted samples
        std::size_t length = 0;              // samples in `data`
        std::size_t at = 0;                  // next sample to play
        float gain = 1.f;
        bool loop = false;
        bool paused = false;
    };

    int mChannels;                              // of the device
    std::map<std::string, Mix_Chunk*> mChunks;  // by resource path; only the game's thread touches it
    std::mutex mMutex;                          // guards mVoices between the game and the device
    std::vector<Voice> mVoices;
    // The device's thread only.
    std::vector<float> mBus;
    engine::Limiter mLimiter;
};

}  // namespace platform::sdl
