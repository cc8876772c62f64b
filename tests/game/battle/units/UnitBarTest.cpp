#include "SpawnerFixture.h"

#include "game/battle/units/UnitBarBatch.h"

namespace {

class UnitBarTest : public SpawnerFixture {
protected:
    engine::render::WorldBar Drawn(const CharacterBehavior* c) { return UnitBarBatch::Make(UnitArrays::Of(*eng), c->ArraySlot()); }
    std::vector<engine::render::WorldBar> Batch() {
        engine::render::RenderList list;
        UnitBarBatch::Of(*eng).Draw(list);
        return list.world.bars;
    }
};

// The bar stands centred over the troop, about its width, and shows its health and level; the
// troop's death takes it out of the batch.
TEST_F(UnitBarTest, HealthBarIsCentredOverTheTroopAboutItsWidthAndFollowsItsHealth) {
    CharacterBehavior* c = Troop(1, 200, 20, 0, CELL, {4.f, 0.f, 7.f});
    c->SetupLevel(12);
    ASSERT_TRUE(c->mHPBar);
    engine::render::WorldBar b = Drawn(c);
    const glm::vec3 at = c->transform().position();
    EXPECT_FLOAT_EQ(b.world_position.x, at.x);
    EXPECT_FLOAT_EQ(b.world_position.z, at.z);
    EXPECT_GT(b.world_position.y, at.y + 1.f);
    EXPECT_GE(b.width, 0.6f);
    EXPECT_LE(b.width, 1.5f);
    EXPECT_LT(b.height, b.width / 4.f);
    EXPECT_EQ(b.badge, 12);
    EXPECT_FLOAT_EQ(b.fill, 1.f);

    c->TakeHit({.damage = 50});
    EXPECT_FLOAT_EQ(Drawn(c).fill, 150.f / 200.f);
    EXPECT_EQ(Batch().size(), 1u);
    c->TakeHit({.damage = 500});
    EXPECT_TRUE(Batch().empty());
}

// A bar is made again only when its troop's values or place changed: a still army costs nothing
// per frame, and one hit remakes one bar.
TEST_F(UnitBarTest, OnlyChangedBarsAreRemade) {
    std::vector<CharacterBehavior*> troops;
    for (int i = 0; i < 4; ++i) troops.push_back(Troop(1, 200, 20, 0, i % 2 ? VIRUS : CELL, {3.f * static_cast<float>(i), 0.f, 0.f}));
    ASSERT_EQ(Batch().size(), 4u);
    Batch();
    EXPECT_EQ(UnitBarBatch::Of(*eng).LastRemade(), 0u);
    troops[2]->TakeHit({.damage = 10});
    const auto bars = Batch();
    EXPECT_EQ(UnitBarBatch::Of(*eng).LastRemade(), 1u);
    EXPECT_FLOAT_EQ(bars[2].fill, 190.f / 200.f);
    // Each side's bars have their own colour.
    EXPECT_NE(bars[0].fill_color, bars[1].fill_color);
    EXPECT_EQ(bars[0].fill_color, bars[2].fill_color);
}

}  // namespace
