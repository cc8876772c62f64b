/*
 * Turns each backend call into a log entry stamped with the current frame. Calls after play carry
 * just a voice number, so mClips remembers which clip each voice started with and add looks it up.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

namespace engine::headless {

RecordingAudio::Entry& RecordingAudio::add(std::string action, VoiceId v) {
    Entry e;
    e.action = std::move(action);
    e.voice = v;
    e.frame = mEngine ? mEngine->clock().frame_count() : 0;
    // There is no early exit, so if a voice number comes up twice the latest clip wins.
    for (auto& [id, path] : mClips)
        if (id == v) e.clip = path;
    mLog.push_back(e);
    return mLog.back();
}

bool RecordingAudio::play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    // Has to come before add, which reads the clip name from here.
    mClips.emplace_back(v, clip ? clip->path : std::string());
    Entry& e = add("play", v);
    e.volume = volume;
    e.loop = loop;
    return true;
}
void RecordingAudio::set_volume(VoiceId v, float volume) { add("volume", v).volume = volume; }
void RecordingAudio::pause(VoiceId v) { add("pause", v); }
void RecordingAudio::resume(VoiceId v) { add("resume", v); }
void RecordingAudio::stop(VoiceId v) { add("stop", v); }

int RecordingAudio::count(const std::string& action, const std::string& clip) const {
    return static_cast<int>(
        std::count_if(mLog.begin(), mLog.end(), [&](const Entry& e) { return e.action == action && (clip.empty() || e.clip == clip); }));
}

}  // namespace engine::headless
