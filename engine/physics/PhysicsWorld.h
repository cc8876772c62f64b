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
    auto operator<=>(const ColliderId&) const = default;
};

struct ColliderDesc {
    Shape shape = Sphere{};  // in the owner's frame; placed by `pose`
    Pose pose;
    int layer = 0;  // 0..31
    bool trigger = false;
    bool enabled = true;
    LayerMask trigger_mask = kAllLayers;  // a trigger's contacts: only colliders on these layers
    std::uint64_t user = 0;                // the owner's handle, opaque to the world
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
    float cell_size = 4.f;               // world units; about the typical query diameter works well
    std::uint32_t bucket_count = 4096;   // power of two
    // A collider spanning more cells than this (the ground, a wall) is kept in a short list
    // tested by every query instead of being filed in hundreds of cells.
    std::int64_t large_cell_limit = 64;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(WorldSettings settings = {});

    ColliderId add(const ColliderDesc& desc);
    ColliderId add_sphere(const glm::vec3& center, float radius, int layer, std::uint64_t user = 0);
    ColliderId add_box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int layer,
                       std::uint64_t user = 0);
    ColliderId add_capsule(const glm::vec3& a, const glm::vec3& b, float radius, int layer, std::uint64_t user = 0);
    // Removing a collider that touches a live trigger reports that trigger's Exit at the next
    // step. A removed trigger's own contacts end silently: there is nobody left to tell.
    void remove(ColliderId id);
    bool contains(ColliderId id) const { return mSlotOf.count(id.value) != 0; }
    std::size_t size() const { return mSlotOf.size(); }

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
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask, QueryTriggers triggers = QueryTriggers::Collide) const {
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
    struct Slot {
        ColliderId id;
        bool alive = false;
        Shape local;
        Pose pose;
        Shape world;
        Aabb box;
        int layer = 0;
        bool trigger = false;
        bool enabled = true;
        LayerMask triggerMask = kAllLayers;
        std::uint64_t user = 0;
        CellRange cells;
        bool large = false;
        std::vector<ColliderId> contacts;  // triggers only; sorted
    };

    Slot& slot(ColliderId id);
    const Slot& slot(ColliderId id) const;
    void refresh(std::uint32_t index);  // world shape, bounds and index filing from pose + shape
    void unfile(std::uint32_t index);
    bool accepts(const Slot& s, LayerMask mask, QueryTriggers triggers) const {
        return s.alive && s.enabled && (mask & layer_bit(s.layer)) != 0 &&
               !(triggers == QueryTriggers::Ignore && s.trigger);
    }
    std::uint32_t next_stamp() const;
    // Calls f(index) once for every live slot whose bounds may meet `box`.
    template <class F>
    void for_candidates(const Aabb& box, F&& f) const;

    WorldSettings mSettings;
    SpatialHash mHash;
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFree;
    std::vector<std::uint32_t> mLarge;  // slot indices of large colliders
    std::unordered_map<std::uint32_t, std::uint32_t> mSlotOf;  // id -> slot index
    std::uint32_t mNextId = 1;

    mutable std::vector<std::uint32_t> mStamp;  // per slot: last query that visited it
    mutable std::uint32_t mStampNow = 0;

    std::unordered_map<std::uint32_t, std::uint64_t> mRemovedUsers;  // removed since the last step
    std::vector<TriggerEvent> mEvents;
    std::vector<ColliderId> mNewContacts;
};

}  // namespace engine::physics
