// The pooled floating numbers: a burst on one spot stands as a column instead of one smudge, and
// the pool is reused instead of growing with every hit.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/battle/units/FloatingTexts.h"
#include "platform/headless/HeadlessRunner.h"

#include <cmath>
#include <vector>

namespace {

bool Overlap(const FloatingTexts& pool, const FloatingTexts::Text& a, const FloatingTexts::Text& b) {
    const glm::vec2 pa = pool.PositionOf(a), pb = pool.PositionOf(b);
    const float halfW = 0.3f * (a.size * static_cast<float>(a.text.size()) + b.size * static_cast<float>(b.text.size()));
    const float halfH = 0.5f * 1.05f * (a.size + b.size);
    return std::abs(pa.x - pb.x) < halfW && std::abs(pa.y - pb.y) < halfH;
}

TEST(FloatingTexts, NumbersOnOneSpotStandApartUpToTheStackHeight) {
    struct Case {
        int count;
        glm::vec2 step;  // between the hits' points
    };
    for (const Case& c : {Case{2, {0.f, 0.f}}, Case{4, {5.f, 3.f}}, Case{FloatingTexts::kMaxStack, {-8.f, 0.f}}}) {
        SCOPED_TRACE(c.count);
        engine::Engine engine;
        auto& pool = FloatingTexts::Of(engine);
        std::vector<FloatingTexts::Handle> shown;
        shown.reserve(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            shown.push_back(
                pool.Show(std::to_string(-(10 + i)), 30.f, glm::vec4(1.f), glm::vec2(300.f, 500.f) + c.step * static_cast<float>(i)));
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                ASSERT_TRUE(pool.Find(shown[i]) && pool.Find(shown[j]));
                EXPECT_FALSE(Overlap(pool, *pool.Find(shown[i]), *pool.Find(shown[j]))) << i << " and " << j;
            }
    }
}

TEST(FloatingTexts, NumbersFarApartAreNotLifted) {
    engine::Engine engine;
    auto& pool = FloatingTexts::Of(engine);
    pool.Show("-5", 30.f, glm::vec4(1.f), {100.f, 500.f});
    const auto far = pool.Show("-5", 30.f, glm::vec4(1.f), {600.f, 500.f});
    EXPECT_EQ(pool.Find(far)->start, glm::vec2(600.f, 500.f));
}

TEST(FloatingTexts, ANumberIsLiftedOnlyByTheOnesWithinItsReach) {
    // Two "-5" at size 30 reach 0.3 * 30 * 2 = 18 each to the side, 36 together; a line is 31.5.
    // A number beside the column, just out of that reach, never lifts the new one, however the
    // column makes it climb; one just within it does.
    struct Case {
        float besideX;  // where a second standing number is, across from the first at x 100
        float besideY;
        float expectY;  // where the new number at (100, 500) starts
    };
    for (const Case& c :
         {Case{136.5f, 531.5f, 531.5f}, Case{135.5f, 531.5f, 563.f}, Case{63.5f, 531.5f, 531.5f}, Case{135.5f, 600.f, 531.5f}}) {
        SCOPED_TRACE(c.besideX);
        engine::Engine engine;
        auto& pool = FloatingTexts::Of(engine);
        pool.Show("-5", 30.f, glm::vec4(1.f), {100.f, 500.f});
        const auto beside = pool.Show("-5", 30.f, glm::vec4(1.f), {c.besideX, c.besideY});
        ASSERT_EQ(pool.Find(beside)->start, glm::vec2(c.besideX, c.besideY));
        const auto fresh = pool.Show("-5", 30.f, glm::vec4(1.f), {100.f, 500.f});
        EXPECT_EQ(pool.Find(fresh)->start, glm::vec2(100.f, c.expectY));
    }
}

TEST(FloatingTexts, RisenNumbersFreeTheirEntriesForTheNextHits) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    auto& pool = FloatingTexts::Of(engine);
    const auto first = pool.Show("-1", 30.f, glm::vec4(1.f), {100.f, 100.f});
    pool.Show("-2", 30.f, glm::vec4(1.f), {400.f, 100.f});
    EXPECT_EQ(pool.LiveCount(), 2u);
    engine::render::RenderList list;
    pool.Draw(list);
    EXPECT_EQ(list.numbers.size(), 2u);

    runner.run_frames(100);  // past their 1.5 s
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.Find(first), nullptr);
    for (int i = 0; i < 2; ++i) pool.Show("-3", 30.f, glm::vec4(1.f), {100.f + 300.f * static_cast<float>(i), 100.f});
    EXPECT_EQ(pool.PoolSize(), 2u);
    EXPECT_EQ(pool.Find(first), nullptr);  // its entry now holds another number
}

}  // namespace
