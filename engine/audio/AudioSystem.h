#pragma once
// Sound output behind one small interface. Headless runs record what played; a machine without a
// sound device gets the silent backend, and the game goes on either way.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice; 0 when it could not play.
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void set_volume(VoiceId v, float volume) = 0;
    virtual void pause(VoiceId v) = 0;
    virtual void resume(VoiceId v) = 0;
    virtual void stop(VoiceId v) = 0;
};

class SilentAudio : public AudioBackend {
public:
    VoiceId play(const std::shared_ptr<const AudioClip>&, float, bool) override { return ++mNext; }
    void set_volume(VoiceId, float) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}

private:
    VoiceId mNext = 0;
};

// Keeps a log of every action, for tests and for `sim` traces.
class RecordingAudio : public AudioBackend {
public:
    struct Entry {
        std::string action;  // "play", "volume", "pause", "resume", "stop"
        std::string clip;
        float volume = 0.f;
        bool loop = false;
        VoiceId voice = 0;
        std::int64_t frame = 0;
    };
    explicit RecordingAudio(Engine* engine = nullptr) : mEngine(engine) {}
    VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void set_volume(VoiceId v, float volume) override;
    void pause(VoiceId v) override;
    void resume(VoiceId v) override;
    void stop(VoiceId v) override;
    const std::vector<Entry>& log() const { return mLog; }
    void clear() { mLog.clear(); }
    int count(const std::string& action, const std::string& clip = {}) const;

private:
    Entry& add(std::string action, VoiceId v);
    Engine* mEngine;
    std::vector<Entry> mLog;
    std::vector<std::pair<VoiceId, std::string>> mClips;
    VoiceId mNext = 0;
};

class AudioSystem : public Service {
public:
    explicit AudioSystem(Engine& e);
    AudioBackend& backend() { return *mBackend; }
    void set_backend(std::unique_ptr<AudioBackend> b);
    // The recording backend when one is installed (tests), else nullptr.
    RecordingAudio* recorder() { return dynamic_cast<RecordingAudio*>(mBackend.get()); }
    Engine& engine() { return mEngine; }

private:
    Engine& mEngine;
    std::unique_ptr<AudioBackend> mBackend;
};

}  // namespace engine
