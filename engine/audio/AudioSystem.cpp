#include "engine/audio/AudioSystem.h"

namespace engine {

VoiceId AudioSystem::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    const VoiceId v = ++mLastVoice;
    if (mBackend && !mBackend->play(v, clip, volume, loop)) return 0;
    return v;
}

void AudioSystem::set_volume(VoiceId v, float volume) {
    if (mBackend) mBackend->set_volume(v, volume);
}
void AudioSystem::pause(VoiceId v) {
    if (mBackend) mBackend->pause(v);
}
void AudioSystem::resume(VoiceId v) {
    if (mBackend) mBackend->resume(v);
}
void AudioSystem::stop(VoiceId v) {
    if (mBackend) mBackend->stop(v);
}

}  // namespace engine
