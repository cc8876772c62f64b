#pragma once
// The desktop game: a window, the engine stepped at the fixed step of the headless runs, the scene
// drawn between steps, SDL sound and the system browser behind the engine's interfaces.
//
//   engine::SceneCatalogue scenes;   // filled by the game library
//   platform::sdl::AppOptions o;     // o.scene = "gallery"; o.screenshot = "shot.png"; o.frames = 30;
//   return platform::sdl::run_app(o, scenes, std::cerr);
#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

#include <cstdint>
#include <functional>

#include <filesystem>
#include <iosfwd>
#include <string>

namespace platform::sdl {

struct AppOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool gles = false;                 // an OpenGL ES 3.0 context, a phone's GL
    std::string scene;                 // empty: the catalogue's start scene
    engine::SceneParams scene_params;  // what the start scene is loaded with
    std::filesystem::path content;     // the content folder (models, fonts, pictures)
    std::filesystem::path screenshot;  // with frames > 0: render that many frames, write a PNG, quit
    int frames = 0;
    bool overlay = false;  // the dev overlay from the first frame (F3 toggles it)
    int max_steps_per_frame = 4;
    std::uint64_t seed = 1;  // the engine's random seed (a recorded battle keeps it)
    // Hooks for recording a session: the engine before the first scene loads and after the loop
    // ends, and every input event the loop queues with the frame whose input phase applies it.
    std::function<void(engine::Engine&)> on_engine, on_exit;
    std::function<void(std::int64_t frame, const engine::PointerEvent&)> on_pointer;
    std::function<void(std::int64_t frame, const engine::KeyEvent&)> on_key;
    std::function<void(std::int64_t frame, int width, int height)> on_resize;
};

// Runs until the window closes (or the screenshot is written). Problems go to `err`, starting with
// "portal-legions play: "; the answer is the process exit code (0 fine, 1 failed, 2 bad options).
int run_app(const AppOptions& options, const engine::SceneCatalogue& scenes, std::ostream& err);

}  // namespace platform::sdl
