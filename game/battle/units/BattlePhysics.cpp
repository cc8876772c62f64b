#include "game/battle/units/BattlePhysics.h"

#include "engine/core/Entity.h"
#include "game/battle/units/UnitCollider.h"

#include <algorithm>

BattlePhysics::BattlePhysics(engine::Engine& engine) : mEngine(engine) {
    // Trigger contacts are sampled after tweens and the crowd moved everyone this frame.
    mHook = mEngine.add_phase_hook(engine::Phase::Triggers, [this] { Step(); });
}

BattlePhysics::~BattlePhysics() {
    mEngine.remove_phase_hook(mHook);
    for (UnitCollider* c : mColliders) c->mPhysics = nullptr;
}

void BattlePhysics::Register(UnitCollider* c) {
    mColliders.push_back(c);
    mByUser[c->mUser] = c;
}

void BattlePhysics::Unregister(UnitCollider* c) {
    mColliders.erase(std::remove(mColliders.begin(), mColliders.end(), c), mColliders.end());
    mByUser.erase(c->mUser);
}

void BattlePhysics::SyncPoses() {
    for (UnitCollider* c : mColliders) c->PushPose(mWorld);
}

std::vector<engine::Entity*> BattlePhysics::OverlapSphere(const glm::vec3& center, float radius,
                                                          engine::physics::LayerMask mask) {
    SyncPoses();
    mWorld.overlap_sphere(center, radius, mask, mScratch);
    std::vector<engine::Entity*> out;
    out.reserve(mScratch.size());
    for (engine::physics::ColliderId id : mScratch) {
        auto it = mByUser.find(mWorld.user(id));
        if (it != mByUser.end()) out.push_back(&it->second->entity());
    }
    return out;
}

void BattlePhysics::Step() {
    SyncPoses();
    // Copied: a receiver may destroy colliders (a troop dying of the touch) while we dispatch.
    const std::vector<engine::physics::TriggerEvent> events = mWorld.step();
    for (const auto& ev : events) {
        if (ev.kind != engine::physics::TriggerEvent::Kind::Enter) continue;
        auto trig = mByUser.find(ev.trigger_user);
        auto other = mByUser.find(ev.other_user);
        if (trig == mByUser.end() || other == mByUser.end()) continue;
        UnitCollider* t = trig->second;
        UnitCollider* o = other->second;
        if (&t->entity() == &o->entity()) continue;
        if (t->on_trigger_enter) t->on_trigger_enter(o->entity());
    }
}
