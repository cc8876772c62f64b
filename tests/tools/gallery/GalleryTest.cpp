// The art review's shelves: every model we ship is on one, loads, and sits inside the view.
#include "engine/render/Model.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/GalleryCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace gallery;

namespace {

std::string content_dir() {
    const char* d = std::getenv("PL_CONTENT_DIR");
    return d ? d : PL_SOURCE_DIR "/content";
}

}  // namespace

// A model file nobody can review is a model nobody checks: all but the shared bodies under
// Models/Base (which the others extend) are in the catalogue, and the catalogue names no file
// that is not there.
TEST(GalleryCatalogue, ListsEveryShippedModel) {
    engine::render::ModelLibrary lib(content_dir());
    std::set<std::string> shipped;
    for (const auto& path : lib.list("Models"))
        if (path.rfind("Models/Base/", 0) != 0) shipped.insert(path);
    std::set<std::string> listed;
    for (const auto& section : gallery_catalogue())
        for (const auto& path : section.paths)
            if (path.rfind("effect:", 0) != 0) listed.insert(path);
    EXPECT_EQ(listed, shipped);
    for (const auto& kind : crowd_kinds()) EXPECT_EQ(shipped.count(kind), 1u) << kind;
}

// Every entry loads and stands in its own cell inside the phone-sized view, on the whole
// catalogue and on each page.
TEST(GalleryLayout, EveryEntryLoadsAndFitsTheView) {
    engine::render::ModelLibrary lib(content_dir());
    const glm::vec2 screen{540.f, 960.f};
    std::vector<std::vector<GallerySection>> layouts = gallery_pages();
    layouts.insert(layouts.begin(), gallery_catalogue());
    for (const auto& sections : layouts) {
        Gallery g(lib, screen, sections);
        EXPECT_TRUE(g.errors().empty()) << g.errors().front();
        std::vector<glm::vec2> seen;
        for (const auto& e : g.entries()) {
            glm::vec3 s = g.camera().world_to_screen(e.cell_base, screen);
            EXPECT_GT(s.x, 0.f) << e.path;
            EXPECT_LT(s.x, screen.x) << e.path;
            EXPECT_GT(s.y, 0.f) << e.path;
            EXPECT_LT(s.y, screen.y) << e.path;
            for (glm::vec2 o : seen) EXPECT_GT(glm::distance(o, glm::vec2(s)), 40.f) << e.path << " overlaps another cell";
            seen.emplace_back(s);
        }
    }
}
