#include "platform/sdl/SdlAudio.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "platform/headless/NullAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace platform::sdl {

namespace {
constexpr int kChannels = 32;

int mixer_volume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<engine::AudioBackend> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log::info("no sound device (", SDL_GetError(), "): the game plays silently");
        return std::make_unique<engine::headless::NullAudio>();
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log::info("no sound device (", Mix_GetError(), "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<engine::headless::NullAudio>();
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    a->mChannels.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
    return a;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [path, c] : mChunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const engine::AudioClip& clip) {
    if (auto it = mChunks.find(clip.path); it != mChunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (!clip.samples.empty()) {
        // The engine already holds the samples; SDL_mixer converts a WAV image of them to the
        // device's rate and format once.
        const std::string wav = engine::encode_wav(clip.samples, clip.sample_rate, clip.channels);
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    } else if (!clip.path.empty() && clip.path.find("..") == std::string::npos && clip.path.front() != '/') {
        c = Mix_LoadWAV((engine::resources::content_root() / (clip.path + ".wav")).string().c_str());
    }
    if (!c) engine::log::warn("sound ", clip.path, " cannot be played: ", Mix_GetError());
    mChunks.emplace(clip.path, c);  // a failure is remembered too, and reported once
    return c;
}

int SdlAudio::channel_of(engine::VoiceId v) const {
    if (v == 0) return -1;
    for (std::size_t i = 0; i < mChannels.size(); ++i)
        if (mChannels[i] == v) return static_cast<int>(i);
    return -1;
}

bool SdlAudio::play(engine::VoiceId v, const std::shared_ptr<const engine::AudioClip>& clip, float volume, bool loop) {
    if (!clip) return false;
    Mix_Chunk* c = chunk(*clip);
    if (!c) return false;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return false;  // every channel busy: this one sound is skipped
    Mix_Volume(ch, mixer_volume(volume));
    if (static_cast<std::size_t>(ch) >= mChannels.size()) mChannels.resize(static_cast<std::size_t>(ch) + 1, 0);
    // A finished voice's channel is reused; its old id no longer reaches the new sound.
    mChannels[static_cast<std::size_t>(ch)] = v;
    return true;
}

void SdlAudio::set_volume(engine::VoiceId v, float volume) {
    if (int ch = channel_of(v); ch >= 0) Mix_Volume(ch, mixer_volume(volume));
}
void SdlAudio::pause(engine::VoiceId v) {
    if (int ch = channel_of(v); ch >= 0) Mix_Pause(ch);
}
void SdlAudio::resume(engine::VoiceId v) {
    if (int ch = channel_of(v); ch >= 0) Mix_Resume(ch);
}
void SdlAudio::stop(engine::VoiceId v) {
    if (int ch = channel_of(v); ch >= 0) {
        Mix_HaltChannel(ch);
        mChannels[static_cast<std::size_t>(ch)] = 0;
    }
}

}  // namespace platform::sdl
