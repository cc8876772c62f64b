// gallery: draws every shipped model and effect with its name, and writes a screenshot.
//   gallery --out gallery.png [--size 540x960] [--frames 3] [--time 0] [--content DIR]
#include "engine/render/Gallery.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Portal Legions model gallery"};
    std::string out, size = "540x960", content = PL_DEFAULT_CONTENT_DIR;
    int frames = 3, page = -1;
    float time = 0.f;
    bool window = false;
    app.add_option("--out", out, "PNG file to write (nothing is written without it)");
    app.add_option("--size", size, "window size in pixels, WIDTHxHEIGHT");
    app.add_option("--frames", frames, "frames to render before the screenshot")->check(CLI::PositiveNumber);
    app.add_option("--time", time, "animation time in seconds");
    app.add_option("--content", content, "content folder");
    app.add_option("--page", page, "one page of the gallery (0: the armies, 1: bosses, buildings, battlefield, effects)");
    app.add_flag("--window", window, "stay open until the window is closed");
    CLI11_PARSE(app, argc, argv);

    int w = 540, h = 960;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::cerr << "gallery: --size must look like 540x960\n";
        return 2;
    }
    platform::sdl::WindowOptions opt;
    opt.width = w;
    opt.height = h;
    opt.hidden = !window;
    opt.vsync = window;
    std::string err;
    auto win = platform::sdl::SdlWindow::open(opt, err);
    if (!win) {
        std::cerr << "gallery: " << err << "\n";
        return 1;
    }
    try {
        engine::render::ModelLibrary lib(content);
        platform::sdl::GlRenderer renderer(*win, lib, content);
        auto pages = engine::render::gallery_pages();
        auto sections = page >= 0 && page < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(page)] : engine::render::gallery_catalogue();
        engine::render::Gallery gallery(lib, glm::vec2(renderer.screen_size()), sections);
        for (const auto& e : gallery.errors()) std::cerr << "gallery: " << e << "\n";
        engine::render::RenderList list;
        for (int f = 0; window ? win->pump_window_events() : f < frames; ++f) {
            list.clear();
            gallery.fill(list, window ? static_cast<float>(f) / 60.f : time);
            renderer.render(list);
            if (!window && f == frames - 1 && !out.empty()) {
                if (!renderer.screenshot(out, err)) {
                    std::cerr << "gallery: " << err << "\n";
                    return 1;
                }
                auto s = renderer.last_frame();
                std::cout << out << ": " << gallery.entries().size() << " entries, " << s.draw_calls << " draw calls, " << s.instances
                          << " instances\n";
            }
            win->swap();
        }
    } catch (const std::exception& e) {
        std::cerr << "gallery: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
