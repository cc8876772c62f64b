#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine::physics {

namespace {

void check_layer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::invalid_argument("physics: collider layer " + std::to_string(layer) + " is outside 0..31");
}

void check_shape(const Shape& s) {
    if (!is_finite(s)) throw std::invalid_argument("physics: collider shape has a non-finite value");
    const bool negative = std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Box>)
                return v.half_extents.x < 0.f || v.half_extents.y < 0.f || v.half_extents.z < 0.f;
            else return v.radius < 0.f;
        },
        s);
    if (negative) throw std::invalid_argument("physics: collider shape has a negative radius or half extent");
}

void check_pose(const Pose& p) {
    const bool ok = std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
                    std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
                    std::isfinite(p.rotation.z) && std::isfinite(p.scale);
    if (!ok) throw std::invalid_argument("physics: collider pose has a non-finite value");
}

Ray unit_ray(const Ray& ray) {
    const float len = glm::length(ray.direction);
    if (!(len > 0.f) || !std::isfinite(len)) throw std::invalid_argument("physics: ray direction must be non-zero");
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
        throw std::invalid_argument("physics: ray origin has a non-finite value");
    return {ray.origin, ray.direction / len};
}

void check_query_radius(float radius) {
    if (!(radius >= 0.f) || !std::isfinite(radius))
        throw std::invalid_argument("physics: overlap radius must be a non-negative number, got " +
                                    std::to_string(radius));
}

bool better(const RaycastHit& a, const std::optional<RaycastHit>& best) {
    return !best || a.distance < best->distance || (a.distance == best->distance && a.collider < best->collider);
}

}  // namespace

PhysicsWorld::PhysicsWorld(WorldSettings settings)
    : mSettings(settings), mHash(settings.cell_size, settings.bucket_count) {}

ColliderId PhysicsWorld::add(const ColliderDesc& desc) {
    check_layer(desc.layer);
    check_shape(desc.shape);
    check_pose(desc.pose);
    std::uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
        mStamp.push_back(0);
    }
    Slot& s = mSlots[index];
    s = Slot{};
    s.id = ColliderId{mNextId++};
    s.alive = true;
    s.local = desc.shape;
    s.pose = desc.pose;
    s.layer = desc.layer;
    s.trigger = desc.trigger;
    s.enabled = desc.enabled;
    s.triggerMask = desc.trigger_mask;
    s.user = desc.user;
    mSlotOf.emplace(s.id.value, index);
    refresh(index);
    return s.id;
}

ColliderId PhysicsWorld::add_sphere(const glm::vec3& center, float radius, int layer, std::uint64_t user) {
    ColliderDesc d;
    d.shape = Sphere{{0.f, 0.f, 0.f}, radius};
    d.pose.position = center;
    d.layer = layer;
    d.user = user;
    return add(d);
}

ColliderId PhysicsWorld::add_box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                 int layer, std::uint64_t user) {
    ColliderDesc d;
    d.shape = Box{{0.f, 0.f, 0.f}, halfExtents, {1.f, 0.f, 0.f, 0.f}};
    d.pose.position = center;
    d.pose.rotation = rotation;
    d.layer = layer;
    d.user = user;
    return add(d);
}

ColliderId PhysicsWorld::add_capsule(const glm::vec3& a, const glm::vec3& b, float radius, int layer,
                                     std::uint64_t user) {
    ColliderDesc d;
    d.shape = Capsule{a, b, radius};
    d.layer = layer;
    d.user = user;
    return add(d);
}

void PhysicsWorld::remove(ColliderId id) {
    auto it = mSlotOf.find(id.value);
    if (it == mSlotOf.end()) throw std::out_of_range("physics: no collider with id " + std::to_string(id.value));
    const std::uint32_t index = it->second;
    Slot& s = mSlots[index];
    unfile(index);
    mRemovedUsers[id.value] = s.user;
    s.alive = false;
    s.contacts.clear();
    s.contacts.shrink_to_fit();
    mSlotOf.erase(it);
    mFree.push_back(index);
}

PhysicsWorld::Slot& PhysicsWorld::slot(ColliderId id) {
    auto it = mSlotOf.find(id.value);
    if (it == mSlotOf.end()) throw std::out_of_range("physics: no collider with id " + std::to_string(id.value));
    return mSlots[it->second];
}

const PhysicsWorld::Slot& PhysicsWorld::slot(ColliderId id) const {
    auto it = mSlotOf.find(id.value);
    if (it == mSlotOf.end()) throw std::out_of_range("physics: no collider with id " + std::to_string(id.value));
    return mSlots[it->second];
}

void PhysicsWorld::unfile(std::uint32_t index) {
    Slot& s = mSlots[index];
    if (s.large) {
        mLarge.erase(std::find(mLarge.begin(), mLarge.end(), index));
        s.large = false;
    } else {
        mHash.erase(index, s.cells);
    }
    s.cells = CellRange{};
}

void PhysicsWorld::refresh(std::uint32_t index) {
    Slot& s = mSlots[index];
    s.world = transformed(s.local, s.pose);
    s.box = bounds(s.world);
    const CellRange cells = mHash.range_of(s.box);
    const bool large = cells.count() > mSettings.large_cell_limit;
    // Troops move a fraction of a cell per frame, so most pose updates keep their filing.
    if (large == s.large && (large || cells == s.cells)) return;
    unfile(index);
    if (large) {
        mLarge.push_back(index);
        s.large = true;
    } else {
        mHash.insert(index, cells);
        s.cells = cells;
    }
}

void PhysicsWorld::set_pose(ColliderId id, const Pose& pose) {
    check_pose(pose);
    Slot& s = slot(id);
    s.pose = pose;
    refresh(mSlotOf.at(id.value));
}

void PhysicsWorld::set_center(ColliderId id, const glm::vec3& position) {
    Pose p = slot(id).pose;
    p.position = position;
    set_pose(id, p);
}

void PhysicsWorld::set_shape(ColliderId id, const Shape& localShape) {
    check_shape(localShape);
    slot(id).local = localShape;
    refresh(mSlotOf.at(id.value));
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
    check_layer(layer);
    slot(id).layer = layer;
}
void PhysicsWorld::set_enabled(ColliderId id, bool enabled) { slot(id).enabled = enabled; }
void PhysicsWorld::set_trigger(ColliderId id, bool trigger) { slot(id).trigger = trigger; }
void PhysicsWorld::set_trigger_mask(ColliderId id, LayerMask mask) { slot(id).triggerMask = mask; }
void PhysicsWorld::set_user(ColliderId id, std::uint64_t user) { slot(id).user = user; }

const Pose& PhysicsWorld::pose(ColliderId id) const { return slot(id).pose; }
const Shape& PhysicsWorld::world_shape(ColliderId id) const { return slot(id).world; }
const Shape& PhysicsWorld::local_shape(ColliderId id) const { return slot(id).local; }
int PhysicsWorld::layer(ColliderId id) const { return slot(id).layer; }
bool PhysicsWorld::is_enabled(ColliderId id) const { return slot(id).enabled; }
bool PhysicsWorld::is_trigger(ColliderId id) const { return slot(id).trigger; }
LayerMask PhysicsWorld::trigger_mask(ColliderId id) const { return slot(id).triggerMask; }
std::uint64_t PhysicsWorld::user(ColliderId id) const { return slot(id).user; }

std::uint32_t PhysicsWorld::next_stamp() const {
    if (++mStampNow == 0) {
        std::fill(mStamp.begin(), mStamp.end(), 0u);
        mStampNow = 1;
    }
    return mStampNow;
}

template <class F>
void PhysicsWorld::for_candidates(const Aabb& box, F&& f) const {
    const std::uint32_t stamp = next_stamp();
    auto visit = [&](std::uint32_t index) {
        if (mStamp[index] == stamp) return;
        mStamp[index] = stamp;
        const Slot& s = mSlots[index];
        if (s.alive && overlaps(s.box, box)) f(index);
    };
    for (std::uint32_t index : mLarge) visit(index);
    const CellRange range = mHash.range_of(box);
    // A query wider than the crowd itself is cheaper as a plain scan.
    if (range.count() > static_cast<std::int64_t>(mSlots.size())) {
        for (std::uint32_t i = 0; i < mSlots.size(); ++i) visit(i);
        return;
    }
    mHash.for_each(range, visit);
}

void PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask,
                                  std::vector<ColliderId>& out, QueryTriggers triggers) const {
    check_query_radius(radius);
    out.clear();
    const Sphere q{center, radius};
    for_candidates(bounds(Shape{q}), [&](std::uint32_t index) {
        const Slot& s = mSlots[index];
        if (accepts(s, mask, triggers) && overlaps(s.world, q)) out.push_back(s.id);
    });
    std::sort(out.begin(), out.end());
}

std::vector<ColliderId> PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask,
                                                     QueryTriggers triggers) const {
    std::vector<ColliderId> out;
    overlap_sphere(center, radius, mask, out, triggers);
    return out;
}

std::vector<ColliderId> PhysicsWorld::overlap_sphere_brute_force(const glm::vec3& center, float radius,
                                                                 LayerMask mask, QueryTriggers triggers) const {
    check_query_radius(radius);
    std::vector<ColliderId> out;
    const Sphere q{center, radius};
    for (const Slot& s : mSlots)
        if (accepts(s, mask, triggers) && overlaps(s.world, q)) out.push_back(s.id);
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast_brute_force(const Ray& rayIn, float maxDistance, LayerMask mask,
                                                            QueryTriggers triggers) const {
    const Ray ray = unit_ray(rayIn);
    std::optional<RaycastHit> best;
    if (!(maxDistance >= 0.f)) return best;
    for (const Slot& s : mSlots) {
        if (!accepts(s, mask, triggers)) continue;
        if (auto h = physics::raycast(s.world, ray, maxDistance)) {
            RaycastHit hit{s.id, s.user, ray.origin + ray.direction * h->distance, h->distance, h->normal};
            if (better(hit, best)) best = hit;
        }
    }
    return best;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& rayIn, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
    const Ray ray = unit_ray(rayIn);
    std::optional<RaycastHit> best;
    if (!(maxDistance >= 0.f)) return best;
    const float maxD = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const std::uint32_t stamp = next_stamp();
    auto test = [&](std::uint32_t index) {
        if (mStamp[index] == stamp) return;
        mStamp[index] = stamp;
        const Slot& s = mSlots[index];
        if (!accepts(s, mask, triggers)) return;
        const float reach = best ? best->distance : maxD;
        if (auto h = physics::raycast(s.world, ray, reach)) {
            RaycastHit hit{s.id, s.user, ray.origin + ray.direction * h->distance, h->distance, h->normal};
            if (better(hit, best)) best = hit;
        }
    };
    for (std::uint32_t index : mLarge) test(index);

    // Walk the ground cells the ray crosses, nearest first. Every collider a hit lands on is filed
    // in the cell under the hit point, so once the next cell starts beyond the best hit so far,
    // nothing further along can be nearer.
    const float cs = mHash.cell_size();
    const glm::vec3& o = ray.origin;
    const glm::vec3& d = ray.direction;
    const glm::vec3 end = o + d * maxD;
    const CellRange span{std::min(mHash.cell_of(o.x), mHash.cell_of(end.x)),
                         std::min(mHash.cell_of(o.z), mHash.cell_of(end.z)),
                         std::max(mHash.cell_of(o.x), mHash.cell_of(end.x)),
                         std::max(mHash.cell_of(o.z), mHash.cell_of(end.z))};
    const std::int64_t steps = (span.x1 - span.x0) + std::int64_t(span.z1 - span.z0) + 1;
    if (steps > static_cast<std::int64_t>(mSlots.size())) {
        for (std::uint32_t i = 0; i < mSlots.size(); ++i) test(i);
        return best;
    }
    std::int32_t cx = mHash.cell_of(o.x), cz = mHash.cell_of(o.z);
    constexpr float inf = std::numeric_limits<float>::infinity();
    const int stepX = d.x > 0.f ? 1 : (d.x < 0.f ? -1 : 0);
    const int stepZ = d.z > 0.f ? 1 : (d.z < 0.f ? -1 : 0);
    float tMaxX = stepX > 0 ? ((float(cx) + 1.f) * cs - o.x) / d.x : stepX < 0 ? (float(cx) * cs - o.x) / d.x : inf;
    float tMaxZ = stepZ > 0 ? ((float(cz) + 1.f) * cs - o.z) / d.z : stepZ < 0 ? (float(cz) * cs - o.z) / d.z : inf;
    const float tDeltaX = stepX != 0 ? cs / std::abs(d.x) : inf;
    const float tDeltaZ = stepZ != 0 ? cs / std::abs(d.z) : inf;
    float tEnter = 0.f;
    for (std::int64_t i = 0; i <= steps; ++i) {
        if (tEnter > maxD || (best && tEnter > best->distance)) break;
        for (std::uint32_t index : mHash.bucket(cx, cz)) test(index);
        if (tMaxX < tMaxZ) {
            tEnter = tMaxX;
            tMaxX += tDeltaX;
            cx += stepX;
        } else {
            tEnter = tMaxZ;
            tMaxZ += tDeltaZ;
            cz += stepZ;
        }
        if (tEnter == inf) break;
    }
    return best;
}

const std::vector<TriggerEvent>& PhysicsWorld::step() {
    mEvents.clear();
    for (std::uint32_t index = 0; index < mSlots.size(); ++index) {
        Slot& t = mSlots[index];
        if (!t.alive) continue;
        mNewContacts.clear();
        if (t.trigger && t.enabled) {
            for_candidates(t.box, [&](std::uint32_t other) {
                const Slot& s = mSlots[other];
                if (other == index || !accepts(s, t.triggerMask, QueryTriggers::Collide)) return;
                if (overlaps(t.world, s.world)) mNewContacts.push_back(s.id);
            });
            std::sort(mNewContacts.begin(), mNewContacts.end());
        }
        if (mNewContacts.empty() && t.contacts.empty()) continue;
        // Merge the sorted old and new contact lists: only-new is an Enter, only-old an Exit.
        auto userOf = [&](ColliderId id) {
            auto it = mSlotOf.find(id.value);
            if (it != mSlotOf.end()) return mSlots[it->second].user;
            auto gone = mRemovedUsers.find(id.value);
            return gone != mRemovedUsers.end() ? gone->second : std::uint64_t{0};
        };
        auto oldIt = t.contacts.begin();
        auto newIt = mNewContacts.begin();
        while (oldIt != t.contacts.end() || newIt != mNewContacts.end()) {
            if (newIt == mNewContacts.end() || (oldIt != t.contacts.end() && *oldIt < *newIt)) {
                mEvents.push_back({TriggerEvent::Kind::Exit, t.id, *oldIt, t.user, userOf(*oldIt)});
                ++oldIt;
            } else if (oldIt == t.contacts.end() || *newIt < *oldIt) {
                mEvents.push_back({TriggerEvent::Kind::Enter, t.id, *newIt, t.user, userOf(*newIt)});
                ++newIt;
            } else {
                ++oldIt;
                ++newIt;
            }
        }
        t.contacts.assign(mNewContacts.begin(), mNewContacts.end());
    }
    mRemovedUsers.clear();
    // Slots are reused, so slot order is not creation order; the events promise id order.
    std::stable_sort(mEvents.begin(), mEvents.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
    });
    return mEvents;
}

std::span<const ColliderId> PhysicsWorld::contacts(ColliderId trigger) const {
    const Slot& s = slot(trigger);
    return {s.contacts.data(), s.contacts.size()};
}

bool PhysicsWorld::touching(ColliderId trigger, ColliderId other) const {
    const auto c = contacts(trigger);
    return std::binary_search(c.begin(), c.end(), other);
}

}  // namespace engine::physics
