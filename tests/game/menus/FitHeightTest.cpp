// A page's content shrinks to a canvas shorter than it was laid out for, never grows on a tall
// phone, and follows the window when it changes shape.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/FitHeight.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

engine::EngineConfig Screen(int w, int h) {
    engine::EngineConfig c;
    c.screen_width = w;
    c.screen_height = h;
    return c;
}

struct FitCase {
    const char* what;
    glm::ivec2 screen;
    float design, margin;
    float scale;
};

// A canvas is never shorter than 1920 units: a window wider than a phone is scaled by its height
// and shows the layout in a centred column.
const FitCase kCases[] = {
    {"phone: the design fits", {540, 960}, 1820.f, 0.f, 1.f},
    {"tall phone: never grown", {1080, 2340}, 1820.f, 0.f, 1.f},
    {"wide window: the column is as tall as a phone's", {1920, 1080}, 1820.f, 0.f, 1.f},
    {"wide window: the margins kept free too", {1920, 1080}, 1900.f, 20.f, 1920.f / 1940.f},
    {"phone: taller than the canvas, shrunk to it", {540, 960}, 2400.f, 0.f, 1920.f / 2400.f},
    {"phone: the margins taken into account", {540, 960}, 1900.f, 20.f, 1920.f / 1940.f},
    {"no design height: left alone", {1920, 1080}, 0.f, 0.f, 1.f},
};

TEST(FitHeight, ScalesTheNodeToTheCanvasHeight) {
    for (const FitCase& c : kCases) {
        SCOPED_TRACE(c.what);
        engine::Engine e(Screen(c.screen.x, c.screen.y));
        engine::headless::Runner runner(e);
        engine::Entity* canvas = engine::ui::make_canvas(e, "MainCanVas");
        // A column kept in the middle: a node of its design size, centred.
        engine::Entity* column = engine::ui::make_node(e, "Column", &canvas->transform(),
                                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080.f, c.design}, {0.f, 0.f}});
        auto* fit = column->add_component<FitHeight>();
        fit->mDesignHeight = c.design;
        fit->mMargin = c.margin;
        EXPECT_NEAR(fit->ScaleFor(engine::ui::Canvas::canvas_size_for(c.screen).y), c.scale, 1e-5f);
        runner.run_frames(1);
        const glm::vec3 s = column->transform().local_scale();
        EXPECT_NEAR(s.x, c.scale, 1e-5f);
        EXPECT_NEAR(s.y, c.scale, 1e-5f);
        EXPECT_EQ(s.z, 1.f);
        // The design size is kept: the node is scaled, not laid out anew.
        EXPECT_EQ(engine::ui::RectTransform::of(*column)->size(), glm::vec2(1080.f, c.design));
    }
}

TEST(FitHeight, FollowsTheWindowWhenItChangesShape) {
    engine::Engine e(Screen(540, 1170));
    engine::headless::Runner runner(e);
    engine::Entity* canvas = engine::ui::make_canvas(e, "MainCanVas");
    engine::Entity* page =
        engine::ui::make_node(e, "Content", &canvas->transform(), {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {1080.f, 2200.f}, {0.f, 0.f}});
    page->add_component<FitHeight>()->mDesignHeight = 2200.f;
    runner.run_frames(1);
    EXPECT_FLOAT_EQ(page->transform().local_scale().y, 1.f);
    e.set_screen_size(1920, 1080);
    runner.run_frames(1);
    EXPECT_NEAR(page->transform().local_scale().y, 1920.f / 2200.f, 1e-5f);
    e.set_screen_size(540, 1170);
    runner.run_frames(1);
    EXPECT_FLOAT_EQ(page->transform().local_scale().y, 1.f);
}

}  // namespace
