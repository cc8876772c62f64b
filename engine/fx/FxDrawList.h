#pragma once
// What the effects system hands the renderer each frame: plain records, no component types.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace engine {

struct FxBurst {
    std::string kind;         // "hit", "fire", "blast", "frost", "lightning", "boost", "die", "spawn", ...
    glm::vec3 position{0.f};  // world, updated while the effect's object moves
    float age = 0.f;          // seconds of game time since it started
    float duration = 1.f;
    float scale = 1.f;
    bool loop = false;
    std::uint32_t seed = 0;  // from the burst's order, so a replay shows the same sparks
};

}  // namespace engine
