// The crowd's motion, pinned bit for bit. Battles replay from a seed, so a change to how the crowd
// steps (its passes, their order, where they keep their numbers) must leave every position and
// velocity exactly as it was; the battle fingerprints only walk push-only troops, so these runs
// cover the steering the battles do not use today (separation, avoidance, a standing line that
// gives way, Detour's own update) and the calls that reach into a walking agent (warps, knock-backs,
// stops, disabling and enabling, new destinations).
#include "engine/nav/Crowd.h"

#include "tests/engine/nav/NavTestField.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine::nav;
using navtest::kStep;

namespace {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void add(glm::vec3 v) { add(&v, sizeof v); }
    void add(bool b) { add(&b, sizeof b); }
};

struct Case {
    const char* name;
    Avoidance avoidance;
    float separation;
    float standing_give;
    bool detour_update;
    std::uint64_t expected;
};

// Two companies of 36 walk at each other past a block, chasing a point that moves every frame, one
// of them behind a front row that holds its ground; now and then one is knocked back, warped, stopped, sent elsewhere or taken out and put
// back.
std::uint64_t replay(const Case& c) {
    const auto mesh = navtest::build(navtest::field({{{0.0f, 1.0f, 100.0f}, {6.0f, 1.0f, 1.0f}, 0.0f}}));
    CrowdSettings settings;
    settings.standing_give = c.standing_give;
    settings.detour_update = c.detour_update;
    Crowd crowd(*mesh, settings);
    AgentParams params;
    params.radius = 0.45f;
    params.speed = 4.0f;
    params.stopping_distance = 0.5f;
    params.avoidance = c.avoidance;
    params.separation_weight = c.separation;
    std::vector<AgentId> ids;
    std::vector<glm::vec3> spawns;
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col) {
                const float z = side == 0 ? 80.0f - static_cast<float>(row) : 120.0f + static_cast<float>(row);
                spawns.push_back({static_cast<float>(col) * 1.1f - 3.0f, 0.0f, z});
                ids.push_back(crowd.add(spawns.back(), params));
                EXPECT_TRUE(crowd.valid(ids.back()));
            }
    Hash hash;
    for (int step = 0; step < 300; ++step) {
        const float t = static_cast<float>(step) * kStep;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i < 6) {
                crowd.set_destination(ids[i], spawns[i]);  // a front row that stands in the way of its own company
                continue;
            }
            if (step >= 200 && i % 9 == 0) continue;  // these keep their last destination
            const bool north = i < 36;
            const float drift = 0.02f * static_cast<float>(step) * (north ? 1.0f : -1.0f);
            crowd.set_destination(ids[i], {drift + static_cast<float>(i % 6) * 0.3f, 0.0f, north ? 125.0f - t : 75.0f + t});
        }
        if (step == 60) crowd.move_along(ids[3], crowd.position(ids[3]) + glm::vec3(1.5f, 0.0f, -2.0f));
        if (step == 90) crowd.warp(ids[40], {10.0f, 0.0f, 110.0f});
        if (step == 100) crowd.set_stopped(ids[7], true);
        if (step == 160) crowd.set_stopped(ids[7], false);
        if (step == 120) crowd.disable(ids[50]);
        if (step == 150) crowd.enable(ids[50], {-8.0f, 0.0f, 100.0f});
        if (step == 130) crowd.reset_path(ids[20]);
        if (step == 180) crowd.set_speed(ids[30], 1.0f);
        crowd.step(kStep);
        for (const AgentId id : ids) {
            hash.add(crowd.position(id));
            hash.add(crowd.velocity(id));
            hash.add(crowd.desired_velocity(id));
            hash.add(crowd.arrived(id));
            hash.add(crowd.has_path(id));
        }
    }
    return hash.h;
}

TEST(CrowdReplay, EveryKindOfSteeringMovesTheAgentsExactlyAsBefore) {
    const Case cases[] = {
        {"push only", Avoidance::None, 0.0f, 0.0f, false, 0x598a6fe124ae11f4ull},
        {"standing line gives way", Avoidance::None, 0.0f, 0.6f, false, 0x409baf8f600f5f48ull},
        {"separation", Avoidance::None, 2.0f, 0.0f, false, 0x8d45e83942be2c86ull},
        {"avoidance", Avoidance::Low, 0.0f, 0.0f, false, 0xda4ab41f1dfefd87ull},
        {"avoidance and separation", Avoidance::Good, 1.5f, 0.3f, false, 0x52797ced3d9e839full},
        {"Detour's update", Avoidance::Low, 1.0f, 0.0f, true, 0x966bd28a79d5479dull},
    };
    for (const Case& c : cases) EXPECT_EQ(replay(c), c.expected) << c.name << " 0x" << std::hex << replay(c);
}

}  // namespace
