#include "platform/sdl/SdlAudio.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "platform/headless/NullAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {
// Voices sounding at once, all clips together; one more is skipped (the engine already keeps each
// clip to a few voices, so this is only reached when a whole battle sounds at once).
constexpr std::size_t kMaxVoices = 32;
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
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_OpenAudio lets the device change the rate and the channel count, never the sample format.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        engine::log::info("sound device opened in a format the mixer does not take: the game plays silently");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<engine::headless::NullAudio>();
    }
    engine::log::info("sound out: ", rate, " Hz, ", channels, " channels, 16-bit");
    std::unique_ptr<SdlAudio> a(new SdlAudio(rate, channels));
    Mix_AllocateChannels(0);  // SDL_mixer mixes nothing itself
    Mix_SetPostMix(&SdlAudio::post_mix, a.get());
    return a;
}

SdlAudio::SdlAudio(int rate, int channels) : mChannels(channels), mLimiter(rate, channels) {}

SdlAudio::~SdlAudio() {
    Mix_SetPostMix(nullptr, nullptr);  // waits for a mix under way: no callback sees us go
    Mix_CloseAudio();
    for (auto& [path, c] : mChunks) Mix_FreeChunk(c);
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

bool SdlAudio::play(engine::VoiceId v, const std::shared_ptr<const engine::AudioClip>& clip, float volume, bool loop) {
    if (!clip) return false;
    Mix_Chunk* c = chunk(*clip);
    if (!c || c->alen < sizeof(std::int16_t)) return false;
    Voice voice;
    voice.id = v;
    voice.data = reinterpret_cast<const std::int16_t*>(c->abuf);
    // Whole frames only, so a looping voice comes back to its first channel.
    const std::size_t frames = c->alen / sizeof(std::int16_t) / static_cast<std::size_t>(mChannels);
    voice.length = frames * static_cast<std::size_t>(mChannels);
    voice.gain = std::clamp(volume, 0.f, 1.f);
    voice.loop = loop;
    if (voice.length == 0) return false;
    const std::lock_guard lock(mMutex);
    if (mVoices.size() >= kMaxVoices) return false;  // this one sound is skipped
    mVoices.push_back(voice);
    return true;
}

void SdlAudio::set_volume(engine::VoiceId v, float volume) {
    const std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices)
        if (voice.id == v) voice.gain = std::clamp(volume, 0.f, 1.f);
}

void SdlAudio::pause(engine::VoiceId v) {
    const std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices)
        if (voice.id == v) voice.paused = true;
}

void SdlAudio::resume(engine::VoiceId v) {
    const std::lock_guard lock(mMutex);
    for (Voice& voice : mVoices)
        if (voice.id == v) voice.paused = false;
}

void SdlAudio::stop(engine::VoiceId v) {
    const std::lock_guard lock(mMutex);
    mVoices.erase(std::remove_if(mVoices.begin(), mVoices.end(), [v](const Voice& voice) { return voice.id == v; }), mVoices.end());
}

void SdlAudio::post_mix(void* self, std::uint8_t* stream, int len) {
    if (!self || !stream || len <= 0) return;
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

void SdlAudio::mix(std::int16_t* out, std::size_t samples) {
    mBus.assign(samples, 0.f);
    {
        const std::lock_guard lock(mMutex);
        for (Voice& voice : mVoices) {
            if (voice.paused) continue;
            const float g = voice.gain * kHeadroom / 32768.f;
            std::size_t i = 0;
            while (i < samples && voice.at < voice.length) {
                const std::size_t n = std::min(samples - i, voice.length - voice.at);
                const std::int16_t* src = voice.data + voice.at;
                for (std::size_t k = 0; k < n; ++k) mBus[i + k] += static_cast<float>(src[k]) * g;
                i += n;
                voice.at += n;
                if (voice.at >= voice.length && voice.loop) voice.at = 0;
            }
        }
        mVoices.erase(std::remove_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return !v.loop && v.at >= v.length; }),
                      mVoices.end());
    }
    mLimiter.process(mBus.data(), samples / static_cast<std::size_t>(mChannels));
    // What SDL_mixer left in the buffer (silence: it plays nothing itself) is replaced.
    for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mBus[i], -1.f, 1.f) * 32767.f));
}

}  // namespace platform::sdl
