// World poses are kept between moves: every kind of change to any transform up the chain must show
// in the world answers of the objects below it at once.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

using namespace engine;

namespace {

// The world matrix worked out from scratch, climbing the parents.
glm::mat4 fresh_world(const Transform& t) {
    // The scale is applied to a point first, then the rotation, then the translation. The result
    // is compared for exact equality, so another order of multiplication would not do.
    glm::mat4 m = glm::translate(glm::mat4(1.f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
                  glm::scale(glm::mat4(1.f), t.local_scale());
    // The parent's world matrix goes on the left, and the climb ends at a transform without a
    // parent. Only local values are read, so a stale world matrix cannot leak into the expected
    // answer.
    return t.parent() ? fresh_world(*t.parent()) * m : m;
}

// One row of the table. The change is handed all three transforms even if it uses just one, so
// that every row has the same shape, and the name tells which row failed.
struct Change {
    std::string name;
    std::function<void(Transform& grand, Transform& parent, Transform& other)> apply;
};

}  // namespace

TEST(TransformWorld, EveryChangeUpTheChainShowsBelowAtOnce) {
    const Change changes[] = {
        {"grandparent local position",
         [](Transform& g, Transform&, Transform&) {
             g.set_local_position({3.f, 0.f, -2.f});
         }},
        {"grandparent world position",
         [](Transform& g, Transform&, Transform&) {
             g.set_position({-1.f, 4.f, 2.f});
         }},
        {"parent local rotation", [](Transform&, Transform& p, Transform&) { p.set_local_rotation(glm::quat(glm::vec3(0.f, 1.f, 0.f))); }},
        {"parent euler angles",
         [](Transform&, Transform& p, Transform&) {
             p.set_local_euler_angles({0.f, 90.f, 0.f});
         }},
        {"parent world rotation", [](Transform&, Transform& p, Transform&) { p.set_rotation(glm::quat(glm::vec3(0.3f, 0.f, 0.f))); }},
        {"parent rotate",
         [](Transform&, Transform& p, Transform&) {
             p.rotate({0.f, 45.f, 0.f});
         }},
        {"parent look at",
         [](Transform&, Transform& p, Transform&) {
             p.look_at({5.f, 0.f, 5.f});
         }},
        {"grandparent scale",
         [](Transform& g, Transform&, Transform&) {
             g.set_local_scale({2.f, 2.f, 2.f});
         }},
        {"parent translate",
         [](Transform&, Transform& p, Transform&) {
             p.translate({0.f, 0.f, 7.f});
         }},
        {"parent moved under another", [](Transform&, Transform& p, Transform& o) { p.set_parent(&o, false); }},
        {"parent moved to the top", [](Transform&, Transform& p, Transform&) { p.set_parent(nullptr, false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps one change from adding to the last.
        Engine engine;
        Entity* grand = engine.create("Grand");
        Entity* parent = engine.create("Parent", &grand->transform());
        Entity* child = engine.create("Child", &parent->transform());
        Entity* other = engine.create("Other");
        grand->transform().set_local_position({1.f, 0.f, 1.f});
        parent->transform().set_local_position({0.f, 0.f, 2.f});
        // The child stands off its parent's origin on two axes, so turning the parent moves it as
        // well. Before the change it is at (1 + 0 + 1, 0 + 0 + 1, 1 + 2 + 0) = (2, 1, 3).
        child->transform().set_local_position({1.f, 1.f, 0.f});
        other->transform().set_local_position({-5.f, 0.f, 0.f});
        other->transform().set_local_rotation(glm::quat(glm::vec3(0.f, 0.5f, 0.f)));
        Transform& t = child->transform();
        // Without this read there might be no kept matrix to go stale, and the test could pass
        // even if a change failed to reach the child.
        const glm::vec3 before = t.position();  // keeps the chain's world matrices
        c.apply(grand->transform(), parent->transform(), other->transform());
        const glm::mat4 want = fresh_world(t);
        EXPECT_EQ(t.local_to_world(), want);
        // The child's own rotation and scale do not affect where its origin lies, so its local
        // position taken through the parent's matrix is enough.
        EXPECT_EQ(t.position(), glm::vec3(fresh_world(parent->transform()) * glm::vec4(t.local_position(), 1.f)));
        // Guards the row itself: a change that left the child in place would prove nothing about
        // refreshing.
        EXPECT_NE(t.position(), before);
    }
}
