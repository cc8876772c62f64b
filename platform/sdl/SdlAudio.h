#pragma once
// Sound out through SDL_mixer: each voice is a mixer channel, clips are converted once to the
// device's format and kept. A machine without a sound device gets platform/headless/NullAudio
// instead (one log line) and the game goes on.
#include "engine/audio/AudioSystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::sdl {

class SdlAudio final : public engine::AudioBackend {
public:
    // An SDL_mixer backend, or NullAudio when no device opens.
    static std::unique_ptr<engine::AudioBackend> open();
    ~SdlAudio() override;

    bool play(engine::VoiceId v, const std::shared_ptr<const engine::AudioClip>& clip, float volume, bool loop) override;
    void set_volume(engine::VoiceId v, float volume) override;
    void pause(engine::VoiceId v) override;
    void resume(engine::VoiceId v) override;
    void stop(engine::VoiceId v) override;

private:
    SdlAudio() = default;
    Mix_Chunk* chunk(const engine::AudioClip& clip);
    int channel_of(engine::VoiceId v) const;

    std::map<std::string, Mix_Chunk*> mChunks;  // by resource path
    std::vector<engine::VoiceId> mChannels;     // voice now on each channel (0: none)
};

}  // namespace platform::sdl
