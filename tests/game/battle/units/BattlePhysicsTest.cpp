// The battle's physics world as the units use it: bodies follow their objects, and a body taken out
// leaves the others following theirs.
#include "engine/core/Engine.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/UnitCollider.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BattlePhysicsTest : ::testing::Test {
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    engine::Entity* Body(const std::string& name, glm::vec3 p) {
        engine::Entity* e = nullptr;
        engine.build([&] {
            e = engine.create(name);
            e->set_layer(4);
            e->transform().set_position(p);
            e->add_component<UnitCollider>()->shape = engine::physics::Sphere{{0, 0, 0}, 0.5f};
        });
        return e;
    }
    std::vector<std::string> Near(glm::vec3 p) {
        std::vector<std::string> out;
        for (engine::Entity* e : BattlePhysics::Of(engine).OverlapSphere(p, 1.f, engine::physics::layer_bit(4))) out.push_back(e->name());
        return out;
    }
};

// Each body is taken out of the middle of the registration in turn (first, middle, last): the
// bodies left follow their own objects, not a neighbour's.
TEST_F(BattlePhysicsTest, BodiesLeftAfterOneIsTakenOutFollowTheirOwnObjects) {
    for (int gone = 0; gone < 3; ++gone) {
        std::vector<engine::Entity*> bodies;
        bodies.reserve(3);
        for (int i = 0; i < 3; ++i) bodies.push_back(Body(std::to_string(10 * gone + i), {10.f * float(i), 0, 0}));
        runner.step();
        bodies[static_cast<std::size_t>(gone)]->destroy();
        runner.step();
        for (int i = 0; i < 3; ++i) {
            if (i == gone) continue;
            engine::Entity* b = bodies[static_cast<std::size_t>(i)];
            b->transform().set_position({10.f * float(i), 0, 50.f});
            EXPECT_EQ(Near({10.f * float(i), 0, 50.f}), (std::vector<std::string>{b->name()})) << "gone " << gone << " body " << i;
            EXPECT_TRUE(Near({10.f * float(i), 0, 0}).empty()) << "gone " << gone << " body " << i;
        }
        EXPECT_TRUE(Near({10.f * float(gone), 0, 0}).empty()) << "gone " << gone;
        for (int i = 0; i < 3; ++i)
            if (i != gone) bodies[static_cast<std::size_t>(i)]->destroy();
        runner.step();
    }
}

}  // namespace
