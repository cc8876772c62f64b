#pragma once
// A sound emitter on a scene object: one main voice (music, a looping aura) plus one-shots that
// play over it. Lengths run in real time, as a sound keeps playing while a battle is paused
// unless it is paused itself.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool play_on_start = false;

    void set_clip(const std::string& path) { clip = AudioClip::load(path); }
    float volume() const { return mVolume; }
    void set_volume(float v);
    bool mute() const { return mMute; }
    void set_mute(bool m);

    void play();
    // Over whatever plays; the source's volume times `scale`.
    void play_one_shot(const std::shared_ptr<const AudioClip>& c, float scale = 1.f);
    void pause();   // keeps the position
    void resume();  // continues a paused voice
    void stop();
    // The main voice is audible: started, not paused, not stopped, not run out.
    bool is_playing() const;
    bool is_paused() const { return mPaused; }
    // One-shots still sounding.
    int one_shots_playing() const;

protected:
    void on_start() override;
    void on_disable() override;
    void on_destroy() override;

private:
    AudioSystem& audio() const;
    float effective() const { return mMute ? 0.f : mVolume; }

    float mVolume = 1.f;
    bool mMute = false;
    VoiceId mVoice = 0;
    bool mPaused = false;
    double mStartedAt = 0;  // real time
    double mPausedAt = 0;
    double mPausedFor = 0;
    struct Shot {
        VoiceId voice;
        double endsAt;
    };
    mutable std::vector<Shot> mShots;
};

}  // namespace engine
