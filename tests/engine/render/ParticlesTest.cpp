/*
 * Runs simulate_burst on bursts described by kind, seed and age, and compares the particles it
 * puts out. A burst carries no state between calls: the same fields give the same sparks, so a
 * test can jump to a moment by setting age.
 */
#include "engine/render/Particles.h"

#include <gtest/gtest.h>

using namespace engine::render;

TEST(Particles, SameBurstSameSparksAndNothingAfterItEnds) {
    // The casts need the effect kinds to be numbered from 0 to kEffectKindCount - 1 without gaps.
    for (int k = 0; k < kEffectKindCount; ++k) {
        ParticleBurst b;
        b.kind = static_cast<EffectKind>(k);
        b.position = {3.f, 0.f, -2.f};
        b.seed = 42;
        b.age = effect_duration(b.kind) * 0.5f;
        std::vector<Particle> a, c;
        simulate_burst(b, a);
        simulate_burst(b, c);
        ASSERT_FALSE(a.empty()) << effect_kind_name(b.kind);
        ASSERT_EQ(a.size(), c.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, c[i].position);
        for (const auto& p : a) EXPECT_LT(glm::distance(p.position, b.position), 8.f) << effect_kind_name(b.kind);

        b.seed = 43;
        std::vector<Particle> other;
        simulate_burst(b, other);
        // Age is still half the duration here, so the seed is the one thing that differs between
        // the two runs.
        EXPECT_NE(other.front().position, a.front().position) << "a different seed scatters differently";

        b.age = effect_duration(b.kind) + 0.01f;
        std::vector<Particle> over;
        simulate_burst(b, over);
        EXPECT_TRUE(over.empty()) << effect_kind_name(b.kind);
        b.loop = true;
        simulate_burst(b, over);
        EXPECT_FALSE(over.empty()) << "looping auras start again";
    }
}

TEST(Particles, KindsHaveTheirOwnColours) {
    auto first = [](EffectKind k) {
        ParticleBurst b;
        b.kind = k;
        b.age = effect_duration(k) * 0.6f;
        std::vector<Particle> out;
        simulate_burst(b, out);
        // Black stands for a burst with no particles. It fails both colour checks below, since 0
        // isn't greater than 0 or 0.8, so an empty burst can't pass unnoticed.
        return out.empty() ? Color(0.f) : out.front().color;
    };
    Color fire = first(EffectKind::Fire), frost = first(EffectKind::Frost);
    EXPECT_GT(fire.r, fire.b);
    EXPECT_GT(frost.b, 0.8f);
    EXPECT_EQ(effect_kind_from_name("lightning"), EffectKind::Lightning);
    EXPECT_FALSE(effect_kind_from_name("smoke"));
}
