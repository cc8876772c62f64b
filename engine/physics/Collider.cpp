/*
 * Ties scene components to the physics world: a component registers itself on first enable and
 * stores its own address as the world's user handle. In the trigger phase, step() first pushes
 * poses, layers and trigger settings into the world, then steps it and hands the enters to
 * listeners on the trigger's object. Query and event handles come back through from_user(), which
 * checks them against the set of live components before anything is dereferenced.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Entity.h"

#include <algorithm>
#include <unordered_set>

namespace engine {
namespace {
// Live components, so a world's user handle is only dereferenced while its component exists.
std::unordered_set<const Collider*>& live() {
    static std::unordered_set<const Collider*> s;
    return s;
}
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& e) : mEngine(e) {
    e.add_phase_hook(Phase::Triggers, [this] { step(); });
}

void PhysicsSystem::sync() {
    for (Collider* c : mColliders) c->push_pose();
}

void PhysicsSystem::step() {
    sync();
    const auto& events = mWorld.step();
    if (events.empty()) return;
    // Copy: a listener may destroy colliders (a shell hitting its target) while we dispatch.
    std::vector<physics::TriggerEvent> enters;
    // Exits are dropped here; listeners hear of enters alone.
    for (const auto& ev : events)
        if (ev.kind == physics::TriggerEvent::Kind::Enter) enters.push_back(ev);
    for (const auto& ev : enters) {
        // Resolved per event, not up front: an earlier listener in this loop may have destroyed
        // either collider, and the lookup then gives nullptr.
        Collider* trigger = Collider::from_user(ev.trigger_user);
        Collider* other = Collider::from_user(ev.other_user);
        if (!trigger || !other || !trigger->is_active_and_enabled()) continue;
        for (auto& comp : trigger->entity().components()) {
            auto* listener = dynamic_cast<TriggerListener*>(comp.get());
            if (listener && comp->is_active_and_enabled()) listener->on_trigger_enter(*other);
        }
    }
}

std::vector<Collider*> PhysicsSystem::overlap_sphere(const glm::vec3& center, float radius, physics::LayerMask mask,
                                                     physics::QueryTriggers triggers) {
    mScratch.clear();
    mWorld.overlap_sphere(center, radius, mask, mScratch, triggers);
    std::vector<Collider*> out;
    out.reserve(mScratch.size());
    for (auto id : mScratch)
        if (Collider* c = Collider::from_user(mWorld.user(id))) out.push_back(c);
    return out;
}

std::optional<ColliderHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance, physics::LayerMask mask,
                                                  physics::QueryTriggers triggers) {
    auto hit = mWorld.raycast(physics::Ray{ray.origin, ray.direction}, maxDistance, mask, triggers);
    if (!hit) return std::nullopt;
    Collider* c = Collider::from_user(hit->user);
    // A hit whose component is gone counts as no hit; the ray is not continued behind it.
    if (!c) return std::nullopt;
    return ColliderHit{c, hit->point, hit->distance, hit->normal};
}

Collider::~Collider() { remove_from_world(); }

// The address is only compared with the live set, so a stale or zero handle gives nullptr without
// being read.
Collider* Collider::from_user(std::uint64_t user) {
    auto* c = reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(user));
    return live().count(c) ? c : nullptr;
}

void Collider::on_enable() {
    PhysicsSystem& ps = engine().service<PhysicsSystem>();
    // Registration happens once. Later enables only flip the world's flag, which keeps the id and
    // with it the creation order of query results.
    if (!mId) {
        physics::ColliderDesc d;
        d.shape = local_shape();
        // The world throws for a layer outside 0..31, so scene layers are clamped first.
        d.layer = std::clamp(entity().layer(), 0, 31);
        d.trigger = is_trigger;
        d.trigger_mask = trigger_mask;
        d.user = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
        mLayer = d.layer;
        mTrigger = is_trigger;
        mId = ps.world().add(d);
        live().insert(this);
        ps.mColliders.push_back(this);
    } else {
        ps.world().set_enabled(mId, true);
    }
    push_pose();
}

void Collider::on_disable() {
    if (PhysicsSystem* ps = engine().find_service<PhysicsSystem>(); ps && mId) ps->world().set_enabled(mId, false);
}

void Collider::on_destroy() { remove_from_world(); }

void Collider::remove_from_world() {
    // Runs from both on_destroy() and the destructor; the cleared id turns the second call into a
    // no-op.
    live().erase(this);
    if (!mId) return;
    if (PhysicsSystem* ps = engine().find_service<PhysicsSystem>()) {
        ps->world().remove(mId);
        auto& v = ps->mColliders;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    mId = {};
}

void Collider::push_pose() {
    if (!mId || !is_active_and_enabled()) return;
    auto& w = engine().service<PhysicsSystem>().world();
    const Transform& t = transform();
    physics::Pose p;
    p.position = t.position();
    p.rotation = t.rotation();
    glm::vec3 s = t.lossy_scale();
    // The world takes one uniform scale, so the largest axis wins: (1, 2, -3) gives 3.
    p.scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    const physics::Pose& old = w.pose(mId);
    // set_pose() recomputes bounds and cells, so colliders at rest skip it.
    if (old.position != p.position || old.rotation != p.rotation || old.scale != p.scale) w.set_pose(mId, p);
    int layer = std::clamp(entity().layer(), 0, 31);
    if (layer != mLayer) {
        w.set_layer(mId, layer);
        mLayer = layer;
    }
    if (is_trigger != mTrigger) {
        w.set_trigger(mId, is_trigger);
        mTrigger = is_trigger;
    }
    if (w.trigger_mask(mId) != trigger_mask) w.set_trigger_mask(mId, trigger_mask);
}

physics::Shape CapsuleCollider::local_shape() const {
    // The height includes both caps: height 2 and radius 0.5 give half = 0.5, a segment of length
    // 1 plus two caps of 0.5. A height below twice the radius collapses to a sphere.
    float half = std::max(0.f, height * 0.5f - radius);
    return physics::Capsule{center - glm::vec3(0, half, 0), center + glm::vec3(0, half, 0), radius};
}

}  // namespace engine
