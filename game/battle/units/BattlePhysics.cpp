/*
 * Links scene objects to colliders in a physics world. Add gives each body a fresh number, which
 * the world hands back in queries and events and mByUser turns into the body again. Step and
 * OverlapSphere sync poses before asking the world anything. Bodies belong to their components, so
 * one must be removed before it is destroyed.
 */
#include "game/battle/units/BattlePhysics.h"

#include "engine/core/Entity.h"

#include <algorithm>

BattlePhysics::BattlePhysics(engine::Engine& engine) : mEngine(engine) {
    // Trigger contacts are sampled after tweens and the crowd moved everyone this frame.
    mHook = mEngine.add_phase_hook(engine::Phase::Triggers, [this] { Step(); });
}

BattlePhysics::~BattlePhysics() {
    mEngine.remove_phase_hook(mHook);
    for (Body* b : mBodies) b->physics = nullptr;
}

void BattlePhysics::Add(Body& body, engine::Entity& entity, engine::physics::ColliderDesc desc) {
    body.entity = &entity;
    body.user = mNextUser++;
    desc.user = body.user;
    body.id = mWorld.add(desc);
    body.physics = this;
    mBodies.push_back(&body);
    mPoses.push_back(PoseEntry{.transform = &entity.transform(), .id = body.id});
    mByUser[body.user] = &body;
    // Drops the mark of the last sync, so the newcomer's pose is pushed even if nothing moves in
    // the meantime.
    mSyncedAt = 0;
}

void BattlePhysics::Remove(Body& body) {
    if (body.id) mWorld.remove(body.id);
    // Both lists keep registration order.
    std::size_t k = 0;
    // Both lists are closed up together, because the same index must mean the same body in each.
    for (std::size_t i = 0; i < mBodies.size(); ++i) {
        if (mBodies[i] == &body) continue;
        mBodies[k] = mBodies[i];
        mPoses[k] = mPoses[i];
        ++k;
    }
    mBodies.resize(k);
    mPoses.resize(k);
    mByUser.erase(body.user);
    body.physics = nullptr;
    body.id = {};
}

void BattlePhysics::PushPose(Body& body) {
    for (std::size_t i = 0; i < mBodies.size(); ++i)
        if (mBodies[i] == &body) Push(mPoses[i]);
}

void BattlePhysics::Push(PoseEntry& e) {
    const engine::Transform& tr = *e.transform;
    const glm::vec3 p = tr.position();
    const glm::quat r = tr.rotation();
    const float s = tr.lossy_scale().x;
    // The comparison is exact, so even a tiny move is pushed. Only the x scale is used.
    if (e.pushed && p == e.pos && r == e.rot && s == e.scale) return;
    e.pos = p;
    e.rot = r;
    e.scale = s;
    e.pushed = true;
    mWorld.set_pose(e.id, engine::physics::Pose{p, r, s});
}

void BattlePhysics::SyncPoses() {
    const std::uint64_t moves = engine::Transform::move_count();
    if (moves == mSyncedAt) return;
    for (PoseEntry& e : mPoses) Push(e);
    mSyncedAt = moves;
}

std::vector<engine::Entity*> BattlePhysics::OverlapSphere(const glm::vec3& center, float radius, engine::physics::LayerMask mask) {
    SyncPoses();
    mWorld.overlap_sphere(center, radius, mask, mScratch);
    std::vector<engine::Entity*> out;
    out.reserve(mScratch.size());
    for (engine::physics::ColliderId id : mScratch) {
        auto it = mByUser.find(mWorld.user(id));
        if (it != mByUser.end()) out.push_back(it->second->entity);
    }
    return out;
}

void BattlePhysics::Step() {
    SyncPoses();
    // Copied: a receiver may destroy colliders (a troop dying of the touch) while we dispatch.
    const std::vector<engine::physics::TriggerEvent> events = mWorld.step();
    for (const auto& ev : events) {
        if (ev.kind != engine::physics::TriggerEvent::Kind::Enter) continue;
        // Looked up for each event, because an earlier receiver may have removed either body; its
        // number is then gone from the map.
        auto trig = mByUser.find(ev.trigger_user);
        auto other = mByUser.find(ev.other_user);
        if (trig == mByUser.end() || other == mByUser.end()) continue;
        Body* t = trig->second;
        Body* o = other->second;
        // Two colliders of one object do not report each other.
        if (t->entity == o->entity) continue;
        if (t->on_trigger_enter && *t->on_trigger_enter) (*t->on_trigger_enter)(*o->entity);
    }
}
