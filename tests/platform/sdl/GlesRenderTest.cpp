// The renderer on a phone's GL: the gallery drawn through an OpenGL ES 3.0 context shows what the
// desktop OpenGL 3.3 context shows, with the same shaders. Needs a display with both (Mesa under
// Xvfb has them; tests/CMakeLists.txt runs this under xvfb-run); skipped where there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/SceneRenderer.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "tools/gallery/GalleryCatalogue.h"
#include "tools/gallery/GalleryScenes.h"

namespace {

std::string ContentDir() {
    const char* d = std::getenv("PL_CONTENT_DIR");
    return d ? d : PL_SOURCE_DIR "/content";
}

struct Shot {
    std::optional<platform::sdl::Image> image;  // nullopt: no such context here
    std::string why;
    bool gles = false;  // the kind of context the window really got
};

// The model gallery's first page, built as `play --scene gallery` builds it, stepped once, drawn.
Shot DrawGallery(bool gles) {
    platform::sdl::WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.hidden = true;
    o.vsync = false;
    o.gles = gles;
    Shot shot;
    auto window = platform::sdl::SdlWindow::open(o, shot.why);
    if (!window) return shot;
    shot.gles = window->gles();
    engine::render::ModelLibrary lib(ContentDir());
    platform::sdl::GlRenderer renderer(*window, lib, ContentDir());
    engine::EngineConfig cfg;
    cfg.screen_width = renderer.screen_size().x;
    cfg.screen_height = renderer.screen_size().y;
    engine::Engine e(cfg);
    auto& sr = e.service<engine::SceneRenderer>();
    sr.set_model_library(&lib);
    sr.attach_renderer(&renderer);
    gallery::build_model_gallery(e, gallery::gallery_pages()[0], "");
    e.step();
    renderer.render(sr.list());
    shot.image = renderer.capture();
    return shot;
}

}  // namespace

TEST(GlesRender, GalleryThroughGlesMatchesDesktopGl) {
    const Shot es = DrawGallery(true);
    if (!es.image) GTEST_SKIP() << "no OpenGL ES 3.0 display: " << es.why;
    const Shot desktop = DrawGallery(false);
    if (!desktop.image) GTEST_SKIP() << "no desktop OpenGL display to compare with: " << desktop.why;
    EXPECT_TRUE(es.gles);
    EXPECT_FALSE(desktop.gles);

    const platform::sdl::Image& a = *es.image;
    const platform::sdl::Image& b = *desktop.image;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The picture is a picture: models and labels in many colours, not a cleared screen.
    std::set<std::uint32_t> colours;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::ivec4 p(a.at(x, y)), q(b.at(x, y));
            colours.insert(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
            const glm::ivec4 d = glm::abs(p - q);
            // Precision may round a channel differently; a missing model or label differs by far more.
            if (std::max({d.r, d.g, d.b}) > 24) ++differing;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LT(differing, a.width * a.height / 200) << differing << " pixels differ between the ES and the desktop picture";
}
