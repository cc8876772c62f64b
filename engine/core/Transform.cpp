/*
 * Works out world poses through the parent chain and edits the hierarchy. World setters convert
 * their value into the parent's space and go through the local setters, whose moved() raises the
 * shared move counter and reports watched transforms. The world matrix is kept until that counter
 * changes, while world rotation and scale are combined up the chain separately. Reparenting reads
 * the world pose first and writes it back under the new parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::vec3 Transform::local_euler_angles() const { return glm::degrees(glm::eulerAngles(mLocalRot)); }
void Transform::set_local_euler_angles(const glm::vec3& d) { set_local_rotation(glm::quat(glm::radians(d))); }

glm::mat4 Transform::local_to_world() const {
    const std::uint64_t now = sMoves.load(std::memory_order_relaxed);
    // The counter starts at 1 and the stamp at 0, so the first call always computes.
    if (mWorldStamp == now) return mWorld;
    // Applied right to left: scale, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.f), mLocalPos) * glm::mat4_cast(mLocalRot) * glm::scale(glm::mat4(1.f), mLocalScale);
    // The recursion also refreshes each ancestor's kept matrix, so siblings asked next climb no
    // further than the parent.
    mWorld = mParent ? mParent->local_to_world() * m : m;
    mWorldStamp = now;
    return mWorld;
}

glm::mat4 Transform::world_to_local() const { return glm::inverse(local_to_world()); }

glm::vec3 Transform::parented_position() const { return glm::vec3(mParent->local_to_world() * glm::vec4(mLocalPos, 1.f)); }

void Transform::set_position(const glm::vec3& p) {
    if (!mParent) {
        set_local_position(p);
        return;
    }
    set_local_position(glm::vec3(mParent->world_to_local() * glm::vec4(p, 1.f)));
}

glm::quat Transform::parented_rotation() const { return mParent->rotation() * mLocalRot; }

// World rotation is parent * local, so the local one is the parent's inverse times the wanted
// rotation.
void Transform::set_rotation(const glm::quat& q) { set_local_rotation(mParent ? glm::inverse(mParent->rotation()) * q : q); }

glm::vec3 Transform::euler_angles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::set_euler_angles(const glm::vec3& d) { set_rotation(glm::quat(glm::radians(d))); }

// A product per component that ignores rotation: parent (2, 1, 1) and child (3, 1, 1) give (6, 1,
// 1) even when the child is turned.
glm::vec3 Transform::parented_lossy_scale() const { return mParent->lossy_scale() * mLocalScale; }

glm::vec3 Transform::transform_point(const glm::vec3& l) const { return glm::vec3(local_to_world() * glm::vec4(l, 1.f)); }
glm::vec3 Transform::inverse_transform_point(const glm::vec3& w) const { return glm::vec3(world_to_local() * glm::vec4(w, 1.f)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::look_at(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of the up axis, either way, up and direction no longer span a
    // plane, so +z stands in for up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
    set_rotation(glm::quatLookAtLH(dir, up));
}

// Multiplying on the right turns about the transform's own axes, not the parent's.
void Transform::rotate(const glm::vec3& eulerDegrees) { set_local_rotation(mLocalRot * glm::quat(glm::radians(eulerDegrees))); }

void Transform::report_change() const {
    Engine& e = mEntity->engine();
    if (mWatch & kWatchTracked) e.tracked_moved(*mEntity);
    if (mWatch & kWatchUi) e.ui_changed(*mEntity);
}

void Transform::detach_from_parent() {
    if (!mParent) return;
    // The tree it leaves is told while the node is still in it.
    if (mWatch & kWatchUi) mEntity->engine().ui_changed(*mEntity);
    auto& sib = mParent->mChildren;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    mParent = nullptr;
    // Runs with the parent already cleared, so watchers are told a second time, now as a root.
    moved();
}

void Transform::set_parent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    if (parent && (parent == this || parent->is_child_of(*this))) return;  // would make a loop
    // Active state and world pose depend on the ancestors, so they are read before the old parent
    // is let go.
    bool wasActive = mEntity->active_in_hierarchy();
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossy_scale();
    detach_from_parent();
    mParent = parent;
    // Needed besides the call in detach_from_parent, which returns early for a root and otherwise
    // ran before the new parent was set.
    moved();
    if (parent) parent->mChildren.push_back(this);
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        // Divides the parent's scale out: world 6 under a parent of 2 becomes local 3. On an axis
        // where the parent's scale is 0, the world value is used as the local one.
        glm::vec3 ps = parent ? parent->lossy_scale() : glm::vec3(1.f);
        set_local_scale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    mEntity->on_parent_changed(wasActive);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= static_cast<int>(mChildren.size())) return nullptr;
    return mChildren[static_cast<size_t>(index)];
}

int Transform::sibling_index() const {
    if (!mParent) return 0;
    auto& sib = mParent->mChildren;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::set_sibling_index(int index) {
    if (!mParent) return;
    auto& sib = mParent->mChildren;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts places among the other children, as this one is already out: moving A to 2
    // in A B C D gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    // A group lays its children out in sibling order.
    if (mWatch & kWatchUi) mEntity->engine().ui_changed(*mEntity);
}

// The huge index is clamped to the end of the list.
void Transform::set_as_last_sibling() { set_sibling_index(1 << 30); }
void Transform::set_as_first_sibling() { set_sibling_index(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return t;
}

bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &other) return true;
    return false;
}

// Each part is matched against direct children only, and the first match is final: if two children
// are named "a" and just the second holds "b", "a/b" gives null. An empty path gives null as well.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->mChildren)
            if (!c->mEntity->is_detached() && c->mEntity->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::find_deep(std::string_view name) const {
    for (Transform* c : mChildren) {
        // A child is tested before its own subtree, and that subtree before the next sibling.
        if (!c->mEntity->is_detached() && c->mEntity->name() == name) return c;
        if (Transform* t = c->find_deep(name)) return t;
    }
    return nullptr;
}

}  // namespace engine
