#pragma once
// A collider on a scene object: a body (troop, tower, boss) or a trigger volume (a weapon). It lives
// in the BattlePhysics world while its object is active and follows the object's world pose.
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/units/BattlePhysics.h"

#include <functional>

class UnitCollider : public engine::Behaviour {
public:
    engine::physics::Shape shape = engine::physics::Sphere{{0.f, 0.f, 0.f}, 0.5f};  // in the object's frame
    int layer = -1;                                                                 // -1: the object's own layer
    bool trigger = false;
    engine::physics::LayerMask trigger_mask = engine::physics::kAllLayers;
    // A trigger's fresh touch of another collider's object (once per touch).
    std::function<void(engine::Entity& other)> on_trigger_enter;

    ~UnitCollider() override;
    engine::physics::ColliderId Id() const { return mBody.id; }

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    BattlePhysics::Body mBody;
};
