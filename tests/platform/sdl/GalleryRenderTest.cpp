#include "engine/io/Resources.h"
#include "engine/render/SceneRenderer.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlWindow.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/GalleryCatalogue.h"
#include "tools/gallery/GalleryScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

using namespace engine::render;
using namespace gallery;
using platform::sdl::GlRenderer;
using platform::sdl::SdlWindow;

namespace {

std::string content_dir() {
    const char* d = std::getenv("PL_CONTENT_DIR");
    return d ? d : PL_SOURCE_DIR "/content";
}

float hue(glm::vec3 c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    if (d < 1e-5f) return 0.f;
    float h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.f) : mx == c.g ? (c.b - c.r) / d + 2.f : (c.r - c.g) / d + 4.f;
    h *= 60.f;
    return h < 0.f ? h + 360.f : h;
}

float hue_distance(float a, float b) {
    float d = std::abs(a - b);
    return std::min(d, 360.f - d);
}

class GalleryRender : public ::testing::Test {
protected:
    void SetUp() override {
        platform::sdl::WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.hidden = true;
        o.vsync = false;
        std::string err;
        window = SdlWindow::open(o, err);
        if (!window) GTEST_SKIP() << "no display for the renderer test: " << err;
        lib = std::make_unique<ModelLibrary>(content_dir());
        renderer = std::make_unique<GlRenderer>(*window, *lib, content_dir());
    }
    // A scene built the way `play` builds it, stepped once and drawn.
    std::unique_ptr<engine::Engine> scene(const std::function<void(engine::Engine&)>& build) {
        engine::EngineConfig cfg;
        cfg.screen_width = renderer->screen_size().x;
        cfg.screen_height = renderer->screen_size().y;
        auto e = std::make_unique<engine::Engine>(cfg);
        auto& sr = e->service<engine::SceneRenderer>();
        sr.set_model_library(lib.get());
        sr.attach_renderer(renderer.get());
        build(*e);
        e->step();
        renderer->render(sr.list());
        return e;
    }
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<ModelLibrary> lib;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace

// Each army's foot soldier shows its faction's colour on its chest, and no other faction's: the
// gallery scene (objects with model renderers) drawn through the scene renderer.
TEST_F(GalleryRender, EachFactionShowsItsPaletteColour) {
    const glm::vec2 screen(renderer->screen_size());
    auto engine = scene([](engine::Engine& e) { gallery::build_model_gallery(e, gallery_pages()[0], ""); });
    // The scene lays its models out as the gallery layout does; the layout says where each chest is.
    Gallery shelves(*lib, screen, gallery_pages()[0]);
    ASSERT_TRUE(shelves.errors().empty()) << shelves.errors().front();
    EXPECT_EQ(engine->service<engine::SceneRenderer>().list().world.models.size(), shelves.entries().size());
    platform::sdl::Image img = renderer->capture();
    ASSERT_EQ(img.width, static_cast<int>(screen.x));

    const char* soldiers[] = {"Models/Troops/0", "Models/Troops/100", "Models/Troops/200", "Models/Troops/300", "Models/Troops/500"};
    std::vector<float> primaries;
    for (const char* path : soldiers) primaries.push_back(hue(glm::vec3(lib->get(lib->load(path)).primary_color())));
    for (size_t i = 0; i < std::size(soldiers); ++i) {
        const GalleryEntry* e = shelves.find(soldiers[i]);
        ASSERT_NE(e, nullptr) << soldiers[i];
        auto torso = shelves.part_position(*e, "torso");
        ASSERT_TRUE(torso) << soldiers[i] << " has no part named torso";
        glm::vec3 s = shelves.camera().world_to_screen(*torso, screen);
        // The chest carries belts, straps and ribs, so one pixel proves little: every saturated
        // pixel over the chest votes for the faction colour nearest to it, and the soldier's own
        // faction must win the vote.
        std::vector<int> votes(primaries.size(), 0);
        int saturated = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -7; dx <= 7; ++dx) {
                glm::vec3 c = glm::vec3(img.at(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy)) / 255.f;
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12f) continue;  // greys, bone, shadow
                ++saturated;
                float h = hue(c);
                size_t best = 0;
                for (size_t k = 1; k < primaries.size(); ++k)
                    if (hue_distance(h, primaries[k]) < hue_distance(h, primaries[best])) best = k;
                ++votes[best];
            }
        EXPECT_GT(saturated, 40) << soldiers[i] << " at (" << s.x << ", " << s.y << ") shows no colour";
        for (size_t k = 0; k < primaries.size(); ++k) {
            if (k != i) {
                EXPECT_GT(votes[i], votes[k]) << soldiers[i] << " reads as the colour of " << soldiers[k];
            }
        }
    }
}

// A thousand troops of three kinds cost what a hundred of them cost: one draw per kind.
TEST_F(GalleryRender, DrawCallsFollowModelKindsNotTroopCount) {
    auto few = scene([](engine::Engine& e) { gallery::build_crowd(e, 120, ""); });
    const FrameStats small = renderer->last_frame();
    auto many = scene([](engine::Engine& e) { gallery::build_crowd(e, 1000, ""); });
    const FrameStats large = renderer->last_frame();
    EXPECT_EQ(small.instances, 120);
    EXPECT_EQ(large.instances, 1000);
    EXPECT_EQ(small.draw_calls, large.draw_calls);
    // Three model batches, one shadow batch, and the caption's panel and text.
    EXPECT_LE(large.draw_calls, 3 + 1 + 2);
}

// `play --screenshot` end to end: the window loop renders the frames and writes the picture.
TEST(PlayWindow, WritesAScreenshotOfTheNamedScene) {
    {
        platform::sdl::WindowOptions probe;
        probe.hidden = true;
        std::string why;
        if (!SdlWindow::open(probe, why)) GTEST_SKIP() << "no display for the window test: " << why;
    }
    engine::SceneCatalogue scenes;
    gallery::add_gallery_scenes(scenes);
    platform::sdl::AppOptions o;
    o.scene = "gallery-more";
    o.content = content_dir();
    o.screenshot = std::filesystem::temp_directory_path() / "pl_play_test.png";
    o.frames = 3;
    std::ostringstream err;
    ASSERT_EQ(platform::sdl::run_app(o, scenes, err), 0) << err.str();
    EXPECT_GT(std::filesystem::file_size(o.screenshot), 1000u);
    std::filesystem::remove(o.screenshot);
    o.scene = "no-such-scene";
    EXPECT_EQ(platform::sdl::run_app(o, scenes, err), 2);
    EXPECT_NE(err.str().find("no-such-scene"), std::string::npos);
}

TEST_F(GalleryRender, ScreenshotWritesAPicture) {
    RenderList list;
    renderer->render(list);
    std::string err;
    auto file = std::filesystem::temp_directory_path() / "pl_render_test.png";
    ASSERT_TRUE(renderer->screenshot(file, err)) << err;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    EXPECT_FALSE(renderer->screenshot("/nonexistent-dir/x.png", err));
    EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos);
}
