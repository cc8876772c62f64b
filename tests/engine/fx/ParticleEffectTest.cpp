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

// A troop's effects are entries on its object: one follows its owner, keeps its place where it is
// pinned, stops when hidden or when its owner is deactivated, and is gone with its owner.
TEST(ParticleEffectTest, AnAttachedEffectFollowsItsOwnerAndEndsWithIt) {
    Engine engine;
    headless::Runner runner(engine);
    Entity* troop = engine.create("troop");
    troop->transform().set_position({1, 0, 2});
    FxSystem& fx = engine.service<FxSystem>();
    FxHandle aura = fx.attach(*troop, {0, 1, 0}, "boost", 1.f, true);
    FxHandle blast = fx.attach(*troop, {0, 0, 5}, "explosion", 0.5f);
    ASSERT_TRUE(aura);
    EXPECT_EQ(fx.attached_count(), 2u);
    aura.play();
    blast.play();
    ASSERT_EQ(fx.collect().size(), 2u);
    EXPECT_EQ(fx.collect()[0].position, glm::vec3(1, 1, 2));

    troop->transform().set_position({4, 0, 2});
    blast.pin(blast.position());  // left where it went off
    troop->transform().set_position({6, 0, 2});
    EXPECT_EQ(aura.position(), glm::vec3(6, 1, 2));
    EXPECT_EQ(blast.position(), glm::vec3(4, 0, 7));
    blast.unpin();
    EXPECT_EQ(blast.position(), glm::vec3(6, 0, 7));

    blast.set_active(false);  // hidden: stopped, and shown again it stays stopped
    blast.set_active(true);
    EXPECT_FALSE(blast.is_playing());
    troop->set_active(false);
    EXPECT_FALSE(aura.is_playing());
    EXPECT_TRUE(fx.collect().empty());

    troop->destroy();
    runner.step();
    EXPECT_FALSE(aura);
    EXPECT_FALSE(blast);
    EXPECT_FALSE(aura.is_playing());
    EXPECT_TRUE(fx.collect().empty());
    EXPECT_EQ(fx.attached_count(), 0u);
}
