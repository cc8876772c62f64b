#pragma once
// Taps on objects of the 3D world, beside the interface's own pointer routing: a press and release
// close together that began over no interface element, whose ray from the main camera meets this
// object's collider (or one of its children's) before any other collider, fires on_tap. The
// interface keeps priority: a tap that starts on a button never reaches the world.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class WorldTapTarget : public Behaviour {
public:
    // Further than this (in screen pixels) between press and release is a drag, not a tap.
    static constexpr float TAP_SLOP_PIXELS = 24.f;
    static constexpr float MAX_DISTANCE = 1000.f;

    Event<> on_tap;
    physics::LayerMask mask = physics::kAllLayers;

    // Whether a release at this screen point, for a press at `downAt`, taps this object.
    bool IsTappedAt(glm::vec2 downAt, glm::vec2 upAt);

protected:
    void tick() override;

private:
    bool mPressed = false;  // a press that began off the interface
};

}  // namespace engine
