#pragma once
// The battlefield's physics world as an engine service: it keeps the UnitCollider components of the
// scene in the world, pushes their poses, steps trigger contacts in the engine's trigger phase and
// hands each fresh touch to the touching trigger's receiver. Area queries answer with scene objects.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <unordered_map>
#include <vector>

class UnitCollider;

class BattlePhysics : public engine::Service {
public:
    explicit BattlePhysics(engine::Engine& engine);
    ~BattlePhysics() override;

    static BattlePhysics& Of(engine::Engine& engine) { return engine.service<BattlePhysics>(); }

    engine::physics::PhysicsWorld& World() { return mWorld; }

    // Every enabled collider's object within `radius` of `center` on `mask`, in collider creation
    // order (the same order every run). An object with two matching colliders is listed twice, as
    // a blast "treats every collider found".
    std::vector<engine::Entity*> OverlapSphere(const glm::vec3& center, float radius, engine::physics::LayerMask mask);

    // Brings the world up to the objects' current poses (queries do this themselves).
    void SyncPoses();

private:
    friend class UnitCollider;
    void Register(UnitCollider* c);
    void Unregister(UnitCollider* c);
    void Step();

    engine::Engine& mEngine;
    engine::physics::PhysicsWorld mWorld;
    std::vector<UnitCollider*> mColliders;  // registration order
    std::unordered_map<std::uint64_t, UnitCollider*> mByUser;
    std::uint64_t mNextUser = 1;
    int mHook = 0;
    std::vector<engine::physics::ColliderId> mScratch;
};
