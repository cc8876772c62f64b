#pragma once
// SDL events into the engine's input: mouse and touch as one pointer, keys as platform-neutral
// codes. SDL copies every touch into a synthetic mouse event (and may copy mouse events into
// touches); those copies are dropped here so one press never arrives twice.
#include "engine/core/Input.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace platform::sdl {

struct TranslatedInput {
    std::vector<engine::PointerEvent> pointers;
    std::vector<engine::KeyEvent> keys;
    std::optional<glm::ivec2> resized;  // new window size (window units; ask SDL for the drawable)
    bool quit = false;

    void clear() {
        pointers.clear();
        keys.clear();
        resized.reset();
        quit = false;
    }
};

class SdlInputTranslator {
public:
    // Mouse coordinates come in window units, touches as fractions of the window; the game wants
    // drawable pixels (they differ on high-density screens).
    void set_sizes(glm::ivec2 window, glm::ivec2 drawable);
    void translate(const SDL_Event& ev, TranslatedInput& out);

    // The engine's key code for an SDL key; 0 for keys the game does not use.
    static int key_code(SDL_Keycode key);
    int fingers_down() const;

private:
    int finger_slot(SDL_FingerID id) const;
    std::vector<std::optional<SDL_FingerID>> mFingers;  // slot = the engine's finger number
    glm::vec2 mWindow{540.f, 960.f};
    glm::vec2 mDrawable{540.f, 960.f};
};

}  // namespace platform::sdl
