#pragma once
// Sound out for a machine without speakers: takes every voice and plays nothing. The engine still
// numbers and times the voices, so the game cannot tell it from a real device. Also what the
// desktop falls back to when no sound device opens, and what a screenshot run uses.
#include "engine/audio/AudioSystem.h"

namespace engine::headless {

class NullAudio final : public AudioBackend {
public:
    bool play(VoiceId, const std::shared_ptr<const AudioClip>&, float, bool) override { return true; }
    void set_volume(VoiceId, float) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}
};

}  // namespace engine::headless
