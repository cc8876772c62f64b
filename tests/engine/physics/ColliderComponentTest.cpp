// Collider components as the battle uses them: a weapon volume swept over troops, area blows on
// an enemy layer, and rays from the camera.
#include "engine/physics/Collider.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Keeps one entry per enter event, in arrival order, so a troop reported twice would show up as a
// repeated name. Being a Behaviour lets the test switch the listener off apart from its collider.
struct Weapon : Behaviour, TriggerListener {
    std::vector<std::string> hits;
    void on_trigger_enter(Collider& other) override { hits.push_back(other.entity().name()); }
};

struct ColliderTest : ::testing::Test {
    Engine engine;
    headless::Runner runner{engine};
    // The capsule's centre sits 1 above p, which is why the blade, the query sphere and the camera
    // all aim at y = 1.
    Entity* troop(const std::string& name, glm::vec3 p, int layer) {
        Entity* e = engine.create(name);
        e->set_layer(layer);
        e->transform().set_position(p);
        auto* c = e->add_component<CapsuleCollider>();
        c->radius = 0.5f;
        c->center = {0, 1, 0};
        return e;
    }
};

TEST_F(ColliderTest, WeaponSweepHitsEachTroopOnceAndOnlyWhileSwitchedOn) {
    troop("a", {2, 0, 0}, 9);
    troop("b", {4, 0, 0}, 9);
    troop("c", {6, 0, 0}, 9);
    troop("friend", {3, 0, 0}, 8);
    Entity* blade = engine.create("blade");
    blade->transform().set_position({0, 1, 0});
    auto* box = blade->add_component<BoxCollider>();
    box->is_trigger = true;
    box->size = {0.5f, 0.5f, 0.5f};
    // Layer 8 is left out, so "friend" at x = 3, right in the blade's path, must not be reported.
    box->trigger_mask = physics::layer_bit(9);
    auto* w = blade->add_component<Weapon>();
    // 80 steps of 0.1 carry the blade from x = 0 to 8, past "c" at 6. A step is far shorter than a
    // capsule's width of 1, so none is jumped over.
    for (int i = 0; i < 80; ++i) {
        blade->transform().translate({0.1f, 0, 0});
        runner.step();
    }
    EXPECT_EQ(w->hits, (std::vector<std::string>{"a", "b", "c"}));

    // Switched off while it enters, then on while still inside: nothing.
    w->hits.clear();
    // The blade had left every troop, so landing on "a" is a fresh touch. The step must run while
    // the listener is off, or the enter would be heard.
    blade->transform().set_position({2, 1, 0});
    w->set_enabled(false);
    runner.step();
    w->set_enabled(true);
    runner.run_frames(5);
    EXPECT_TRUE(w->hits.empty());
}

TEST_F(ColliderTest, AreaQueryOnEnemyLayerInCreationOrderAndCameraRay) {
    Entity* far = troop("far", {10, 0, 0}, 9);
    troop("near", {1, 0, 0}, 9);
    troop("mine", {0.5f, 0, 0}, 8);
    troop("also", {-1, 0, 1}, 9);
    runner.step();
    // "near" is 1 away and "also" about 1.41; "far" is 10 away, and "mine" is in reach but on
    // layer 8.
    auto hits = engine.service<PhysicsSystem>().overlap_sphere({0, 1, 0}, 2.f, physics::layer_bit(9));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->entity().name(), "near");
    EXPECT_EQ(hits[1]->entity().name(), "also");

    Entity* camE = engine.create("cam");
    auto* cam = camE->add_component<Camera>();
    camE->transform().set_position({10, 10, -10});
    camE->transform().look_at({10, 1, 0});
    // Projecting the middle of "far" and casting back through that pixel avoids hard-coded screen
    // coordinates.
    glm::vec3 s = cam->world_to_screen({10, 1, 0});
    auto hit = engine.service<PhysicsSystem>().raycast(cam->screen_point_to_ray({s.x, s.y}), 100.f, physics::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far->get_component<Collider>());

    far->destroy();
    runner.step();
    // The camera has not moved, so s still holds; nothing else stands on this ray.
    EXPECT_FALSE(engine.service<PhysicsSystem>().raycast(cam->screen_point_to_ray({s.x, s.y}), 100.f, physics::kAllLayers));
}

}  // namespace
