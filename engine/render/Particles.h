#pragma once
// Particle bursts for the effects the game names. A burst is a pure function of its kind, seed
// and age: the scene only keeps when it started, and the same battle replays the same sparks.
#include "engine/render/Color.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::render {

enum class EffectKind : std::uint8_t { Hit, Fire, Blast, Frost, Lightning, Boost, Die, Spawn };
inline constexpr int kEffectKindCount = 8;

std::string_view effect_kind_name(EffectKind kind);
std::optional<EffectKind> effect_kind_from_name(std::string_view name);
// How long a burst shows, in seconds.
float effect_duration(EffectKind kind);

struct ParticleBurst {
    EffectKind kind = EffectKind::Hit;
    glm::vec3 position{0.f};
    float age = 0.f;       // seconds since it started
    float duration = 0.f;  // seconds of one burst; 0 takes the kind's own length
    std::uint32_t seed = 0;
    float scale = 1.f;  // radius of a skill's area, or 1
    bool loop = false;  // repeats (auras such as a lasting boost or freeze)
};

struct Particle {
    glm::vec3 position{0.f};
    float size = 0.1f;  // world units
    Color color{1.f};
    bool additive = true;  // glows; smoke and frost chips blend normally
};

// Appends the live particles of a burst; nothing once it is over (unless it loops).
void simulate_burst(const ParticleBurst& burst, std::vector<Particle>& out);

}  // namespace engine::render
