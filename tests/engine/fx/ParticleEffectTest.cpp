#include "engine/fx/ParticleEffect.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ParticleEffectTest, PlayStopAndTheSelfRemovingBurst) {
    Engine engine;
    headless::Runner runner(engine);
    auto* aura = engine.create("boost")->add_component<ParticleEffect>();
    aura->kind = "boost";
    aura->loop = true;
    aura->play();
    ParticleEffect* hit = ParticleEffect::spawn(engine, "hit", {1, 2, 3}, 0.5f, 2.f);
    Ref<ParticleEffect> hitRef(hit);
    auto bursts = engine.service<FxSystem>().collect();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[1].kind, "hit");
    EXPECT_EQ(bursts[1].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(bursts[1].scale, 2.f);
    EXPECT_NE(bursts[0].seed, bursts[1].seed);

    runner.run_frames(29);
    EXPECT_TRUE(hitRef);
    EXPECT_TRUE(hit->is_playing());
    EXPECT_NEAR(engine.service<FxSystem>().collect()[1].age, 29.f / 60.f, 1e-5f);
    runner.step();  // the half second is over: the burst's object removes itself
    EXPECT_FALSE(hitRef);
    EXPECT_TRUE(aura->is_playing());
    aura->stop();
    EXPECT_TRUE(engine.service<FxSystem>().collect().empty());
}
