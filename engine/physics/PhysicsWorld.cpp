/*
 * Keeps colliders in parallel per-slot arrays and answers sphere overlaps, raycasts and trigger
 * contact changes from them. A change of shape or pose runs through refresh(), which derives the
 * world shape, bounds, ground cells and scan bits that the queries rely on. Colliders covering too
 * many cells stay out of the spatial hash on a list that queries check separately. step() compares
 * each trigger's present contacts with those of the step before and reports the differences. Even
 * const queries write shared scratch buffers, so two must not run on one world at the same time.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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

// Zero sizes are allowed. The finite check has to come first, because NaN < 0 is false and would
// slip past the sign test.
void check_shape(const Shape& s) {
    if (!is_finite(s)) throw std::invalid_argument("physics: collider shape has a non-finite value");
    const bool negative = std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Box>)
                return v.half_extents.x < 0.f || v.half_extents.y < 0.f || v.half_extents.z < 0.f;
            else
                return v.radius < 0.f;
        },
        s);
    if (negative) throw std::invalid_argument("physics: collider shape has a negative radius or half extent");
}

// Callers run this before storing a pose, since refresh() derives bounds and cell numbers from it
// and a NaN would spread into both.
void check_pose(const Pose& p) {
    const bool ok = std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
                    std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
                    std::isfinite(p.rotation.z) && std::isfinite(p.scale);
    if (!ok) throw std::invalid_argument("physics: collider pose has a non-finite value");
}

// With a unit direction the ray parameter is a distance in world units: (0, 0, 5) has length 5 and
// becomes (0, 0, 1). A NaN length fails the first test as well.
Ray unit_ray(const Ray& ray) {
    const float len = glm::length(ray.direction);
    if (!(len > 0.f) || !std::isfinite(len)) throw std::invalid_argument("physics: ray direction must be non-zero");
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
        throw std::invalid_argument("physics: ray origin has a non-finite value");
    return {ray.origin, ray.direction / len};
}

void check_query_radius(float radius) {
    // The negated comparison catches NaN; a radius of 0 is a valid point query.
    if (!(radius >= 0.f) || !std::isfinite(radius))
        throw std::invalid_argument("physics: overlap radius must be a non-negative number, got " + std::to_string(radius));
}

// Equal distances go to the lower id, so the winner does not depend on the order in which
// colliders are visited.
bool better(const RaycastHit& a, const std::optional<RaycastHit>& best) {
    return !best || a.distance < best->distance || (a.distance == best->distance && a.collider < best->collider);
}

}  // namespace

PhysicsWorld::PhysicsWorld(WorldSettings settings) : mSettings(settings), mHash(settings.cell_size, settings.bucket_count) {}

ColliderId PhysicsWorld::add(const ColliderDesc& desc) {
    // All checks run before a slot is taken, so a throw leaves the world unchanged.
    check_layer(desc.layer);
    check_shape(desc.shape);
    check_pose(desc.pose);
    std::uint32_t index;
    if (!mFree.empty()) {
        // A reused slot keeps its old ray stamp, which is harmless because each raycast draws a
        // new one.
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        // The per-slot arrays grow together, so one index is valid in all of them.
        mSlots.emplace_back();
        mHot.emplace_back();
        mScan.emplace_back();
        mStamp.push_back(0);
    }
    Slot& s = mSlots[index];
    s = Slot{};
    // Ids keep counting up even when the slot is reused, which is why sorting by id gives creation
    // order.
    s.id = ColliderId{mNextId++};
    s.local = desc.shape;
    s.pose = desc.pose;
    s.triggerMask = desc.trigger_mask;
    s.user = desc.user;
    Hot& h = mHot[index];
    h.id = s.id;
    h.bit = layer_bit(desc.layer);
    h.flags = kAlive | (desc.enabled ? kEnabled : 0u) | (desc.trigger ? kTrigger : 0u);
    mSlotOf.push_back(index);  // at s.id.value: ids grow by one
    ++mLive;
    // Comes last: filing reads the layer bit, and the scan bits read the flags set above.
    refresh(index);
    return s.id;
}

// The sphere sits at its local origin and the pose carries the center, so set_center() moves it
// directly.
ColliderId PhysicsWorld::add_sphere(const glm::vec3& center, float radius, int layer, std::uint64_t user) {
    ColliderDesc d;
    d.shape = Sphere{{0.f, 0.f, 0.f}, radius};
    d.pose.position = center;
    d.layer = layer;
    d.user = user;
    return add(d);
}

ColliderId PhysicsWorld::add_box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int layer,
                                 std::uint64_t user) {
    ColliderDesc d;
    d.shape = Box{{0.f, 0.f, 0.f}, halfExtents, {1.f, 0.f, 0.f, 0.f}};
    d.pose.position = center;
    d.pose.rotation = rotation;
    d.layer = layer;
    d.user = user;
    return add(d);
}

// Unlike the sphere and box helpers, the end points go into the local shape and the pose keeps its
// default; a pose set later is applied on top of these coordinates.
ColliderId PhysicsWorld::add_capsule(const glm::vec3& a, const glm::vec3& b, float radius, int layer, std::uint64_t user) {
    ColliderDesc d;
    d.shape = Capsule{a, b, radius};
    d.layer = layer;
    d.user = user;
    return add(d);
}

void PhysicsWorld::remove(ColliderId id) {
    const std::uint32_t index = index_of(id);
    Slot& s = mSlots[index];
    if (s.large) mLarge.erase(std::find(mLarge.begin(), mLarge.end(), index));
    // The empty range takes the collider out of its cells. This must precede the slot reset, which
    // forgets which cells those were.
    refile(index, CellRange{});
    // Kept until the next step(), whose Exit events still have to name the user of a collider that
    // no longer exists.
    mRemovedUsers[id.value] = s.user;
    s = Slot{};
    mHot[index] = Hot{};
    // With both bits zero the freed slot matches no layer mask in a scan.
    mScan[index].bits[0] = mScan[index].bits[1] = 0;
    // Ids are positions in this table, so the entry is marked rather than erased; erasing it would
    // shift all later ids.
    mSlotOf[id.value] = kNoIndex;
    --mLive;
    mFree.push_back(index);
}

// The setters and getters resolve ids here, so a removed or unknown id throws instead of reaching
// a slot that may belong to another collider by now.
std::uint32_t PhysicsWorld::index_of(ColliderId id) const {
    if (!contains(id)) throw std::out_of_range("physics: no collider with id " + std::to_string(id.value));
    return mSlotOf[id.value];
}

// Rebuilds what follows from the local shape and pose, in order: world shape, bounds, cells, then
// scan bits. Call it after changing either of the two.
void PhysicsWorld::refresh(std::uint32_t index) {
    Slot& s = mSlots[index];
    Hot& h = mHot[index];
    s.world = transformed(s.local, s.pose);
    mScan[index].box = bounds(s.world);
    if (const Sphere* sp = std::get_if<Sphere>(&s.world)) {
        h.flags |= kSphere;
        // A copy of center and radius beside the flags lets touches() test spheres without loading
        // the slot.
        h.sphere = glm::vec4(sp->center, sp->radius);
    } else {
        h.flags &= ~kSphere;
    }
    const CellRange cells = mHash.range_of(mScan[index].box);
    // The count is columns times rows, so a range of 10 by 10 cells counts 100. Above the limit,
    // checking the collider in each query replaces filing it in all those cells.
    if (cells.count() > mSettings.large_cell_limit) {
        if (!s.large) mLarge.push_back(index);
        s.large = true;
        h.flags |= kLarge;
        // Needed when a filed collider has just grown large: its old cell entries would otherwise
        // stay behind.
        refile(index, CellRange{});
        update_scan_bits(index);
        return;
    }
    if (s.large) {
        mLarge.erase(std::find(mLarge.begin(), mLarge.end(), index));
        s.large = false;
        h.flags &= ~kLarge;
    }
    // Troops move a fraction of a cell per frame, so most pose updates keep their filing.
    if (!(cells == s.cells)) refile(index, cells);
    update_scan_bits(index);
}

// Moves the hash entries from the stored cells to the new ones, with an empty range meaning not
// filed. The old entries are erased through s.cells, so nothing else may overwrite that field
// first.
void PhysicsWorld::refile(std::uint32_t index, const CellRange& cells) {
    Slot& s = mSlots[index];
    if (s.cells.count() > 0) mHash.erase(index, s.cells);
    s.cells = cells;
    s.filedLayer = std::countr_zero(mHot[index].bit);
    if (cells.count() > 0) mHash.insert(index, cells, static_cast<std::uint32_t>(s.filedLayer));
    // The first cell on each axis is what for_candidates() uses to take a collider filed in
    // several cells in just one of them.
    mScan[index].cx0 = cells.x0;
    mScan[index].cz0 = cells.z0;
}

bool PhysicsWorld::touches(std::uint32_t index, const Sphere& q) const {
    const Hot& h = mHot[index];
    if (h.flags & kSphere) {
        // The same test as overlaps(Sphere, Sphere), without reaching for the slot.
        const glm::vec3 d = glm::vec3(h.sphere) - q.center;
        const float reach = h.sphere.w + q.radius + kContactSlop;
        // Squared lengths avoid the root. For radii 1 and 2, centers up to 3 plus the slop apart
        // count as touching.
        return glm::dot(d, d) <= reach * reach;
    }
    return overlaps(mSlots[index].world, q);
}

// Folds the flags into two ready masks: bits[0] for queries that include triggers, bits[1] for
// those that ignore them. An enabled trigger with layer bit 8 gets 8 and 0. Disabled and large
// colliders get 0 in both. Call it after any change to the flags or the layer bit.
void PhysicsWorld::update_scan_bits(std::uint32_t index) {
    const Hot& h = mHot[index];
    const bool live = (h.flags & (kAlive | kEnabled | kLarge)) == (kAlive | kEnabled);
    Scan& sc = mScan[index];
    sc.bits[0] = live ? h.bit : 0u;
    sc.bits[1] = (h.flags & kTrigger) != 0 ? 0u : sc.bits[0];
}

void PhysicsWorld::set_pose(ColliderId id, const Pose& pose) {
    check_pose(pose);
    const std::uint32_t index = index_of(id);
    mSlots[index].pose = pose;
    refresh(index);
}

void PhysicsWorld::set_center(ColliderId id, const glm::vec3& position) {
    const std::uint32_t index = index_of(id);
    Pose p = mSlots[index].pose;
    p.position = position;
    // Checked on the copy, so a bad position throws with the stored pose still intact.
    check_pose(p);
    mSlots[index].pose = p;
    refresh(index);
}

void PhysicsWorld::set_shape(ColliderId id, const Shape& localShape) {
    check_shape(localShape);
    const std::uint32_t index = index_of(id);
    mSlots[index].local = localShape;
    refresh(index);
}

void PhysicsWorld::set_layer(ColliderId id, int layer) {
    check_layer(layer);
    const std::uint32_t index = index_of(id);
    Hot& h = mHot[index];
    if (h.bit == layer_bit(layer)) return;
    // Set before refile(), which reads the bit to decide the layer of the new entries.
    h.bit = layer_bit(layer);
    // Each entry carries its layer bit: another layer is another entry.
    if (mSlots[index].cells.count() > 0) refile(index, mSlots[index].cells);
    update_scan_bits(index);
}
// The cell entries stay as they are; only the scan bits change. Switching a collider off and on
// therefore costs no refiling.
void PhysicsWorld::set_flag(ColliderId id, std::uint32_t flag, bool on) {
    const std::uint32_t index = index_of(id);
    Hot& h = mHot[index];
    h.flags = on ? (h.flags | flag) : (h.flags & ~flag);
    update_scan_bits(index);
}
void PhysicsWorld::set_enabled(ColliderId id, bool enabled) { set_flag(id, kEnabled, enabled); }
void PhysicsWorld::set_trigger(ColliderId id, bool trigger) { set_flag(id, kTrigger, trigger); }
// Nothing is derived from the mask; step() reads it afresh for each trigger, so a change shows in
// the next step.
void PhysicsWorld::set_trigger_mask(ColliderId id, LayerMask mask) { mSlots[index_of(id)].triggerMask = mask; }
void PhysicsWorld::set_user(ColliderId id, std::uint64_t user) { mSlots[index_of(id)].user = user; }

const Pose& PhysicsWorld::pose(ColliderId id) const { return mSlots[index_of(id)].pose; }
const Shape& PhysicsWorld::world_shape(ColliderId id) const { return mSlots[index_of(id)].world; }
const Shape& PhysicsWorld::local_shape(ColliderId id) const { return mSlots[index_of(id)].local; }
// The layer is stored as a single bit, and counting the zeros below it recovers the number: bit 8
// is layer 3.
int PhysicsWorld::layer(ColliderId id) const { return std::countr_zero(mHot[index_of(id)].bit); }
bool PhysicsWorld::is_enabled(ColliderId id) const { return (mHot[index_of(id)].flags & kEnabled) != 0; }
bool PhysicsWorld::is_trigger(ColliderId id) const { return (mHot[index_of(id)].flags & kTrigger) != 0; }
LayerMask PhysicsWorld::trigger_mask(ColliderId id) const { return mSlots[index_of(id)].triggerMask; }
std::uint64_t PhysicsWorld::user(ColliderId id) const { return mSlots[index_of(id)].user; }

// Gives each raycast its own number for marking visited slots, which saves clearing the marks
// every time. When the counter wraps to 0, old marks could match again, so they are wiped and
// counting restarts at 1; 0 stays free for slots not yet visited.
std::uint32_t PhysicsWorld::next_stamp() const {
    if (++mStampNow == 0) {
        std::fill(mStamp.begin(), mStamp.end(), 0u);
        mStampNow = 1;
    }
    return mStampNow;
}

// Calls f with the slots that match the mask and trigger mode and whose bounds meet the box, edges
// included. The exact shape test is left to f, and the order of the calls is not sorted.
template <class F>
void PhysicsWorld::for_candidates(const Aabb& box, LayerMask mask, QueryTriggers triggers, F&& f) const {
    auto direct = [&](std::uint32_t index) {
        if (accepts(mHot[index], mask, triggers) && overlaps(mScan[index].box, box)) f(index);
    };
    for (std::uint32_t index : mLarge) direct(index);
    const CellRange q = mHash.range_of(box);
    // A query wider than the crowd itself is cheaper as a plain scan.
    if (q.count() > static_cast<std::int64_t>(mSlots.size())) {
        for (std::uint32_t i = 0; i < mSlots.size(); ++i)
            if ((mHot[i].flags & kLarge) == 0) direct(i);
        return;
    }
    // Gather first, test after. Which candidates pass is random, so a branch per candidate would
    // be mispredicted about every other time, costing more than the tests; instead every
    // candidate is written and the count only advances for those that pass.
    //
    // A collider filed under several cells of the query (or met again through a bucket that two
    // cells share) is taken only in the first cell where its cells and the query's overlap. That
    // needs no per-query marks, and what is on the mLarge list was taken above.
    //
    // An entry of another layer fails on its own layer bit before its collider is read: in a melee
    // most of a cell is the asking troop's own army.
    const int k = triggers == QueryTriggers::Collide ? 0 : 1;
    std::size_t n = 0;
    for (std::int32_t z = q.z0; z <= q.z1; ++z)
        for (std::int32_t x = q.x0; x <= q.x1; ++x) {
            const auto bucket = mHash.bucket_of(x, z, mask);
            // Room for the whole bucket is made before the loop, since each candidate is written
            // whether it passes or not. With n = 10 and 30 entries, 40 places are needed and 80
            // are made. The data pointer is fetched afterwards because resizing may move the
            // buffer.
            if (mCandidates.size() < n + bucket.size()) mCandidates.resize(2 * (n + bucket.size()));
            std::uint32_t* out = mCandidates.data();
            for (const SpatialHash::Entry& e : bucket) {
                if ((e.bit & mask) == 0) continue;
                const Scan& c = mScan[e.item];
                // Plain & keeps the tests free of branches. For the first-cell rule, a collider
                // whose cells start at x = 3 and a query starting at x = 4 give max(3, 4) = 4, so
                // it passes in column 4 and fails in column 5.
                const bool pass = ((c.bits[k] & mask) != 0) & (c.box.min.x <= box.max.x) & (box.min.x <= c.box.max.x) &
                                  (c.box.min.z <= box.max.z) & (box.min.z <= c.box.max.z) & (c.box.min.y <= box.max.y) &
                                  (box.min.y <= c.box.max.y) & (std::max(c.cx0, q.x0) == x) & (std::max(c.cz0, q.z0) == z);
                out[n] = e.item;
                n += pass ? 1u : 0u;
            }
        }
    // f must not start another area query on this world: that would overwrite mCandidates while it
    // is still being read.
    for (std::size_t i = 0; i < n; ++i) f(mCandidates[i]);
}

void PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<ColliderId>& out,
                                  QueryTriggers triggers) const {
    // A bad radius throws before out is cleared, so the caller's list survives.
    check_query_radius(radius);
    out.clear();
    const Sphere q{center, radius};
    const Aabb box{center - glm::vec3(radius), center + glm::vec3(radius)};
    for_candidates(box, mask, triggers, [&](std::uint32_t index) {
        if (touches(index, q)) out.push_back(mHot[index].id);
    });
    // Usually a handful, often nearly in order already.
    if (out.size() < 24) {
        for (std::size_t i = 1; i < out.size(); ++i)
            for (std::size_t j = i; j > 0 && out[j] < out[j - 1]; --j) std::swap(out[j], out[j - 1]);
        return;
    }
    std::sort(out.begin(), out.end());
}

// Returns a new vector per call; the overload above lets a caller reuse one buffer.
std::vector<ColliderId> PhysicsWorld::overlap_sphere(const glm::vec3& center, float radius, LayerMask mask, QueryTriggers triggers) const {
    std::vector<ColliderId> out;
    overlap_sphere(center, radius, mask, out, triggers);
    return out;
}

// Tests the exact shape of each accepted slot without cells or bounds, and sorts by id as
// overlap_sphere() does, so the two results can be compared directly.
std::vector<ColliderId> PhysicsWorld::overlap_sphere_brute_force(const glm::vec3& center, float radius, LayerMask mask,
                                                                 QueryTriggers triggers) const {
    check_query_radius(radius);
    std::vector<ColliderId> out;
    const Sphere q{center, radius};
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        if (accepts(mHot[i], mask, triggers) && overlaps(mSlots[i].world, q)) out.push_back(mSlots[i].id);
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast_brute_force(const Ray& rayIn, float maxDistance, LayerMask mask,
                                                            QueryTriggers triggers) const {
    const Ray ray = unit_ray(rayIn);
    std::optional<RaycastHit> best;
    // A negative or NaN distance means no hit rather than an error, whereas a bad ray has already
    // thrown above.
    if (!(maxDistance >= 0.f)) return best;
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        if (!accepts(mHot[i], mask, triggers)) continue;
        const Slot& s = mSlots[i];
        if (auto h = physics::raycast(s.world, ray, maxDistance)) {
            RaycastHit hit{s.id, s.user, ray.origin + ray.direction * h->distance, h->distance, h->normal};
            if (better(hit, best)) best = hit;
        }
    }
    return best;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& rayIn, float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    const Ray ray = unit_ray(rayIn);
    std::optional<RaycastHit> best;
    if (!(maxDistance >= 0.f)) return best;
    // An infinite reach times a zero direction component would be NaN, and the end point below has
    // to fall in a real cell.
    const float maxD = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const std::uint32_t stamp = next_stamp();
    auto test = [&](std::uint32_t index) {
        // A collider filed in several cells is met again along the ray; the stamp limits it to one
        // test per raycast.
        if (mStamp[index] == stamp) return;
        mStamp[index] = stamp;
        if (!accepts(mHot[index], mask, triggers)) return;
        const Slot& s = mSlots[index];
        // Once something is hit, later shapes are tested only up to that distance.
        const float reach = best ? best->distance : maxD;
        if (auto h = physics::raycast(s.world, ray, reach)) {
            RaycastHit hit{s.id, s.user, ray.origin + ray.direction * h->distance, h->distance, h->normal};
            if (better(hit, best)) best = hit;
        }
    };
    // These are in no cell, so the walk would miss them. An early hit here also shortens the walk.
    for (std::uint32_t index : mLarge) test(index);

    // Walk the ground cells the ray crosses, nearest first. Every collider a hit lands on is filed
    // in the cell under the hit point, so once the next cell starts beyond the best hit so far,
    // nothing further along can be nearer.
    const float cs = mHash.cell_size();
    const glm::vec3& o = ray.origin;
    const glm::vec3& d = ray.direction;
    const glm::vec3 end = o + d * maxD;
    const CellRange span{std::min(mHash.cell_of(o.x), mHash.cell_of(end.x)), std::min(mHash.cell_of(o.z), mHash.cell_of(end.z)),
                         std::max(mHash.cell_of(o.x), mHash.cell_of(end.x)), std::max(mHash.cell_of(o.z), mHash.cell_of(end.z))};
    // The walk changes one axis at a time: from cell (0, 0) to (3, 2) it visits 3 + 2 + 1 = 6
    // cells.
    const std::int64_t steps = (span.x1 - span.x0) + std::int64_t(span.z1 - span.z0) + 1;
    if (steps > static_cast<std::int64_t>(mSlots.size())) {
        // Testing the slots directly is less work than so many cells. Large colliders tested above
        // are skipped by their stamp.
        for (std::uint32_t i = 0; i < mSlots.size(); ++i) test(i);
        return best;
    }
    std::int32_t cx = mHash.cell_of(o.x), cz = mHash.cell_of(o.z);
    constexpr float inf = std::numeric_limits<float>::infinity();
    const int stepX = d.x > 0.f ? 1 : (d.x < 0.f ? -1 : 0);
    const int stepZ = d.z > 0.f ? 1 : (d.z < 0.f ? -1 : 0);
    // Ray distance to the first cell border on each axis. With cell size 2, o.x = 3 and d.x = 0.5
    // the cell is 1 and its far border 4, so tMaxX = (4 - 3) / 0.5 = 2. An axis without movement
    // gets infinity and is never stepped.
    float tMaxX = stepX > 0 ? ((float(cx) + 1.f) * cs - o.x) / d.x : stepX < 0 ? (float(cx) * cs - o.x) / d.x : inf;
    float tMaxZ = stepZ > 0 ? ((float(cz) + 1.f) * cs - o.z) / d.z : stepZ < 0 ? (float(cz) * cs - o.z) / d.z : inf;
    // Distance between two borders of the same axis: size 2 at d.x = 0.5 gives 4.
    const float tDeltaX = stepX != 0 ? cs / std::abs(d.x) : inf;
    const float tDeltaZ = stepZ != 0 ? cs / std::abs(d.z) : inf;
    float tEnter = 0.f;
    for (std::int64_t i = 0; i <= steps; ++i) {
        // Strictly greater, so a cell entered exactly at the best distance is still searched and a
        // tie can go to the lower id.
        if (tEnter > maxD || (best && tEnter > best->distance)) break;
        mHash.for_each_in_cell(cx, cz, mask, test);
        // Crosses whichever border comes first. Through an exact corner it steps z, then x at the
        // same distance.
        if (tMaxX < tMaxZ) {
            tEnter = tMaxX;
            tMaxX += tDeltaX;
            cx += stepX;
        } else {
            tEnter = tMaxZ;
            tMaxZ += tDeltaZ;
            cz += stepZ;
        }
        // A vertical ray has no border to cross and ends after its own cell.
        if (tEnter == inf) break;
    }
    return best;
}

// Rebuilds the contacts of each enabled trigger and turns the changes into events. The returned
// list is a member that the next call clears, so copy what has to outlast it.
const std::vector<TriggerEvent>& PhysicsWorld::step() {
    mEvents.clear();
    for (std::uint32_t index = 0; index < mSlots.size(); ++index) {
        Hot& th = mHot[index];
        if ((th.flags & kAlive) == 0) continue;
        const bool samples = (th.flags & (kTrigger | kEnabled)) == (kTrigger | kEnabled);
        // A trigger that was disabled or made solid while touching something still goes on, with
        // an empty new list, so that its Exits are sent. A removed trigger lost its contacts with
        // its slot and sends none.
        if (!samples && (th.flags & kHasContacts) == 0) continue;
        Slot& t = mSlots[index];
        mNewContacts.clear();
        if (samples) {
            if (th.flags & kSphere) {
                // A sphere volume (every weapon of a troop) meets its candidates through their packed
                // state, as the area queries do: in a melee the candidates are dozens of bodies, and
                // their slots would be read only for the shape and the id the packed state holds.
                const Sphere q{glm::vec3(th.sphere), th.sphere.w};
                // Collide lets triggers notice other triggers. The trigger's own bounds match its
                // own query, hence the index check.
                for_candidates(mScan[index].box, t.triggerMask, QueryTriggers::Collide, [&](std::uint32_t other) {
                    if (other != index && touches(other, q)) mNewContacts.push_back(mHot[other].id);
                });
            } else {
                for_candidates(mScan[index].box, t.triggerMask, QueryTriggers::Collide, [&](std::uint32_t other) {
                    if (other != index && overlaps(t.world, mSlots[other].world)) mNewContacts.push_back(mSlots[other].id);
                });
            }
            // Both the merge below and the binary search in touching() need id order.
            std::sort(mNewContacts.begin(), mNewContacts.end());
        }
        if (mNewContacts.empty() && t.contacts.empty()) continue;
        // Merge the sorted old and new contact lists: only-new is an Enter, only-old an Exit.
        auto userOf = [&](ColliderId id) {
            // A collider removed since the last step has no slot any more, so its user comes from
            // the record remove() left.
            if (contains(id)) return mSlots[mSlotOf[id.value]].user;
            auto gone = mRemovedUsers.find(id.value);
            return gone != mRemovedUsers.end() ? gone->second : std::uint64_t{0};
        };
        auto oldIt = t.contacts.begin();
        auto newIt = mNewContacts.begin();
        while (oldIt != t.contacts.end() || newIt != mNewContacts.end()) {
            // Old contacts {2, 5} against new {5, 7}: 2 is only old and exits, 5 is in both and
            // stays silent, 7 is only new and enters.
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
        // Lets the next step pass over idle colliders from the packed flags, without loading their
        // slots.
        th.flags = t.contacts.empty() ? (th.flags & ~kHasContacts) : (th.flags | kHasContacts);
    }
    // Cleared only after the loop, since several triggers may each report an Exit for the same
    // removed collider.
    mRemovedUsers.clear();
    // Slots are reused, so slot order is not creation order; the events promise id order.
    std::stable_sort(mEvents.begin(), mEvents.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
    });
    return mEvents;
}

// The contacts as of the last step(), sorted by id; later moves do not show. The span looks into
// the slot's own storage, which the next step rewrites.
std::span<const ColliderId> PhysicsWorld::contacts(ColliderId trigger) const {
    const Slot& s = mSlots[index_of(trigger)];
    return {s.contacts.data(), s.contacts.size()};
}

// Also answers from the last step, so a collider removed since then still counts as touching until
// the next one.
bool PhysicsWorld::touching(ColliderId trigger, ColliderId other) const {
    const auto c = contacts(trigger);
    return std::binary_search(c.begin(), c.end(), other);
}

}  // namespace engine::physics
