#include "game/cli/Commands.h"

#include "engine/io/Resources.h"

#include <cstdio>
#include <iostream>

#ifdef PL_HAVE_SDL
#include "platform/sdl/SdlApp.h"
#endif

namespace cli {

namespace {

struct PlayOptions {
    std::string scene;
    std::string screenshot;
    int frames = 30;
    std::string size = "540x960";
    bool overlay = false;
    bool fullscreen = false;
    bool list = false;
};

int run_play(const PlayOptions& p) {
    ApplyGlobals();
    engine::SceneCatalogue scenes;
    AddPlayScenes(scenes);
    if (p.list) {
        for (const auto& e : scenes.entries())
            std::cout << e.name << (e.name == scenes.start() ? " (start)" : "") << (e.about.empty() ? "" : "  " + e.about) << "\n";
        return 0;
    }
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(p.size.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        std::cerr << "portal-legions play: --size must look like 540x960 (64 to 8192 pixels a side), not \"" << p.size << "\"\n";
        return 2;
    }
#ifdef PL_HAVE_SDL
    platform::sdl::AppOptions o;
    o.width = w;
    o.height = h;
    o.scene = p.scene;
    o.content = engine::resources::content_root();
    o.overlay = p.overlay;
    o.fullscreen = p.fullscreen;
    if (!p.screenshot.empty()) {
        o.screenshot = p.screenshot;
        o.frames = p.frames;
    }
    return platform::sdl::run_app(o, scenes, std::cerr);
#else
    std::cerr << "portal-legions play: this build has no window (configured with PL_BUILD_SDL=OFF); "
                 "'sim' runs battles without one\n";
    return 1;
#endif
}

}  // namespace

int PlayDefault() { return run_play(PlayOptions{}); }

void RegisterPlay(CLI::App& app) {
    static PlayOptions p;
    auto* cmd = app.add_subcommand("play", "Open the game window (the default)");
    cmd->add_option("--scene", p.scene, "Scene to start in (see --list-scenes)");
    auto* shot = cmd->add_option("--screenshot", p.screenshot, "Render --frames frames in a hidden window, write this PNG and quit");
    cmd->add_option("--frames", p.frames, "Frames to render before the screenshot (default 30)")->check(CLI::Range(1, 100000))->needs(shot);
    cmd->add_option("--size", p.size, "Window size in pixels, WIDTHxHEIGHT (default 540x960, a phone held upright)");
    cmd->add_flag("--overlay", p.overlay, "Show the developer overlay from the start (F3 toggles it)");
    cmd->add_flag("--fullscreen", p.fullscreen, "Start full screen (F11 toggles it)");
    cmd->add_flag("--list-scenes", p.list, "List the scenes and exit");
    cmd->callback([] { std::exit(run_play(p)); });
}

}  // namespace cli
