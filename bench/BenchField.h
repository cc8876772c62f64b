#pragma once
// The battlefield the navigation benchmarks walk on: a 100 x 260 field with eight obstacle boxes,
// built once per process. Shared so the crowd-only and crowd-plus-queries figures are comparable.
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

#include <cstdlib>
#include <memory>

namespace bench {

inline const engine::nav::NavMesh& field() {
    using namespace engine::nav;
    static std::unique_ptr<NavMesh> mesh = [] {
        NavMeshInput in;
        in.ground = Ground::rectangle({-50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 260.0f});
        in.obstacles = {{{-20, 1, 90}, {6, 1, 2}, 0.3f},       {{20, 1, 130}, {8, 1, 2}, -0.2f},     {{0, 1, 170}, {10, 1, 1.5f}, 0.0f},
                        {{-30, 1, 130}, {3, 1, 3}, 0.0f},      {{35, 1, 60}, {2, 1, 6}, 0.0f},       {{-35, 1, 200}, {2, 1, 6}, 0.0f},
                        {{10, 1, 110}, {1.5f, 1, 1.5f}, 0.7f}, {{-5, 1, 150}, {1.5f, 1, 1.5f}, 0.2f}};
        NavMeshBuildResult r = NavMesh::build(in);
        if (!r) {
            engine::log::error(r.error);
            std::abort();
        }
        return std::move(r.mesh);
    }();
    return *mesh;
}

}  // namespace bench
