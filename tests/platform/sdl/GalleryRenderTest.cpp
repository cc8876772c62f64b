#include "engine/render/Gallery.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace engine::render;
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
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<ModelLibrary> lib;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace

// Each army's foot soldier shows its faction's colour on its chest, and no other faction's.
TEST_F(GalleryRender, EachFactionShowsItsPaletteColour) {
    const glm::vec2 screen(renderer->screen_size());
    Gallery gallery(*lib, screen, gallery_pages()[0]);
    ASSERT_TRUE(gallery.errors().empty()) << gallery.errors().front();
    RenderList list;
    gallery.fill(list, 0.f);
    renderer->render(list);
    platform::sdl::Image img = renderer->capture();
    ASSERT_EQ(img.width, static_cast<int>(screen.x));

    const char* soldiers[] = {"Models/Troops/0", "Models/Troops/100", "Models/Troops/200", "Models/Troops/300", "Models/Troops/500"};
    std::vector<float> primaries;
    for (const char* path : soldiers) primaries.push_back(hue(glm::vec3(lib->get(lib->load(path)).primary_color())));
    for (size_t i = 0; i < std::size(soldiers); ++i) {
        const GalleryEntry* e = gallery.find(soldiers[i]);
        ASSERT_NE(e, nullptr) << soldiers[i];
        auto torso = gallery.part_position(*e, "torso");
        ASSERT_TRUE(torso) << soldiers[i] << " has no part named torso";
        glm::vec3 s = gallery.camera().world_to_screen(*torso, screen);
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

// A thousand troops of three kinds cost what ten of them cost: one draw per kind.
TEST_F(GalleryRender, DrawCallsFollowModelKindsNotTroopCount) {
    const ModelId kinds[] = {lib->load("Models/Troops/0"), lib->load("Models/Troops/100"), lib->load("Models/Troops/1")};
    auto frame = [&](int troops) {
        RenderList list;
        list.world.camera.position = {0.f, 30.f, -30.f};
        list.world.camera.look_at({0.f, 0.f, 0.f});
        for (int i = 0; i < troops; ++i) {
            ModelInstance mi;
            mi.model = kinds[i % 3];
            mi.world[3] = glm::vec4(static_cast<float>(i % 40) - 20.f, 0.f, static_cast<float>(i / 40) - 12.f, 1.f);
            mi.pose.state = i % 2 ? PoseState::Run : PoseState::Attack;
            mi.pose.time = 0.01f * static_cast<float>(i);
            list.world.models.push_back(mi);
        }
        renderer->render(list);
        return renderer->last_frame();
    };
    FrameStats few = frame(10), many = frame(1000);
    EXPECT_EQ(many.instances, 1000);
    EXPECT_EQ(few.draw_calls, many.draw_calls);
    EXPECT_LE(many.draw_calls, 3 + 1) << "three model batches and one shadow batch";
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
