/*
 * Turns SDL events, one per call, into entries appended to a TranslatedInput that the caller
 * clears. Mouse positions in window units and touch positions in fractions both end up as drawable
 * pixels, so set_sizes has to follow each change of size for later positions to be right. From
 * landing to lifting, a finger keeps one slot of mFingers, and that slot is the pointer number the
 * engine gets.
 */
#include "platform/sdl/SdlInput.h"

namespace platform::sdl {

using engine::PointerEvent;

// Both sizes are held to at least 1, because translate divides by the window size.
void SdlInputTranslator::set_sizes(glm::ivec2 window, glm::ivec2 drawable) {
    mWindow = glm::max(glm::vec2(window), glm::vec2(1.f));
    mDrawable = glm::max(glm::vec2(drawable), glm::vec2(1.f));
}

int SdlInputTranslator::key_code(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return engine::keys::Escape;
        case SDLK_AC_BACK:
            return engine::keys::Back;
        case SDLK_SPACE:
            return engine::keys::Space;
        case SDLK_F1:
            return engine::keys::F1;
        case SDLK_F3:
            return engine::keys::F3;
        case SDLK_F11:
            return engine::keys::F11;
        default:
            return 0;
    }
}

int SdlInputTranslator::finger_slot(SDL_FingerID id) const {
    for (std::size_t i = 0; i < mFingers.size(); ++i)
        if (mFingers[i] && *mFingers[i] == id) return static_cast<int>(i);
    return -1;
}

// Lifted fingers leave empty slots behind, so the size of mFingers can be larger than this count.
int SdlInputTranslator::fingers_down() const {
    int n = 0;
    for (const auto& f : mFingers) n += f ? 1 : 0;
    return n;
}

void SdlInputTranslator::translate(const SDL_Event& ev, TranslatedInput& out) {
    // A 540x960 window with a 1080x1920 drawable gives a scale of 2: a click at (100, 50) arrives
    // as (200, 100).
    const glm::vec2 mouseScale = mDrawable / mWindow;
    switch (ev.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                out.resized = glm::ivec2(ev.window.data1, ev.window.data2);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch's copy: the finger event counts
            out.pointers.push_back({PointerEvent::Type::Move, glm::vec2(ev.motion.x, ev.motion.y) * mouseScale, 0});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            out.pointers.push_back({ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                                    glm::vec2(ev.button.x, ev.button.y) * mouseScale, 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // a mouse's copy: the mouse event counts
            const glm::vec2 pos = glm::clamp(glm::vec2(ev.tfinger.x, ev.tfinger.y), 0.f, 1.f) * mDrawable;
            int slot = finger_slot(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                // A second landing of a finger already known keeps its slot.
                if (slot < 0) {
                    // The lowest free number, so a lone finger is always finger 0 like the mouse.
                    for (std::size_t i = 0; i < mFingers.size() && slot < 0; ++i)
                        if (!mFingers[i]) slot = static_cast<int>(i);
                    if (slot < 0) {
                        slot = static_cast<int>(mFingers.size());
                        mFingers.emplace_back();
                    }
                    mFingers[static_cast<std::size_t>(slot)] = ev.tfinger.fingerId;
                }
                out.pointers.push_back({PointerEvent::Type::Down, pos, slot});
            } else if (slot >= 0) {  // a move or lift of a finger we never saw land is ignored
                out.pointers.push_back({ev.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move, pos, slot});
                // The slot is emptied but not erased, which would renumber the others: when finger
                // 0 lifts, finger 1 stays 1 and the next to land becomes 0.
                if (ev.type == SDL_FINGERUP) mFingers[static_cast<std::size_t>(slot)].reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated downs; only the first counts.
            if (ev.key.repeat) break;
            const int k = key_code(ev.key.keysym.sym);
            if (k) out.keys.push_back({k, ev.type == SDL_KEYDOWN});
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::sdl
