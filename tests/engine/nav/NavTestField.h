#pragma once
// A battlefield-sized ground shared by the navigation tests.
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace navtest {

inline constexpr float kStep = 1.0f / 60.0f;

// 100 x 260 field, x in [-50, 50], z in [0, 260].
inline engine::nav::NavMeshInput field(std::vector<engine::nav::ObstacleBox> obstacles = {}) {
    engine::nav::NavMeshInput in;
    in.ground = engine::nav::Ground::rectangle({-50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 260.0f});
    in.obstacles = std::move(obstacles);
    return in;
}

inline std::unique_ptr<engine::nav::NavMesh> build(const engine::nav::NavMeshInput& in) {
    auto r = engine::nav::NavMesh::build(in);
    EXPECT_TRUE(r) << r.error;
    return std::move(r.mesh);
}

// True when p lies inside the box's footprint (ignoring height), grown by margin.
inline bool inside(const engine::nav::ObstacleBox& b, glm::vec3 p, float margin = 0.0f) {
    const float dx = p.x - b.centre.x, dz = p.z - b.centre.z;
    const float c = std::cos(b.yaw), s = std::sin(b.yaw);
    // Inverse of the yaw used to place the corners.
    const float lx = dx * c - dz * s, lz = dx * s + dz * c;
    return std::abs(lx) < b.half_extents.x + margin && std::abs(lz) < b.half_extents.z + margin;
}

}  // namespace navtest
