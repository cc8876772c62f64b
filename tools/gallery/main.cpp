// gallery: the art review scenes without the rest of the game, for artists iterating on content.
// The same scenes as `portal-legions play --scene gallery`, drawn by the same window loop.
//   gallery [--scene gallery|gallery-more|gallery-icons-N|crowd] [--out shot.png --frames 30] [--size 540x960] [--content DIR]
#include "engine/io/Resources.h"
#include "platform/sdl/SdlApp.h"
#include "tools/gallery/GalleryScenes.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>

namespace {
int Run(int argc, char** argv) {
    CLI::App app{"Portal Legions art gallery"};
    std::string out, size = "540x960", content = PL_DEFAULT_CONTENT_DIR, scene = "gallery";
    int frames = 30;
    bool overlay = false;
    app.add_option("--scene", scene, "gallery, gallery-more, gallery-icons-1, gallery-icons-2, ..., crowd");
    app.add_option("--out", out, "PNG file to write after --frames frames (without it the window stays open)");
    app.add_option("--size", size, "window size in pixels, WIDTHxHEIGHT");
    app.add_option("--frames", frames, "frames to render before the screenshot")->check(CLI::PositiveNumber);
    app.add_option("--content", content, "content folder");
    app.add_flag("--overlay", overlay, "show the developer overlay");
    CLI11_PARSE(app, argc, argv);

    platform::sdl::AppOptions o;
    if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) {
        std::cerr << "gallery: --size must look like 540x960\n";
        return 2;
    }
    engine::resources::set_content_root(content);
    o.content = content;
    o.scene = scene;
    o.overlay = overlay;
    if (!out.empty()) {
        o.screenshot = out;
        o.frames = frames;
    }
    engine::SceneCatalogue scenes;
    gallery::add_gallery_scenes(scenes);
    return platform::sdl::run_app(o, scenes, std::cerr);
}
}  // namespace

// Whatever a run throws past its own handling ends here with a message and exit code 1, instead of
// an abort without one.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "gallery: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "gallery: an unknown error\n";
    }
    return 1;
}
