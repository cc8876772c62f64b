#pragma once
// Position, rotation and scale with a parent and ordered children. Axes follow the battlefield's
// convention: y up, +z forward (toward the enemy side), left-handed rotations as the level data uses.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <atomic>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Entity;

class Transform {
public:
    explicit Transform(Entity& owner) : mEntity(&owner) {}

    Entity& entity() const { return *mEntity; }

    // Local (relative to the parent).
    const glm::vec3& local_position() const { return mLocalPos; }
    void set_local_position(const glm::vec3& p) {
        if (mWatch && same_bits(p, mLocalPos)) return;
        mLocalPos = p;
        moved();
    }
    const glm::quat& local_rotation() const { return mLocalRot; }
    void set_local_rotation(const glm::quat& q) {
        if (mWatch && same_bits(q, mLocalRot)) return;
        mLocalRot = q;
        moved();
    }
    const glm::vec3& local_scale() const { return mLocalScale; }
    void set_local_scale(const glm::vec3& s) {
        if (mWatch && same_bits(s, mLocalScale)) return;
        mLocalScale = s;
        moved();
    }
    glm::vec3 local_euler_angles() const;  // degrees
    void set_local_euler_angles(const glm::vec3& degrees);

    // World.
    // A root's world pose is its local one: answered here, without a call, because a battle asks
    // for thousands of them a frame (towers, physics bodies, target search); a child's is worked
    // out in Transform.cpp.
    glm::vec3 position() const { return mParent ? parented_position() : mLocalPos; }
    void set_position(const glm::vec3& p);
    glm::quat rotation() const { return mParent ? parented_rotation() : mLocalRot; }
    void set_rotation(const glm::quat& q);
    glm::vec3 euler_angles() const;  // degrees
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 lossy_scale() const { return mParent ? parented_lossy_scale() : mLocalScale; }
    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns forward toward a world point, keeping the given up.
    void look_at(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& worldDelta) { set_position(position() + worldDelta); }
    void rotate(const glm::vec3& eulerDegrees);

    // Hierarchy.
    Transform* parent() const { return mParent; }
    void set_parent(Transform* parent, bool worldPositionStays = true);
    int child_count() const { return static_cast<int>(mChildren.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    Transform* root();
    bool is_child_of(const Transform& other) const;
    // A UI node (it carries a rect or a canvas): its changes are reported to the UI's layout, which
    // lays out a tree only when something in it changed, and a write of the value it already has
    // is no change at all.
    bool is_ui_node() const { return (mWatch & kWatchUi) != 0; }
    void set_ui_node() { mWatch |= kWatchUi; }

    // A tracked transform: a system that mirrors it in arrays of its own (a battle's unit positions)
    // is told of every change of its local pose or parent, with the index it gave. A write of the
    // value it already has is no change.
    void set_tracked(std::uint32_t index) {
        mWatch |= kWatchTracked;
        mTrackIndex = index;
    }
    void set_untracked() { mWatch &= static_cast<std::uint8_t>(~kWatchTracked); }
    bool is_tracked() const { return (mWatch & kWatchTracked) != 0; }
    std::uint32_t track_index() const { return mTrackIndex; }

    // Bit for bit, component by component (glm vectors and quaternions), so that 0 and -0 count as
    // a change: what is drawn and hit must follow the value.
    template <class V>
    static bool same_bits(const V& a, const V& b) {
        for (typename V::length_type i = 0; i < V::length(); ++i)
            if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
        return true;
    }

    // Grows with every move or reparenting of any transform: a system that mirrors world poses
    // (the physics) skips its sync while nothing has moved since the last one.
    static std::uint64_t move_count() { return sMoves.load(std::memory_order_relaxed); }

    // Finds a descendant by name or by a path "a/b/c", inactive children included, as hidden
    // popups are found by name.
    Transform* find(std::string_view path) const;
    // Depth-first search of the whole subtree, inactive included.
    Transform* find_deep(std::string_view name) const;

private:
    friend class Entity;
    friend class Engine;
    void detach_from_parent();
    glm::vec3 parented_position() const;
    glm::quat parented_rotation() const;
    glm::vec3 parented_lossy_scale() const;
    // World matrices are kept until any transform anywhere moves or changes parent: a battle asks
    // for the world positions of thousands of objects under a few parents between moves, and each
    // answer climbed and multiplied the whole chain. One counter for all transforms keeps the
    // bookkeeping of a move to a single increment; atomic so that engines on different threads
    // stay sound. The kept matrix is written by a const read, so one transform must not be read
    // from two threads at once (an engine and its objects belong to one thread anyway).
    static inline std::atomic<std::uint64_t> sMoves{1};
    static constexpr std::uint8_t kWatchUi = 1, kWatchTracked = 2;
    void moved() {
        sMoves.fetch_add(1, std::memory_order_relaxed);
        if (mWatch) report_change();
    }
    void report_change() const;

    // A move reads and writes the first 64 bytes only: the owner, who watches, the parent, the
    // local pose.
    Entity* mEntity;
    std::uint8_t mWatch = 0;  // kWatch* bits
    std::uint32_t mTrackIndex = 0;
    Transform* mParent = nullptr;
    glm::vec3 mLocalPos{0.f};
    glm::quat mLocalRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 mLocalScale{1.f};
    std::vector<Transform*> mChildren;
    mutable std::uint64_t mWorldStamp = 0;  // sMoves when mWorld was computed; 0: never
    mutable glm::mat4 mWorld{1.f};
};

}  // namespace engine
