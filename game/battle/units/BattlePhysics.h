#pragma once
// The battlefield's physics world as an engine service: it keeps the colliders of the scene in the
// world, pushes their poses, steps trigger contacts in the engine's trigger phase and hands each
// fresh touch to the touching trigger's receiver. Area queries answer with scene objects.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <functional>
#include <unordered_map>
#include <vector>

class BattlePhysics : public engine::Service {
public:
    // One collider as the world keeps it. The component that owns it (UnitCollider) adds it while
    // its object is active; the world reads its object's pose and calls its receiver.
    struct Body {
        engine::Entity* entity = nullptr;
        const std::function<void(engine::Entity& other)>* on_trigger_enter = nullptr;  // the owner's
        BattlePhysics* physics = nullptr;                                              // while added; cleared when the world goes first
        engine::physics::ColliderId id;
        std::uint64_t user = 0;
    };

    explicit BattlePhysics(engine::Engine& engine);
    ~BattlePhysics() override;

    static BattlePhysics& Of(engine::Engine& engine) { return engine.service<BattlePhysics>(); }

    engine::physics::PhysicsWorld& World() { return mWorld; }

    // Puts a body of `entity` into the world; its pose follows at the next push.
    void Add(Body& body, engine::Entity& entity, engine::physics::ColliderDesc desc);
    // Takes it out again (the world's collider and the registration).
    void Remove(Body& body);
    // Brings one body's world pose up to its object's.
    void PushPose(Body& body);

    // Every enabled collider's object within `radius` of `center` on `mask`, in collider creation
    // order (the same order every run). An object with two matching colliders is listed twice, as
    // a blast "treats every collider found".
    std::vector<engine::Entity*> OverlapSphere(const glm::vec3& center, float radius, engine::physics::LayerMask mask);

    // Brings the world up to the objects' current poses (queries do this themselves).
    void SyncPoses();

private:
    // What a pose push reads of a body, packed in registration order: the sync before every step
    // and query walks all bodies, and following each one through its component and object to
    // the transform cost several cache misses a body in an army of thousands.
    struct PoseEntry {
        const engine::Transform* transform = nullptr;
        // The pose last pushed: a body that did not move costs the world nothing.
        glm::vec3 pos{0.f};
        glm::quat rot{1.f, 0.f, 0.f, 0.f};
        float scale = 1.f;
        engine::physics::ColliderId id;
        bool pushed = false;
    };
    void Push(PoseEntry& p);
    void Step();

    engine::Engine& mEngine;
    engine::physics::PhysicsWorld mWorld;
    std::vector<Body*> mBodies;     // registration order
    std::vector<PoseEntry> mPoses;  // parallel to mBodies
    std::unordered_map<std::uint64_t, Body*> mByUser;
    std::uint64_t mNextUser = 1;
    int mHook = 0;
    std::vector<engine::physics::ColliderId> mScratch;
    // The transforms' move count at the last full sync (0: none since a body joined): area
    // queries in a frame often come with nothing moved in between.
    std::uint64_t mSyncedAt = 0;
};
