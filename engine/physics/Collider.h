#pragma once
// Colliders on scene objects. The PhysicsSystem service owns the world, pushes every collider's
// world pose once a frame (in the trigger phase, after navigation moved the troops), steps the
// trigger contacts and tells the trigger's own object about each enter. Queries answer with the
// collider components, in the world's stable creation order.
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <vector>

namespace engine {

class Collider;

// Implemented by behaviours on a trigger's object that want its enters. Whether the behaviour is
// switched on decides whether it reacts; the contact is tracked either way, so switching it on
// while already touching deals nothing.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void on_trigger_enter(Collider& other) = 0;
};

struct ColliderHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    float distance = 0.f;
    glm::vec3 normal{0.f};
};

class PhysicsSystem : public Service {
public:
    explicit PhysicsSystem(Engine& e);
    physics::PhysicsWorld& world() { return mWorld; }

    std::vector<Collider*> overlap_sphere(const glm::vec3& center, float radius, physics::LayerMask mask,
                                          physics::QueryTriggers triggers = physics::QueryTriggers::Ignore);
    std::optional<ColliderHit> raycast(const Ray& ray, float maxDistance, physics::LayerMask mask,
                                       physics::QueryTriggers triggers = physics::QueryTriggers::Ignore);
    // Pushes every collider's pose now (tests, or after teleporting many objects at once).
    void sync();

private:
    friend class Collider;
    void step();
    Engine& mEngine;
    physics::PhysicsWorld mWorld;
    std::vector<Collider*> mColliders;  // registration order
    std::vector<physics::ColliderId> mScratch;
};

class Collider : public Behaviour {
public:
    ~Collider() override;
    bool is_trigger = false;
    // Layers a trigger notices (all by default).
    physics::LayerMask trigger_mask = physics::kAllLayers;
    glm::vec3 center{0.f};  // offset in the object's frame

    physics::ColliderId id() const { return mId; }
    // The component behind a world id, or nullptr once it is gone.
    static Collider* from_user(std::uint64_t user);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    // The shape in the object's own frame (scale applied by the pose).
    virtual physics::Shape local_shape() const = 0;

private:
    friend class PhysicsSystem;
    void push_pose();
    void remove_from_world();
    physics::ColliderId mId;
    int mLayer = -1;
    bool mTrigger = false;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    physics::Shape local_shape() const override { return physics::Sphere{center, radius}; }
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};

protected:
    physics::Shape local_shape() const override { return physics::Box{center, size * 0.5f, glm::quat(1, 0, 0, 0)}; }
};

// Upright capsule (along the object's y), as troop bodies stand.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;

protected:
    physics::Shape local_shape() const override;
};

}  // namespace engine
