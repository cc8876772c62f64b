// The agent component as troops use it: walking its object, following the object when a tween
// moves it, and standing still when disabled.
#include "engine/nav/NavMeshAgent.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct AgentTest : ::testing::Test {
    Engine engine;
    headless::Runner runner{engine};
    AgentTest() {
        nav::NavMeshInput in;
        in.ground = nav::Ground::rectangle({-20, 0, -20}, {20, 0, 20});
        in.obstacles.push_back({{0, 1, 0}, {6, 1, 1}, 0});  // a wall across the straight line
        EXPECT_EQ(engine.service<NavWorld>().build(in), "");
    }
    NavMeshAgent* agent_at(glm::vec3 p) {
        Entity* e = engine.create("troop");
        e->transform().set_position(p);
        auto* a = e->add_component<NavMeshAgent>();
        a->set_speed(5.f);
        return a;
    }
};

TEST_F(AgentTest, WalksItsObjectAroundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* a = agent_at({0, 0, -10});
    a->set_stopping_distance(1.f);
    a->set_destination({0, 0, 10});
    EXPECT_NEAR(a->remaining_distance(), 20.f, 0.5f);  // the straight line first, never 0
    runner.step();
    // Then the way round the wall.
    EXPECT_GT(a->remaining_distance(), 21.f);
    EXPECT_LT(a->remaining_distance(), 27.f);
    float prev = a->remaining_distance();
    bool detoured = false;
    for (int i = 0; i < 60 * 12; ++i) {
        runner.step();
        glm::vec3 p = a->transform().position();
        if (std::abs(p.x) > 6.f) detoured = true;
        ASSERT_FALSE(std::abs(p.x) < 5.4f && std::abs(p.z) < 0.9f) << "walked through the wall at frame " << i;
        if (i > 10 && i < 60) {
            EXPECT_LE(a->remaining_distance(), prev + 1e-3f);
        }
        prev = a->remaining_distance();
    }
    EXPECT_TRUE(detoured);
    EXPECT_LE(glm::length(a->transform().position() - glm::vec3(0, 0, 10)), 1.2f);
    glm::vec3 rest = a->transform().position();
    runner.run_frames(60);
    EXPECT_LT(glm::length(a->transform().position() - rest), 0.05f);
}

TEST_F(AgentTest, DisabledAgentNeverMovesAndTweensCarryTheAgent) {
    NavMeshAgent* a = agent_at({-10, 0, -10});
    a->set_destination({-10, 0, 10});
    a->set_enabled(false);
    runner.run_frames(60);
    EXPECT_EQ(a->transform().position().x, -10.f);
    EXPECT_EQ(a->transform().position().z, -10.f);

    a->set_enabled(true);
    a->set_speed(0.f);  // standing, as a troop does while it is knocked back
    tween::move(a->transform(), {-13, 0, -10}, 0.5f);
    runner.run_frames(30);
    EXPECT_NEAR(a->transform().position().x, -13.f, 0.05f);
    runner.run_frames(30);  // the agent stayed with its object: no snap back to where it was
    EXPECT_NEAR(a->transform().position().x, -13.f, 0.05f);
    a->set_speed(5.f);
    runner.run_frames(360);
    EXPECT_NEAR(a->transform().position().z, 10.f, 0.6f);
}

TEST_F(AgentTest, SwitchesAppliedWhileWalkingAndWarpsMoveAgentAndObjectTogether) {
    NavMeshAgent* a = agent_at({-10, 0, -10});
    a->set_destination({-10, 0, 10});
    runner.run_frames(30);
    // Position off: the object stays put while the agent walks on.
    a->set_update_position(false);
    const glm::vec3 left = a->transform().position();
    runner.run_frames(30);
    EXPECT_EQ(a->transform().position(), left);
    EXPECT_GT(glm::length(a->velocity()), 1.f);
    // Back on: the object is where the agent got to, not where it was left.
    a->set_update_position(true);
    runner.step();
    EXPECT_GT(a->transform().position().z, left.z + 2.f);
    // Rotation off: the object keeps facing the way it faced while the agent turns.
    a->set_update_rotation(false);
    const glm::quat facing = a->transform().rotation();
    a->set_destination({10, 0, 0});
    runner.run_frames(60);
    EXPECT_EQ(a->transform().rotation(), facing);
    // A warp takes both, and the next frames walk on from there rather than back.
    a->set_update_rotation(true);
    ASSERT_TRUE(a->warp({-15, 0, 15}));
    EXPECT_NEAR(a->transform().position().x, -15.f, 0.05f);
    runner.run_frames(20);
    EXPECT_NEAR(a->transform().position().x, -15.f, 2.f);
    EXPECT_GT(a->transform().position().x, -15.f);
    EXPECT_NE(a->transform().rotation(), facing);
}

TEST_F(AgentTest, KnockBackIntoTheWallEndsOutsideIt) {
    NavMeshAgent* a = agent_at({0, 0, -3});
    a->set_speed(0.f);
    tween::move(a->transform(), {0, 0, 0}, 0.5f).ease(Ease::Linear);
    runner.run_frames(40);
    EXPECT_LT(a->transform().position().z, -1.f);
}

}  // namespace
