/*
 * Turns a burst's kind, seed and age into particles by evaluating closed-form motion, so nothing
 * is carried from one frame to the next. simulate_burst takes the look of the kind from style_of,
 * draws three repeatable numbers per particle from hash01, then places, sizes and colours the
 * particle for its own time within the burst. Because the numbers depend on seed and index, a
 * burst can be evaluated at any age, in any order, with the same result.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

// Indexed by the enum's value, so the order here must follow EffectKind; both name lookups rely on
// it. Matching is case-sensitive: "Hit" finds nothing.
constexpr std::array<std::string_view, kEffectKindCount> kNames = {"hit", "fire", "blast", "frost", "lightning", "boost", "die", "spawn"};
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Small stateless hash: particle i of a burst always gets the same numbers.
float hash01(std::uint32_t seed, std::uint32_t i, std::uint32_t salt) {
    // Unsigned arithmetic wraps by definition, so large seeds are fine. The salt gives one
    // particle several different draws.
    std::uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result spans 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

Color mix(Color a, Color b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

struct Style {
    int count;
    float speed;    // world units per second
    float gravity;  // downward pull
    float size;
    Color start, end;
    bool additive;
};

// Negative gravity makes particles accelerate upwards, as Fire and Die do.
Style style_of(EffectKind k) {
    switch (k) {
        case EffectKind::Hit:
            return {10, 2.5f, 4.f, 0.08f, rgb(0xfff2b0), rgb(0xff7a1a, 0.f), true};
        case EffectKind::Fire:
            return {18, 0.8f, -1.6f, 0.16f, rgb(0xffd04a), rgb(0xd2281e, 0.f), true};
        case EffectKind::Blast:
            return {28, 4.f, 2.f, 0.22f, rgb(0xfff0a0), rgb(0x5a3a2a, 0.f), true};
        case EffectKind::Frost:
            return {16, 1.4f, 0.6f, 0.12f, rgb(0xe8fbff), rgb(0x4fb8ff, 0.f), false};
        case EffectKind::Lightning:
            return {14, 0.f, 0.f, 0.1f, rgb(0xffffff), rgb(0x8fb0ff, 0.f), true};
        case EffectKind::Boost:
            return {12, 0.9f, -0.8f, 0.09f, rgb(0xfff36b), rgb(0x4cff7a, 0.f), true};
        case EffectKind::Die:
            return {14, 1.f, -0.6f, 0.18f, rgb(0xbdb6c8, 0.9f), rgb(0x3a3440, 0.f), false};
        case EffectKind::Spawn:
            return {20, 1.6f, -0.5f, 0.1f, rgb(0x9ee8ff), rgb(0x5a6cff, 0.f), true};
    }
    return {1, 0.f, 0.f, 0.1f, Color(1.f), Color(1.f), true};
}

}  // namespace

std::string_view effect_kind_name(EffectKind kind) { return kNames[static_cast<size_t>(kind)]; }

std::optional<EffectKind> effect_kind_from_name(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<EffectKind>(i);
    return std::nullopt;
}

float effect_duration(EffectKind kind) {
    switch (kind) {
        case EffectKind::Hit:
            return 0.35f;
        case EffectKind::Fire:
            return 1.2f;
        case EffectKind::Blast:
            return 0.9f;
        case EffectKind::Frost:
            return 1.f;
        case EffectKind::Lightning:
            return 0.45f;
        case EffectKind::Boost:
            return 1.2f;
        case EffectKind::Die:
            return 0.9f;
        case EffectKind::Spawn:
            return 0.8f;
    }
    return 1.f;
}

void simulate_burst(const ParticleBurst& b, std::vector<Particle>& out) {
    const float dur = b.duration > 0.f ? b.duration : effect_duration(b.kind);
    const float age = b.age;
    if (age < 0.f) return;
    // A one-shot burst is over at exactly its duration, not just after it.
    if (age >= dur && !b.loop) return;
    const Style s = style_of(b.kind);
    const float sc = b.scale > 0.f ? b.scale : 1.f;
    for (int i = 0; i < s.count; ++i) {
        auto ui = static_cast<std::uint32_t>(i);
        float r0 = hash01(b.seed, ui, 1), r1 = hash01(b.seed, ui, 2), r2 = hash01(b.seed, ui, 3);
        // Staggered starts keep a fire or aura alive over its whole length. A looping burst gives
        // every particle its own phase instead, so the stream never blinks at the wrap.
        bool stagger = b.kind == EffectKind::Fire || b.kind == EffectKind::Boost || b.kind == EffectKind::Spawn;
        // The delay is at most half the duration, so life stays above zero for the division below.
        // With dur 1.2 and r2 0.5 a particle waits 0.3 s and lives 0.9 s, ending together with the
        // burst.
        float delay = stagger && !b.loop ? r2 * dur * 0.5f : 0.f;
        float life = dur - delay;
        // A looping particle lives the full duration and wraps on its own phase: age 1.5, dur 1.2
        // and r2 0.5 give 2.1 mod 1.2 = 0.9.
        float t = b.loop ? std::fmod(age + (stagger ? r2 * dur : 0.f), dur) : age - delay;
        if (t < 0.f || t > life) continue;
        float u = t / life;
        float ang = r0 * kTau;
        glm::vec3 dir(std::cos(ang), 0.f, std::sin(ang));
        glm::vec3 pos = b.position;
        switch (b.kind) {
            case EffectKind::Lightning: {
                // A jagged column from the sky down to the point.
                float h = static_cast<float>(i) / static_cast<float>(s.count - 1) * 3.f * sc;
                // The height already contains sc, hence the 1 in the y factor; sc there would
                // scale it twice. Particle 0 sits at the point and the last one 3 * sc above it.
                pos += glm::vec3((r0 - 0.5f) * 0.5f, h, (r1 - 0.5f) * 0.5f) * glm::vec3(sc, 1.f, sc);
                break;
            }
            case EffectKind::Frost:
            case EffectKind::Spawn:
            case EffectKind::Boost: {
                // A ring rising from the ground.
                float rad = (0.3f + 0.7f * r1) * 0.6f * sc;
                // Radii run from 0.18 to 0.6 times sc, while the climb speed does not grow with
                // sc.
                pos += dir * rad + glm::vec3(0.f, s.speed * t * (0.5f + r2), 0.f);
                break;
            }
            default: {
                // Scale widens the spread but leaves the upward speed alone, so a large area does
                // not throw its sparks higher.
                glm::vec3 v = dir * s.speed * (0.4f + 0.6f * r1) * sc + glm::vec3(0.f, s.speed * (0.3f + r2), 0.f);
                pos += v * t - glm::vec3(0.f, 0.5f * s.gravity * t * t, 0.f);
                break;
            }
        }
        // Blast and Die swell from 0.6 to 1.8 times their base size like smoke; the other kinds
        // shrink to half.
        float size = s.size * sc * (b.kind == EffectKind::Blast || b.kind == EffectKind::Die ? 0.6f + 1.2f * u : 1.f - 0.5f * u);
        out.push_back({pos, size, mix(s.start, s.end, u), s.additive});
    }
}

}  // namespace engine::render
