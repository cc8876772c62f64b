#pragma once
// Sound out as a log of every action with its frame, for tests and `sim` traces: what would have
// been heard, and when.
#include "engine/audio/AudioSystem.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine::headless {

class RecordingAudio final : public AudioBackend {
public:
    struct Entry {
        std::string action;  // "play", "volume", "pause", "resume", "stop"
        std::string clip;
        float volume = 0.f;
        bool loop = false;
        VoiceId voice = 0;
        std::int64_t frame = 0;
    };
    // Entries carry the engine's frame number (0 without an engine).
    explicit RecordingAudio(Engine* engine = nullptr) : mEngine(engine) {}

    bool play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void set_volume(VoiceId v, float volume) override;
    void pause(VoiceId v) override;
    void resume(VoiceId v) override;
    void stop(VoiceId v) override;

    const std::vector<Entry>& log() const { return mLog; }
    void clear() { mLog.clear(); }
    // Entries of one action, of one clip when `clip` is given.
    int count(const std::string& action, const std::string& clip = {}) const;

private:
    Entry& add(std::string action, VoiceId v);
    Engine* mEngine;
    std::vector<Entry> mLog;
    std::vector<std::pair<VoiceId, std::string>> mClips;  // the clip each voice started with
};

}  // namespace engine::headless
