// A page's content shrinks to a canvas shorter than it was laid out for (a wide window), never
// grows on a tall phone, and follows the window when it changes shape.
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

// A 1920x1080 window gives a canvas 1080 x 607.5 units.
const FitCase kCases[] = {
    {"phone: the design fits", {540, 960}, 1820.f, 0.f, 1.f},
    {"tall phone: never grown", {1080, 2340}, 1820.f, 0.f, 1.f},
    {"wide window: shrunk to the canvas", {1920, 1080}, 1820.f, 0.f, 607.5f / 1820.f},
    {"wide window: the margins kept free too", {1920, 1080}, 980.f, 20.f, 607.5f / 1020.f},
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
    engine::Engine e(Screen(540, 960));
    engine::headless::Runner runner(e);
    engine::Entity* canvas = engine::ui::make_canvas(e, "MainCanVas");
    engine::Entity* page =
        engine::ui::make_node(e, "Content", &canvas->transform(), {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 1.f}, {1080.f, 1680.f}, {0.f, 0.f}});
    page->add_component<FitHeight>()->mDesignHeight = 1680.f;
    runner.run_frames(1);
    EXPECT_FLOAT_EQ(page->transform().local_scale().y, 1.f);
    e.set_screen_size(1920, 1080);
    runner.run_frames(1);
    EXPECT_NEAR(page->transform().local_scale().y, 607.5f / 1680.f, 1e-5f);
    e.set_screen_size(540, 960);
    runner.run_frames(1);
    EXPECT_FLOAT_EQ(page->transform().local_scale().y, 1.f);
}

}  // namespace
