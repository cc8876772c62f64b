#pragma once
// The physics queries of a battle: colliders with layers, sphere overlaps on a layer mask, rays,
// and trigger volumes. Nothing here knows scene objects: each collider carries an opaque `user`
// handle for its owner, and the owner pushes the collider's world pose during the game's update.
// Whatever decides a hit moves in the simulation; drawing never feeds back into this world.
//
// Trigger contacts. step() samples every enabled trigger against the colliders on its mask and
// reports a pair once when it starts touching (Enter) and once when it stops (Exit); staying
// inside reports nothing. Contact state belongs to the collider, not to whoever listens: a weapon
// volume whose attack component is switched off still tracks what it touches, so switching the
// component on while already touching a troop deals nothing, and only a fresh touch (leave, then
// enter again) counts. Switching a weapon on or off is therefore the receiver's own flag, never
// set_enabled here. Disabling a collider means it is gone from the simulation (its object went
// inactive): its contacts end with Exit events, and enabling it again while touching is a fresh
// Enter, because to the simulation it is a new arrival.
#include "engine/physics/Shapes.h"
#include "engine/physics/SpatialHash.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine::physics {

// Assigned in creation order, never reused; results are ordered by it.
struct ColliderId {
    std::uint32_t value = 0;  // 0: none
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ColliderId&) const = default;  // NOLINT(modernize-use-nullptr): the check misreads the defaulted compare
};

struct ColliderDesc {
    Shape shape = Sphere{};  // in the owner's frame; placed by `pose`
    Pose pose;
    int layer = 0;  // 0..31
    bool trigger = false;
    bool enabled = true;
    LayerMask trigger_mask = kAllLayers;  // a trigger's contacts: only colliders on these layers
    std::uint64_t user = 0;               // the owner's handle, opaque to the world
};

// Whether queries see trigger volumes. They do by default: an area blow finds whatever collider
// is on the enemy layer, and the caller checks what it found.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    ColliderId collider;
    std::uint64_t user = 0;
    glm::vec3 point{0.f};
    float distance = 0.f;
    glm::vec3 normal{0.f};
};

struct TriggerEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    ColliderId trigger;
    ColliderId other;
    std::uint64_t trigger_user = 0;
    std::uint64_t other_user = 0;
};

struct WorldSettings {
    float cell_size = 6.f;              // world units; near the typical query radius measured best
    std::uint32_t bucket_count = 4096;  // power of two
    // A collider spanning more cells than this (the ground, a wall) is kept in a short list
    // tested by every query instead of being filed in hundreds of cells.
    std::int64_t large_cell_limit = 64;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(WorldSettings settings = {});

    ColliderId add(const ColliderDesc& desc);
    ColliderId add_sphere(const glm::vec3& center, float radius, int layer, std::uint64_t user = 0);
    ColliderId add_box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int layer, std::uint64_t user = 0);
    ColliderId add_capsule(const glm::vec3& a, const glm::vec3& b, float radius, int layer, std::uint64_t user = 0);
    // Removing a collider that touches a live trigger reports that trigger's Exit at the next
    // step. A removed trigger's own contacts end silently: there is nobody left to tell.
    void remove(ColliderId id);
    bool contains(ColliderId id) const { return id.value < mSlotOf.size() && mSlotOf[id.value] != kNoIndex; }
    std::size_t size() const { return mLive; }

    // The owner's world pose; the local shape is placed by it.
    void set_pose(ColliderId id, const Pose& pose);
    // Moves the owner, keeping its rotation and scale.
    void set_center(ColliderId id, const glm::vec3& position);
    void set_shape(ColliderId id, const Shape& localShape);
    void set_layer(ColliderId id, int layer);
    void set_enabled(ColliderId id, bool enabled);
    void set_trigger(ColliderId id, bool trigger);
    void set_trigger_mask(ColliderId id, LayerMask mask);
    void set_user(ColliderId id, std::uint64_t user);

    const Pose& pose(ColliderId id) const;
    const Shape& world_shape(ColliderId id) const;
    const Shape& local_shape(ColliderId id) const;
    int layer(ColliderId id) const;
    bool is_enabled(ColliderId id) const;
    bool is_trigger(ColliderId id) const;
    LayerMask trigger_mask(ColliderId id) const;
    std::uint64_t user(ColliderId id) const;

    // Every enabled collider on the mask touching the sphere, ordered by id. The out form reuses
    // the caller's vector so a per-frame query allocates nothing.
    std::vector<ColliderId> overlap_sphere(const glm::vec3& center, float radius, LayerMask mask,
                                           QueryTriggers triggers = QueryTriggers::Collide) const;
    void overlap_sphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<ColliderId>& out,
                        QueryTriggers triggers = QueryTriggers::Collide) const;
    // The nearest hit within maxDistance; a tie goes to the lower id. Rays that start inside a
    // collider do not hit it.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                                      QueryTriggers triggers = QueryTriggers::Collide) const {
        return raycast(Ray{origin, direction}, maxDistance, mask, triggers);
    }

    // The same answers by scanning every collider: the reference the index is checked against.
    std::vector<ColliderId> overlap_sphere_brute_force(const glm::vec3& center, float radius, LayerMask mask,
                                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<RaycastHit> raycast_brute_force(const Ray& ray, float maxDistance, LayerMask mask,
                                                  QueryTriggers triggers = QueryTriggers::Collide) const;

    // Updates trigger contacts from the current poses; returns this step's events, ordered by
    // trigger id, then other id. Call once per frame after the owners pushed their poses.
    const std::vector<TriggerEvent>& step();
    const std::vector<TriggerEvent>& events() const { return mEvents; }
    // What a trigger touched at the last step, ordered by id.
    std::span<const ColliderId> contacts(ColliderId trigger) const;
    bool touching(ColliderId trigger, ColliderId other) const;

    const WorldSettings& settings() const { return mSettings; }

private:
    // What a query's scan of the table reads per candidate, packed apart from the rest: a query
    // meets a few dozen candidates and the scan over them is most of its cost.
    struct Scan {
        Aabb box;
        // The layer bit while the table entry speaks for the collider (alive, enabled, not large),
        // else 0; [0] for queries that see triggers, [1] for those that do not. One AND then
        // decides the mask, the flags and the trigger rule together.
        LayerMask bits[2] = {0, 0};
        std::int32_t cx0 = 0, cz0 = 0;  // first cell it is filed under
    };
    struct Hot {
        LayerMask bit = 0;
        std::uint32_t flags = 0;
        glm::vec4 sphere{0.f};  // centre and radius when kSphere: troops test without the slot
        ColliderId id;          // so a hit is reported without the slot either
    };
    static constexpr std::uint32_t kAlive = 1, kEnabled = 2, kTrigger = 4;
    static constexpr std::uint32_t kLarge = 16;   // on mLarge, not in the table
    static constexpr std::uint32_t kSphere = 32;  // world shape is a sphere, copied into Hot
    // Its contact list is not empty: the trigger step passes over every other collider without
    // reading its slot (a battle has thousands of bodies and a few dozen triggers).
    static constexpr std::uint32_t kHasContacts = 64;

    struct Slot {
        ColliderId id;
        Shape local;
        Pose pose;
        Shape world;
        LayerMask triggerMask = kAllLayers;
        std::uint64_t user = 0;
        CellRange cells;                   // the cells it is filed under in the table (empty: none)
        int filedLayer = 0;                // the layer it is filed on
        bool large = false;                // on mLarge instead
        std::vector<ColliderId> contacts;  // triggers only; sorted
    };

    std::uint32_t index_of(ColliderId id) const;
    void set_flag(ColliderId id, std::uint32_t flag, bool on);
    void refresh(std::uint32_t index);  // world shape, bounds and index filing from pose + shape
    // Files it under `cells` on its layer, taking it out of where it was first; an empty range
    // takes it out of the table.
    void refile(std::uint32_t index, const CellRange& cells);
    void update_scan_bits(std::uint32_t index);
    bool touches(std::uint32_t index, const Sphere& q) const;
    static bool accepts(const Hot& h, LayerMask mask, QueryTriggers triggers) {
        return ((h.flags & (kAlive | kEnabled)) == (kAlive | kEnabled)) & ((mask & h.bit) != 0) &
               !((triggers == QueryTriggers::Ignore) & ((h.flags & kTrigger) != 0));
    }
    std::uint32_t next_stamp() const;
    // Calls f(index) once for every collider accepted by (mask, triggers) whose bounds meet `box`.
    template <class F>
    void for_candidates(const Aabb& box, LayerMask mask, QueryTriggers triggers, F&& f) const;

    WorldSettings mSettings;
    SpatialHash mHash;
    std::vector<Slot> mSlots;
    std::vector<Hot> mHot;    // parallel to mSlots
    std::vector<Scan> mScan;  // parallel to mSlots
    std::vector<std::uint32_t> mFree;
    std::vector<std::uint32_t> mLarge;  // slot indices of large colliders
    // Id -> slot index, kNoIndex once removed. Ids are handed out in order and never reused, so a
    // flat table answers without hashing, and a frame's look-ups (every moved body's pose) walk
    // it nearly in order instead of scattering over a hash table's nodes.
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;
    std::vector<std::uint32_t> mSlotOf{kNoIndex};  // [0]: no collider has id 0
    std::size_t mLive = 0;
    std::uint32_t mNextId = 1;

    mutable std::vector<std::uint32_t> mStamp;  // per slot: last ray that visited it
    mutable std::uint32_t mStampNow = 0;
    mutable std::vector<std::uint32_t> mCandidates;  // query scratch

    std::unordered_map<std::uint32_t, std::uint64_t> mRemovedUsers;  // removed since the last step
    std::vector<TriggerEvent> mEvents;
    std::vector<ColliderId> mNewContacts;
};

}  // namespace engine::physics
