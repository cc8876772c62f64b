#pragma once
// What a component implements to receive pointer input from the UI. The event system finds the
// handler by walking up from the top-most graphic under the pointer: the first component that
// handles presses gets down, up and click; the first that handles drags gets the drag. A handler
// that is there but not interactable still takes the touch (nothing below it is clicked through).
#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

struct PointerData {
    int finger = 0;
    glm::vec2 position{0.f};        // screen pixels, origin top-left
    glm::vec2 press_position{0.f};  // where this finger went down
    glm::vec2 delta{0.f};           // pixels moved since the last event of this finger
    Canvas* canvas = nullptr;       // root canvas of the widget first hit on press
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool handles_press() const { return false; }
    virtual bool handles_drag() const { return false; }
    // A drag that starts at once on press, without waiting for the drag threshold (a slider).
    virtual bool drags_immediately() const { return false; }

    virtual void on_pointer_enter(const PointerData&) {}
    virtual void on_pointer_exit(const PointerData&) {}
    virtual void on_pointer_down(const PointerData&) {}
    virtual void on_pointer_up(const PointerData&) {}
    virtual void on_pointer_click(const PointerData&) {}
    virtual void on_begin_drag(const PointerData&) {}
    virtual void on_drag(const PointerData&) {}
    virtual void on_end_drag(const PointerData&) {}
};

}  // namespace engine::ui
