/*
 * Hands the address to SDL_OpenURL, whose 0 means success; a failure is logged and answered with
 * false.
 */
#include "platform/sdl/SdlUrlBackend.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

bool SdlUrlBackend::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    engine::log::warn("the system could not open ", url, ": ", SDL_GetError());
    return false;
}

}  // namespace platform::sdl
