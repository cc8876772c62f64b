/*
 * Turns pointer presses and releases into taps on one world object. tick records on a press
 * whether it began off the interface. On release it consumes that record, and IsTappedAt rejects
 * drags before casting a ray and climbing from the hit collider's transform.
 */
#include "engine/physics/WorldTapTarget.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool WorldTapTarget::IsTappedAt(glm::vec2 downAt, glm::vec2 upAt) {
    if (glm::distance(downAt, upAt) > TAP_SLOP_PIXELS) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    const auto hit = engine().service<PhysicsSystem>().raycast(cam->screen_point_to_ray(upAt), MAX_DISTANCE, mask);
    if (!hit || !hit->collider) return false;
    for (const Transform* t = &hit->collider->entity().transform(); t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

void WorldTapTarget::tick() {
    const Input& in = engine().input();
    if (in.pointer_down()) {
        const ui::UiSystem* uiSystem = engine().find_service<ui::UiSystem>();
        mPressed = !(uiSystem && uiSystem->is_pointer_over_ui());
    }
    if (!in.pointer_up()) return;
    const bool pressed = mPressed;
    // Cleared before the test, so a rejected release leaves no press pending.
    mPressed = false;
    if (pressed && IsTappedAt(in.pointer_down_position(), in.pointer_position())) on_tap.invoke();
}

}  // namespace engine
