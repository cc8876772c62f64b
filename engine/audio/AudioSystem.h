#pragma once
// Sound output behind one small interface. The platform installs the backend: SDL_mixer on the
// desktop, the silent or the recording one from platform/headless elsewhere. With none installed
// the engine still numbers and times every voice and only the sound is missing, so game code that
// waits on a clip (the music rotation) runs the same on a machine without a sound device.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Numbered by the audio system, never 0, and never reused within one engine, so a voice id stays
// unambiguous when the backend changes during a run.
using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts voice `v`; false when it could not play (the clip cannot be read, no channel is free).
    virtual bool play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void set_volume(VoiceId v, float volume) = 0;
    virtual void pause(VoiceId v) = 0;
    virtual void resume(VoiceId v) = 0;
    virtual void stop(VoiceId v) = 0;
};

class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& e) : mEngine(e) {}

    // At most this many voices of one clip sound at once; one more stops the oldest of them. Twenty
    // swords landing in one moment are heard as a few, not summed twenty times past full scale, and
    // a few overlapping still sound like a crowd. 0 lifts the limit.
    int max_voices_per_clip = 4;

    // A new voice; 0 when the backend refused it. Without a backend the voice exists but is silent.
    VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void set_volume(VoiceId v, float volume);
    void pause(VoiceId v);
    void resume(VoiceId v);
    void stop(VoiceId v);

    // The voice still sounds: started, neither stopped nor taken by a newer voice of its clip, and
    // not run out (a paused voice still counts). Timed by the clock's real time, as sound is.
    bool is_sounding(VoiceId v) const;
    // Voices of `clip` sounding now.
    int voices_of(const AudioClip& clip) const;

    // Replaces the backend; nullptr leaves the engine without sound output.
    void set_backend(std::unique_ptr<AudioBackend> b) { mBackend = std::move(b); }
    AudioBackend* backend() const { return mBackend.get(); }
    Engine& engine() { return mEngine; }

private:
    struct Live {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // held, so a clip's address stays its own
        double ends_at = 0;                     // real time; loops never end by themselves
        bool loop = false;
        bool paused = false;
        double paused_at = 0;
    };
    double now() const;
    bool over(const Live& l, double t) const { return !l.loop && !l.paused && l.ends_at <= t; }
    void forget_finished();

    Engine& mEngine;
    std::unique_ptr<AudioBackend> mBackend;
    VoiceId mLastVoice = 0;
    std::vector<Live> mLive;  // in the order they started
};

}  // namespace engine
