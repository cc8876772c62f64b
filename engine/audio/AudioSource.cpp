#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSource::audio() const { return engine().service<AudioSystem>(); }

void AudioSource::on_start() {
    if (play_on_start && clip) play();
}

void AudioSource::set_volume(float v) {
    mVolume = std::clamp(v, 0.f, 1.f);
    if (mVoice) audio().set_volume(mVoice, effective());
}

void AudioSource::set_mute(bool m) {
    mMute = m;
    if (mVoice) audio().set_volume(mVoice, effective());
}

void AudioSource::play() {
    if (!clip) return;
    if (mVoice) audio().stop(mVoice);
    mVoice = audio().play(clip, effective(), loop);
    mPaused = false;
    mStartedAt = engine().clock().real_time();
    mPausedFor = 0;
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& c, float scale) {
    if (!c) return;
    VoiceId v = audio().play(c, effective() * std::clamp(scale, 0.f, 1.f), false);
    if (v) mShots.push_back({v, engine().clock().real_time() + c->length()});
}

void AudioSource::pause() {
    if (!mVoice || mPaused) return;
    audio().pause(mVoice);
    mPaused = true;
    mPausedAt = engine().clock().real_time();
}

void AudioSource::resume() {
    if (!mVoice || !mPaused) return;
    audio().resume(mVoice);
    mPaused = false;
    mPausedFor += engine().clock().real_time() - mPausedAt;
}

void AudioSource::stop() {
    if (mVoice) audio().stop(mVoice);
    mVoice = 0;
    mPaused = false;
    for (auto& s : mShots) audio().stop(s.voice);
    mShots.clear();
}

bool AudioSource::is_playing() const {
    if (!mVoice || mPaused || !clip) return false;
    if (loop) return true;
    // A microsecond of slack: frame times are sums of fixed steps and need not add up exactly.
    return engine().clock().real_time() - mStartedAt - mPausedFor + 1e-6 < static_cast<double>(clip->length());
}

int AudioSource::one_shots_playing() const {
    double now = engine().clock().real_time();
    // A shot the audio system let a newer voice of its clip take is over too.
    const AudioSystem& a = audio();
    mShots.erase(std::remove_if(mShots.begin(), mShots.end(), [&](const Shot& s) { return s.endsAt <= now || !a.is_sounding(s.voice); }),
                 mShots.end());
    return static_cast<int>(mShots.size());
}

void AudioSource::on_disable() {
    // A hidden object falls silent, as engines do; its clip starts again when played again.
    stop();
}

void AudioSource::on_destroy() { stop(); }

}  // namespace engine
