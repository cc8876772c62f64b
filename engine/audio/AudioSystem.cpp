/*
 * Keeps a timed record of each started clip beside the optional backend, and answers questions
 * about voices from those records alone. Playing first drops finished records, then evicts old
 * voices of the same clip, then numbers the new one; pausing, resuming and stopping update the
 * record and pass the call on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

double AudioSystem::now() const { return mEngine.clock().real_time(); }

void AudioSystem::forget_finished() {
    const double t = now();
    mLive.erase(std::remove_if(mLive.begin(), mLive.end(), [&](const Live& l) { return over(l, t); }), mLive.end());
}

VoiceId AudioSystem::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    forget_finished();
    if (clip && max_voices_per_clip > 0) {
        // The oldest voices of the clip make room; the new hit is the one the player just caused.
        int same = 0;
        for (const Live& l : mLive) same += l.clip == clip ? 1 : 0;
        // Records are in starting order, so the walk meets the oldest first. With a limit of 4 and
        // 4 sounding, one is stopped and the new voice makes 4 again.
        for (auto it = mLive.begin(); it != mLive.end() && same >= max_voices_per_clip;) {
            if (it->clip != clip) {
                ++it;
                continue;
            }
            if (mBackend) mBackend->stop(it->id);
            it = mLive.erase(it);
            --same;
        }
    }
    const VoiceId v = ++mLastVoice;
    // A refused voice uses up its number but gets no record, so it never counts as sounding.
    if (mBackend && !mBackend->play(v, clip, volume, loop)) return 0;
    if (clip) mLive.push_back({v, clip, now() + static_cast<double>(clip->length()), loop, false, 0});
    return v;
}

void AudioSystem::set_volume(VoiceId v, float volume) {
    if (mBackend) mBackend->set_volume(v, volume);
}

void AudioSystem::pause(VoiceId v) {
    // A voice that has run out must not be marked paused: a paused one never counts as over and
    // would seem to sound on.
    for (Live& l : mLive)
        if (l.id == v && !l.paused && !over(l, now())) {
            l.paused = true;
            l.paused_at = now();
        }
    if (mBackend) mBackend->pause(v);
}

void AudioSystem::resume(VoiceId v) {
    for (Live& l : mLive)
        if (l.id == v && l.paused) {
            l.paused = false;
            // The end moves by the time spent paused: due at 10, paused at 4 and resumed at 7, the
            // voice ends at 13.
            l.ends_at += now() - l.paused_at;
        }
    if (mBackend) mBackend->resume(v);
}

void AudioSystem::stop(VoiceId v) {
    mLive.erase(std::remove_if(mLive.begin(), mLive.end(), [&](const Live& l) { return l.id == v; }), mLive.end());
    if (mBackend) mBackend->stop(v);
}

bool AudioSystem::is_sounding(VoiceId v) const {
    const double t = now();
    return std::any_of(mLive.begin(), mLive.end(), [&](const Live& l) { return l.id == v && !over(l, t); });
}

int AudioSystem::voices_of(const AudioClip& clip) const {
    const double t = now();
    return static_cast<int>(std::count_if(mLive.begin(), mLive.end(), [&](const Live& l) { return l.clip.get() == &clip && !over(l, t); }));
}

}  // namespace engine
