#include "engine/nav/Crowd.h"

#include "engine/core/Log.h"

#include "tests/engine/nav/NavTestField.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <string>

using namespace engine::nav;
using navtest::inside;
using navtest::kStep;

namespace {

// A block across the straight line from z = 90 to z = 110.
const ObstacleBox kBlock{{0.0f, 1.0f, 100.0f}, {10.0f, 1.0f, 1.0f}, 0.0f};

class CrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = navtest::build(navtest::field({kBlock}));
        ASSERT_TRUE(mesh);
        crowd = std::make_unique<Crowd>(*mesh);
    }

    AgentId spawn(glm::vec3 at, float stopping = 0.0f, float speed = 3.5f) {
        AgentParams p;
        p.stopping_distance = stopping;
        p.speed = speed;
        const AgentId id = crowd->add(at, p);
        EXPECT_TRUE(crowd->valid(id));
        return id;
    }

    // Steps until the agent arrives; returns the number of steps, or -1 past the limit.
    int walk(AgentId id, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            crowd->step(kStep);
            if (crowd->arrived(id)) return i + 1;
        }
        return -1;
    }

    std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<Crowd> crowd;
};

TEST_F(CrowdTest, WalksAroundAnObstacleAndStandsWithinStoppingDistance) {
    const glm::vec3 goal{0.0f, 0.0f, 110.0f};
    const AgentId a = spawn({0.0f, 0.0f, 90.0f}, 1.5f);
    ASSERT_TRUE(crowd->set_destination(a, goal));
    float widest = 0.0f;
    bool arrived = false;
    for (int i = 0; i < 60 * 20 && !arrived; ++i) {
        crowd->set_destination(a, goal);  // troops re-target every frame
        crowd->step(kStep);
        const glm::vec3 p = crowd->position(a);
        ASSERT_FALSE(inside(kBlock, p)) << "frame " << i << " at " << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.x));
        arrived = crowd->arrived(a);
    }
    ASSERT_TRUE(arrived);
    EXPECT_GT(widest, 10.0f);  // went round the end of the block
    const glm::vec3 stood = crowd->position(a);
    EXPECT_LE(glm::distance(stood, goal), 1.5f + 0.05f);
    EXPECT_LE(crowd->remaining_distance(a), 1.5f);
    for (int i = 0; i < 120; ++i) {
        crowd->set_destination(a, goal);
        crowd->step(kStep);
    }
    EXPECT_LT(glm::distance(crowd->position(a), stood), 1e-4f);
    EXPECT_EQ(glm::length(crowd->velocity(a)), 0.0f);
    EXPECT_TRUE(crowd->arrived(a));
}

TEST_F(CrowdTest, RemainingDistanceFollowsEachNewDestination) {
    const glm::vec3 goal{0.0f, 0.0f, 110.0f};
    const AgentId a = spawn({0.0f, 0.0f, 90.0f});
    ASSERT_TRUE(crowd->set_destination(a, goal));
    // Before any path exists: the straight line, never 0 and never an old value.
    EXPECT_NEAR(crowd->remaining_distance(a), glm::distance(crowd->position(a), goal), 0.01f);

    int frames = 0;
    while (!crowd->has_path(a) && frames < 10) {
        crowd->step(kStep);
        ++frames;
        if (!crowd->has_path(a)) {
            EXPECT_NEAR(crowd->remaining_distance(a), glm::distance(crowd->position(a), goal), 0.01f);
        }
    }
    ASSERT_TRUE(crowd->has_path(a)) << "no path after " << frames << " frames";
    const glm::vec3 p = crowd->position(a);
    const float along = mesh->find_path(p, goal).length();
    EXPECT_NEAR(crowd->remaining_distance(a), along, 0.3f);
    EXPECT_GT(crowd->remaining_distance(a), glm::distance(p, goal) + 5.0f);  // round the block, not through

    float last = crowd->remaining_distance(a);
    for (int i = 0; i < 120; ++i) {
        crowd->set_destination(a, goal);
        crowd->step(kStep);
        const float now = crowd->remaining_distance(a);
        EXPECT_GT(now, 1.0f);
        EXPECT_LE(now, last + 0.02f) << "frame " << i;
        last = now;
    }

    // Turned around mid-walk, toward open ground behind it.
    const glm::vec3 back{0.0f, 0.0f, 60.0f};
    ASSERT_TRUE(crowd->set_destination(a, back));
    EXPECT_NEAR(crowd->remaining_distance(a), glm::distance(crowd->position(a), back), 0.01f);
    for (int i = 0; i < 30; ++i) {
        crowd->step(kStep);
        const float now = crowd->remaining_distance(a);
        EXPECT_NEAR(now, glm::distance(crowd->position(a), back), 0.1f) << "frame " << i;
        EXPECT_GT(now, 1.0f);
    }
}

TEST_F(CrowdTest, RetargetingEveryFrameKeepsThePathInsteadOfReplanning) {
    const AgentId still = spawn({0.0f, 0.0f, 10.0f});
    const AgentId chaser = spawn({10.0f, 0.0f, 50.0f}, 1.0f);
    const glm::vec3 goal{20.0f, 0.0f, 60.0f};
    crowd->set_destination(still, goal);
    crowd->set_destination(chaser, goal);
    for (int i = 0; i < 5; ++i) crowd->step(kStep);
    ASSERT_TRUE(crowd->has_path(still));
    ASSERT_TRUE(crowd->has_path(chaser));

    // A jittering destination (an enemy's idle sway) and one walking away at 1 unit/s: a fresh
    // plan each frame would leave the path pending after every call.
    glm::vec3 moving = goal;
    for (int i = 0; i < 600; ++i) {
        const float t = static_cast<float>(i) * kStep;
        moving = goal + glm::vec3(-1.0f * t, 0.0f, 0.0f);
        crowd->set_destination(still, goal + glm::vec3(0.04f * std::sin(t * 20.0f), 0.0f, 0.0f));
        crowd->set_destination(chaser, moving);
        EXPECT_FALSE(crowd->path_pending(still)) << "frame " << i;
        EXPECT_FALSE(crowd->path_pending(chaser)) << "frame " << i;
        crowd->step(kStep);
        if (i >= 300) {
            EXPECT_LT(glm::distance(crowd->position(chaser), moving), 1.5f) << "fell behind, frame " << i;
        }
    }
    // When the point stops, the chaser stands next to it.
    for (int i = 0; i < 60 && !crowd->arrived(chaser); ++i) {
        crowd->set_destination(chaser, moving);
        crowd->step(kStep);
    }
    EXPECT_TRUE(crowd->arrived(chaser));
    EXPECT_LE(glm::distance(crowd->position(chaser), moving), 1.05f);
}

TEST_F(CrowdTest, EachDestinationIsSnappedForItselfWhenRepeatedOrChanged) {
    // The nearest polygon of a repeated destination is remembered; a changed one (on the mesh,
    // off it, or back again) must never be answered with the point remembered before it.
    const AgentId a = spawn({0.0f, 0.0f, 20.0f}, 0.5f);
    const glm::vec3 first{-20.0f, 0.0f, 40.0f};
    const glm::vec3 offMesh{0.0f, 0.0f, 1000.0f};
    const glm::vec3 second{20.0f, 0.0f, 30.0f};
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(crowd->set_destination(a, first));
        crowd->step(kStep);
    }
    EXPECT_FALSE(crowd->set_destination(a, offMesh));
    EXPECT_FALSE(crowd->has_path(a));
    EXPECT_FALSE(crowd->set_destination(a, offMesh));  // asked again: still nothing near it
    for (int i = 0; i < 5; ++i) crowd->step(kStep);
    ASSERT_TRUE(crowd->set_destination(a, second));
    int frames = 0;
    for (; frames < 900 && !crowd->arrived(a); ++frames) {
        ASSERT_TRUE(crowd->set_destination(a, second));
        crowd->step(kStep);
    }
    ASSERT_TRUE(crowd->arrived(a)) << "never arrived at the second point";
    EXPECT_LT(glm::distance(crowd->position(a), second), 1.0f);
    EXPECT_NEAR(crowd->remaining_distance(a), glm::distance(crowd->position(a), second), 0.05f);
}

TEST_F(CrowdTest, DestinationsSharedByManyAgentsOrCrowdingTheMemoAreAnsweredForThemselves) {
    // The crowd remembers the nearest polygon of recent points for every agent at once. Thousands
    // of distinct points, on the mesh and off it in turn, overrun that memory, so entries are
    // overwritten by other points: an answer must never be another point's.
    const AgentId a = spawn({0.0f, 0.0f, 20.0f}, 0.5f);
    engine::log::set_stderr_enabled(false);  // every step off the mesh is reported
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6000; ++i) {
            const bool onMesh = i % 2 == 0;
            const glm::vec3 p{-30.0f + 0.01f * static_cast<float>(i % 6000), 0.0f, onMesh ? 40.0f : 1000.0f + static_cast<float>(i)};
            ASSERT_EQ(crowd->set_destination(a, p), onMesh) << "point " << i << " of round " << round;
        }
    engine::log::set_stderr_enabled(true);
    // Two agents chasing one point: the second is answered from the memo, and both get there
    // (as far as the other's body lets it).
    const glm::vec3 goal{20.0f, 0.0f, 30.0f};
    const AgentId b = spawn({-5.0f, 0.0f, 20.0f}, 0.5f);
    const AgentId c = spawn({5.0f, 0.0f, 20.0f}, 0.5f);
    for (int frames = 0; frames < 900; ++frames) {
        ASSERT_TRUE(crowd->set_destination(b, goal));
        ASSERT_TRUE(crowd->set_destination(c, goal));
        crowd->step(kStep);
    }
    EXPECT_LT(glm::distance(crowd->position(b), goal), 2.0f);
    EXPECT_LT(glm::distance(crowd->position(c), goal), 2.0f);
}

TEST_F(CrowdTest, DisabledAgentNeverMovesAndIsNotInTheWay) {
    const AgentId a = spawn({0.0f, 0.0f, 50.0f});
    crowd->set_destination(a, {0.0f, 0.0f, 80.0f});
    for (int i = 0; i < 30; ++i) crowd->step(kStep);
    crowd->disable(a);
    const glm::vec3 parked = crowd->position(a);
    EXPECT_GT(parked.z, 51.0f);
    EXPECT_FALSE(crowd->enabled(a));
    EXPECT_FALSE(crowd->has_destination(a));
    EXPECT_FALSE(crowd->set_destination(a, {0.0f, 0.0f, 20.0f}));

    // Another agent walks straight through where the disabled one stands.
    const AgentId b = spawn({parked.x, 0.0f, parked.z - 10.0f});
    crowd->set_destination(b, {parked.x, 0.0f, parked.z + 10.0f});
    float closest = std::numeric_limits<float>::max();
    for (int i = 0; i < 60 * 8; ++i) {
        crowd->step(kStep);
        EXPECT_EQ(crowd->position(a), parked);
        EXPECT_EQ(crowd->velocity(a), glm::vec3(0.0f));
        closest = std::min(closest, glm::distance(crowd->position(b), parked));
    }
    EXPECT_LT(closest, 0.3f);

    // Enabled again where its object now stands, and it walks again.
    const glm::vec3 object{5.0f, 0.0f, 40.0f};
    ASSERT_TRUE(crowd->enable(a, object));
    EXPECT_LT(glm::distance(crowd->position(a), object), 0.05f);
    ASSERT_TRUE(crowd->set_destination(a, {5.0f, 0.0f, 45.0f}));
    EXPECT_GT(walk(a, 600), 0);
}

TEST_F(CrowdTest, KnockBackTweenKeepsTheAgentWithItsObjectAndOutOfObstacles) {
    const AgentId a = spawn({0.0f, 0.0f, 95.0f}, 0.5f);
    const glm::vec3 goal{0.0f, 0.0f, 60.0f};
    crowd->set_destination(a, goal);
    for (int i = 0; i < 5; ++i) crowd->step(kStep);
    ASSERT_TRUE(crowd->has_path(a));

    // Knock-back: speed 0, the object tweens 0.5 s along a line, the agent follows each frame.
    auto tween = [&](glm::vec3 from, glm::vec3 to, bool expect_exact) {
        crowd->set_speed(a, 0.0f);
        for (int f = 1; f <= 30; ++f) {
            const glm::vec3 object = glm::mix(from, to, static_cast<float>(f) / 30.0f);
            ASSERT_TRUE(crowd->move_along(a, object));
            crowd->step(kStep);
            const glm::vec3 p = crowd->position(a);
            if (expect_exact) {
                EXPECT_LT(glm::distance(p, object), 0.02f) << "frame " << f;
            }
            EXPECT_FALSE(inside(kBlock, p, 0.45f)) << "frame " << f << " at " << p.x << ", " << p.z;
            EXPECT_TRUE(crowd->has_path(a)) << "knock-back made it re-plan, frame " << f;
        }
        crowd->set_speed(a, 3.5f);
    };
    const glm::vec3 start = crowd->position(a);
    tween(start, start + glm::vec3(3.0f, 0.0f, -3.0f), true);
    // Pushed toward the block: it slides up to its edge and never into it.
    tween(crowd->position(a), crowd->position(a) + glm::vec3(0.0f, 0.0f, 8.0f), false);
    EXPECT_LT(crowd->position(a).z, 99.0f - 0.45f);

    // A teleport (the object was placed elsewhere): the agent goes there and keeps its goal.
    const glm::vec3 elsewhere{30.0f, 0.0f, 30.0f};
    ASSERT_TRUE(crowd->warp(a, elsewhere));
    EXPECT_LT(glm::distance(crowd->position(a), elsewhere), 0.05f);
    EXPECT_TRUE(crowd->has_destination(a));
    ASSERT_GT(walk(a, 60 * 20), 0);
    EXPECT_LE(glm::distance(crowd->position(a), goal), 0.55f);
}

TEST_F(CrowdTest, ArrivedAgentPushedAwayWalksBack) {
    const glm::vec3 goal{0.0f, 0.0f, 40.0f};
    const AgentId a = spawn({0.0f, 0.0f, 35.0f}, 0.5f);
    crowd->set_destination(a, goal);
    ASSERT_GT(walk(a, 600), 0);
    ASSERT_TRUE(crowd->move_along(a, crowd->position(a) + glm::vec3(3.0f, 0.0f, 0.0f)));
    crowd->step(kStep);
    EXPECT_FALSE(crowd->arrived(a));
    EXPECT_GT(crowd->remaining_distance(a), 2.0f);
    ASSERT_GT(walk(a, 600), 0);
    EXPECT_LE(glm::distance(crowd->position(a), goal), 0.55f);
}

TEST_F(CrowdTest, ZeroTimeStepMovesNothing) {
    const AgentId a = spawn({0.0f, 0.0f, 20.0f});
    crowd->set_destination(a, {0.0f, 0.0f, 40.0f});
    const glm::vec3 p = crowd->position(a);
    for (int i = 0; i < 30; ++i) crowd->step(0.0f);
    EXPECT_EQ(crowd->position(a), p);
    for (int i = 0; i < 30; ++i) crowd->step(kStep);
    EXPECT_GT(glm::distance(crowd->position(a), p), 0.5f);
}

TEST_F(CrowdTest, StandingAgentsGoWhereverTheyArePutAndStayThere) {
    // Agents that stand (never given a destination, or called back) are left where their
    // corridor is; whatever moves one from outside must move its corridor with it.
    struct Change {
        const char* name;
        bool (*apply)(Crowd&, AgentId, glm::vec3);
    };
    const Change changes[] = {
        {"warp", [](Crowd& c, AgentId id, glm::vec3 to) { return c.warp(id, to); }},
        {"move along", [](Crowd& c, AgentId id, glm::vec3 to) { return c.move_along(id, to); }},
        {"disable and enable",
         [](Crowd& c, AgentId id, glm::vec3 to) {
             c.disable(id);
             return c.enable(id, to);
         }},
        {"there and back", [](Crowd& c, AgentId id,
                              glm::vec3 to) { return c.move_along(id, c.position(id) + glm::vec3(0.0f, 0.0f, 1.0f)) && c.warp(id, to); }},
    };
    for (const bool called_back : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (called_back ? ", called back" : ", never sent"));
            crowd = std::make_unique<Crowd>(*mesh);
            const AgentId a = spawn({-20.0f, 0.0f, 30.0f}, 0.5f);
            const AgentId b = spawn({20.0f, 0.0f, 30.0f}, 0.5f);  // stands apart throughout
            if (called_back) {
                ASSERT_TRUE(crowd->set_destination(a, {-20.0f, 0.0f, 60.0f}));
                for (int i = 0; i < 30; ++i) crowd->step(kStep);
                ASSERT_GT(crowd->position(a).z, 30.5f);
                crowd->reset_path(a);
            }
            for (int i = 0; i < 10; ++i) crowd->step(kStep);
            const glm::vec3 b_at = crowd->position(b);
            const glm::vec3 to = crowd->position(a) + glm::vec3(1.5f, 0.0f, -1.0f);
            ASSERT_TRUE(change.apply(*crowd, a, to));
            for (int i = 0; i < 10; ++i) {
                crowd->step(kStep);
                EXPECT_LT(glm::distance(crowd->position(a), to), 0.05f) << "step " << i;
                EXPECT_EQ(crowd->velocity(a), glm::vec3(0.0f)) << "step " << i;
            }
            EXPECT_EQ(crowd->position(b), b_at);
            EXPECT_FALSE(crowd->has_destination(a));
            // And it still walks when sent.
            ASSERT_TRUE(crowd->set_destination(a, to + glm::vec3(0.0f, 0.0f, 4.0f)));
            ASSERT_GT(walk(a, 600), 0);
            EXPECT_LT(glm::distance(crowd->position(a), to + glm::vec3(0.0f, 0.0f, 4.0f)), 0.55f);
        }
    }
}

TEST_F(CrowdTest, HandleOfARemovedAgentStaysInvalidAfterSlotReuse) {
    EXPECT_FALSE(crowd->valid(AgentId{}));
    const AgentId a = spawn({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(crowd->remove(a));
    EXPECT_FALSE(crowd->remove(a));
    const AgentId b = spawn({5.0f, 0.0f, 20.0f});
    ASSERT_EQ(a.index, b.index);  // the slot was reused
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(crowd->valid(a));
    EXPECT_TRUE(crowd->valid(b));
    EXPECT_EQ(crowd->size(), 1);

    // Nothing done through the old handle reaches the new agent.
    EXPECT_FALSE(crowd->set_destination(a, {5.0f, 0.0f, 50.0f}));
    crowd->set_speed(a, 99.0f);
    crowd->disable(a);
    EXPECT_FALSE(crowd->remove(a));
    EXPECT_EQ(crowd->speed(b), 3.5f);
    EXPECT_TRUE(crowd->enabled(b));
    EXPECT_EQ(crowd->position(a), glm::vec3(0.0f));
    EXPECT_EQ(crowd->remaining_distance(a), 0.0f);

    // Nor does the old handle read the new agent's motion once it walks.
    ASSERT_TRUE(crowd->set_destination(b, {5.0f, 0.0f, 30.0f}));
    for (int i = 0; i < 10; ++i) crowd->step(kStep);
    EXPECT_GT(glm::length(crowd->velocity(b)), 0.5f);
    EXPECT_EQ(crowd->velocity(a), glm::vec3(0.0f));
    EXPECT_EQ(crowd->position(a), glm::vec3(0.0f));
}

TEST_F(CrowdTest, SpawnsSnapOntoTheMeshOrAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        glm::vec3 at;
        bool placed;
    } cases[] = {
        {"on the ground", {0.0f, 0.0f, 50.0f}, true},       {"a little above it", {0.0f, 1.5f, 50.0f}, true},
        {"just past the edge", {50.8f, 0.0f, 50.0f}, true}, {"inside the block", {0.0f, 0.0f, 100.0f}, true},
        {"far off the field", {0.0f, 0.0f, 500.0f}, false}, {"not a number", {nan, 0.0f, 50.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = crowd->size();
        const AgentId id = crowd->add(c.at);
        EXPECT_EQ(crowd->valid(id), c.placed);
        EXPECT_EQ(crowd->size(), before + (c.placed ? 1 : 0));
        if (!c.placed) continue;
        const glm::vec3 p = crowd->position(id);
        EXPECT_TRUE(mesh->is_on_mesh(p));
        EXPECT_FALSE(inside(kBlock, p));
        EXPECT_LE(std::hypot(p.x - c.at.x, p.z - c.at.z), 2.0f);
    }
}

TEST_F(CrowdTest, HoldsFourThousandAgents) {
    int placed = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 at{-45.0f + static_cast<float>(i % 80) * 1.1f, 0.0f, 5.0f + static_cast<float>(i / 80) * 1.1f};
        placed += crowd->valid(crowd->add(at)) ? 1 : 0;
    }
    EXPECT_EQ(placed, 4000);
    crowd->step(kStep);
}

// Two armies of 1,000 re-target a drifting point on the far side every frame, as troops chasing
// their nearest enemy do. Every one of them must be on its way within a second.
TEST(CrowdArmies, TwoThousandAgentsRetargetedEveryFrameAllStartMovingWithinASecond) {
    auto mesh = navtest::build(navtest::field({{{-20, 1, 90}, {6, 1, 2}, 0.3f},
                                               {{20, 1, 130}, {8, 1, 2}, -0.2f},
                                               {{0, 1, 170}, {10, 1, 1.5f}, 0.0f},
                                               {{-30, 1, 130}, {3, 1, 3}, 0.0f},
                                               {{35, 1, 60}, {2, 1, 6}, 0.0f}}));
    ASSERT_TRUE(mesh);
    Crowd crowd(*mesh);
    struct Troop {
        AgentId id;
        glm::vec3 spawn;
        glm::vec3 goal;
        int started = -1;
    };
    std::vector<Troop> troops;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 1000; ++i) {
            const float x = -24.0f + static_cast<float>(i % 40) * 1.2f;
            const float z = 8.0f + static_cast<float>(i / 40) * 1.2f;
            const glm::vec3 at{x, 0.0f, side == 0 ? z : 260.0f - z};
            const glm::vec3 goal{-x * 0.5f, 0.0f, side == 0 ? 230.0f : 30.0f};
            troops.push_back({crowd.add(at), at, goal});
            ASSERT_TRUE(crowd.valid(troops.back().id));
        }
    }
    for (int frame = 0; frame < 60; ++frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (Troop& tr : troops) crowd.set_destination(tr.id, tr.goal + glm::vec3(2.0f * std::sin(t), 0.0f, 0.0f));
        crowd.step(kStep);
        for (Troop& tr : troops)
            if (tr.started < 0 && glm::distance(crowd.position(tr.id), tr.spawn) > 0.25f) tr.started = frame;
    }
    int late = 0, planned = 0;
    for (const Troop& tr : troops) {
        late += tr.started < 0 ? 1 : 0;
        planned += crowd.has_path(tr.id) ? 1 : 0;
    }
    EXPECT_EQ(late, 0);
    EXPECT_EQ(planned, 2000);
}

}  // namespace

namespace {

// Troops walking up to a standing line (arrived troops, or ones without orders) must not walk
// through it or shove it out of place: they stop against it and slide along it.
TEST(CrowdPush, WalkersDoNotWalkThroughAStandingLine) {
    auto mesh = navtest::build(navtest::field());
    ASSERT_TRUE(mesh);
    Crowd crowd(*mesh);
    std::vector<AgentId> line, walkers;
    std::vector<glm::vec3> placed;
    for (int i = 0; i < 30; ++i) {
        line.push_back(crowd.add({-17.4f + 1.2f * static_cast<float>(i), 0.0f, 50.0f}));
        placed.push_back(crowd.position(line.back()));
    }
    for (int i = 0; i < 12; ++i) {
        walkers.push_back(crowd.add({-1.5f + 1.5f * static_cast<float>(i % 3), 0.0f, 40.0f - 1.2f * static_cast<float>(i / 3)}));
        ASSERT_TRUE(crowd.set_destination(walkers.back(), {0.0f, 0.0f, 60.0f}));
    }
    float closest = std::numeric_limits<float>::max(), shoved = 0.0f;
    for (int f = 0; f < 240; ++f) {
        crowd.step(kStep);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const glm::vec3 p = crowd.position(line[i]);
            shoved = std::max(shoved, glm::distance(p, placed[i]));
            for (AgentId w : walkers) closest = std::min(closest, glm::distance(p, crowd.position(w)));
        }
    }
    EXPECT_GT(closest, 0.75f);  // two radii of 0.5 touch at 1.0
    EXPECT_LT(shoved, 0.3f);
    int behind = 0;
    for (AgentId w : walkers) behind += crowd.position(w).z < 50.0f ? 1 : 0;
    EXPECT_EQ(behind, 12);  // 4 s is too short to walk round a 36-unit line
}

}  // namespace
