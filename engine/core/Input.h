#pragma once
// Pointer and touch input, unified: the platform (or a headless script) queues events and the
// engine applies them at the top of each frame, so a recorded stream replays identically.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct PointerEvent {
    enum class Type : std::uint8_t { Down, Move, Up };
    Type type = Type::Move;
    glm::vec2 position{0.f};  // screen pixels, origin top-left
    int finger = 0;           // 0 = mouse or first finger
};

struct KeyEvent {
    int key = 0;  // platform-neutral code (see Keys below)
    bool down = true;
};

namespace keys {
constexpr int Escape = 27, Space = 32, F1 = 0x101, F3 = 0x103, F11 = 0x10B, Back = 0x200;
}

class Input {
public:
    void queue(const PointerEvent& e) { mQueued.push_back(e); }
    void queue(const KeyEvent& e) { mQueuedKeys.push_back(e); }

    // Applied by the engine at the start of a frame.
    void begin_frame();

    bool pointer_down() const { return mDown; }  // pressed this frame
    bool pointer_up() const { return mUp; }      // released this frame
    bool pointer_held() const { return mHeld; }
    glm::vec2 pointer_position() const { return mPos; }
    glm::vec2 pointer_down_position() const { return mDownPos; }
    int touch_count() const { return mTouches; }
    bool touched_this_frame() const { return mDown; }
    bool key_down(int key) const;  // pressed this frame
    const std::vector<PointerEvent>& frame_events() const { return mFrameEvents; }

private:
    std::vector<PointerEvent> mQueued, mFrameEvents;
    std::vector<KeyEvent> mQueuedKeys;
    std::vector<int> mKeysDown;
    bool mDown = false, mUp = false, mHeld = false;
    glm::vec2 mPos{0.f}, mDownPos{0.f};
    int mTouches = 0;
    std::vector<int> mFingers;
};

}  // namespace engine
