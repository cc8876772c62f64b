#pragma once
// The system browser or mail program through SDL_OpenURL.
#include "engine/core/UrlOpener.h"

namespace platform::sdl {

class SdlUrlBackend final : public engine::UrlBackend {
public:
    bool open(const std::string& url) override;
};

}  // namespace platform::sdl
