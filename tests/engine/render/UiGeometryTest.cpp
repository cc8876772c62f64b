#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine::render;

namespace {

float area(const std::vector<UiVertex>& v) {
    float a = 0.f;
    for (size_t i = 0; i < v.size(); i += 3) {
        glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
        a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

}  // namespace

TEST(UiFill, CoversItsShareOfTheRect) {
    const Rect r{100.f, 50.f, 200.f, 120.f};
    // Radial shares are exact only at the corner angles of a square; this rect is not square, so
    // the area follows the angle swept across the rect's outline.
    for (float f : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial}) {
            UiLayer ui;
            ui.fill(r, m, f, Color(1.f));
            std::vector<UiVertex> v;
            append_ui_geometry(ui.items[0], v);
            EXPECT_NEAR(area(v), r.w * r.h * f, 1.f) << "method " << static_cast<int>(m) << " fill " << f;
            for (const auto& p : v)
                EXPECT_TRUE(p.position.x >= r.x - 1e-3f && p.position.x <= r.x + r.w + 1e-3f && p.position.y >= r.y - 1e-3f &&
                            p.position.y <= r.y + r.h + 1e-3f);
        }
    }
}

TEST(UiFill, RadialStartsAtTheTopGoingClockwise) {
    UiLayer ui;
    ui.fill({0.f, 0.f, 100.f, 100.f}, FillMethod::Radial, 0.25f, Color(1.f));
    std::vector<UiVertex> v;
    append_ui_geometry(ui.items[0], v);
    for (const auto& p : v) {
        EXPECT_GE(p.position.x, 50.f - 1e-3f) << "a quarter fill lies in the top-right quarter";
        EXPECT_LE(p.position.y, 50.f + 1e-3f);
    }
    ui.items[0].fill = 2.f;  // values past full are clamped
    v.clear();
    append_ui_geometry(ui.items[0], v);
    EXPECT_NEAR(area(v), 10000.f, 1e-2f);
}

TEST(UiNineSlice, CornersKeepTheirSizeAndShrinkTogetherWhenTooBig) {
    UiLayer ui;
    ui.nine_slice({0.f, 0.f, 300.f, 100.f}, "UI/panel", {20.f, 10.f, 20.f, 10.f}, {0.25f, 0.25f, 0.25f, 0.25f});
    std::vector<UiVertex> v;
    append_ui_geometry(ui.items[0], v);
    ASSERT_EQ(v.size(), 9u * 6u);
    // The top-left cell spans the inset and the first quarter of the texture.
    EXPECT_EQ(v[2].position, glm::vec2(20.f, 10.f));
    EXPECT_EQ(v[2].uv, glm::vec2(0.25f, 0.25f));
    EXPECT_NEAR(area(v), 300.f * 100.f, 1e-2f);

    ui.items[0].rect = {0.f, 0.f, 30.f, 100.f};  // narrower than both side insets
    v.clear();
    append_ui_geometry(ui.items[0], v);
    EXPECT_NEAR(area(v), 30.f * 100.f, 1e-2f) << "no overlap, no hole";
}

TEST(UiClip, IntersectionOfNestedClips) {
    Rect a{0, 0, 100, 100}, b{50, 80, 100, 100};
    Rect c = intersect(a, b);
    EXPECT_EQ(c.x, 50.f);
    EXPECT_EQ(c.y, 80.f);
    EXPECT_EQ(c.w, 50.f);
    EXPECT_EQ(c.h, 20.f);
    EXPECT_EQ(intersect(a, {200, 0, 10, 10}).w, 0.f);
}

TEST(CanvasMetrics, PortraitCanvasFollowsTheScreenWidth) {
    auto m = CanvasMetrics::for_screen({540.f, 960.f});
    EXPECT_FLOAT_EQ(m.scale, 0.5f);
    EXPECT_FLOAT_EQ(m.height, 1920.f);
    auto tall = CanvasMetrics::for_screen({1080.f, 2340.f});
    EXPECT_FLOAT_EQ(tall.height, 2340.f);
    EXPECT_EQ(m.from_screen({270.f, 480.f}), glm::vec2(540.f, 960.f));
    // Wider than 9:16: the height decides and the canvas stands centred, as the UI's own rule says.
    auto wide = CanvasMetrics::for_screen({1920.f, 1080.f});
    EXPECT_FLOAT_EQ(wide.scale, 1080.f / 1920.f);
    EXPECT_FLOAT_EQ(wide.left, 0.5f * (1920.f - 1080.f * 1080.f / 1920.f));
    EXPECT_FLOAT_EQ(wide.height, 1920.f);
    EXPECT_EQ(wide.from_screen(wide.to_pixels({540.f, 100.f})), glm::vec2(540.f, 100.f));
}
