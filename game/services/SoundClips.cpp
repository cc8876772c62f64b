/*
 * Turns a standard exception from the clip load into a logged warning and a null pointer, so
 * callers test the result instead of catching.
 */
#include "game/services/SoundClips.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace SoundClips {
std::shared_ptr<const engine::AudioClip> TryLoad(std::string_view path) {
    try {
        return engine::AudioClip::load(std::string(path));
    } catch (const std::exception& e) {
        engine::log::warn("sound: ", e.what());
        return nullptr;
    }
}
}  // namespace SoundClips
