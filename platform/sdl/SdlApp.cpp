/*
 * Runs the desktop game from start to exit: it picks the start scene, opens the window, builds the
 * renderer and engine, then loops until a quit event or, in a screenshot run, until the requested
 * frame has been saved. Each pass polls SDL events, queues them as engine input, steps the
 * simulation by the real time elapsed, draws the scene's render list and swaps. The list is
 * shared: the scene renderer fills it, the dev overlay is appended for one draw and then cut off
 * again. Optional callbacks in the options see the engine, resizes, pointers, keys and the exit.
 */
#include "platform/sdl/SdlApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/DevOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/SceneRenderer.h"
#include "platform/headless/NullAudio.h"
#include "platform/headless/RecordingUrlBackend.h"
#include "platform/sdl/DevOverlay.h"
#include "platform/sdl/FixedStepper.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlUrlBackend.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <ostream>

namespace platform::sdl {

namespace {

// Size in window coordinates, the units of SDL mouse events; on a high-DPI display it can be
// smaller than the drawable size in pixels.
glm::ivec2 window_size(const SdlWindow& w) {
    int x = 0, y = 0;
    SDL_GetWindowSize(w.handle(), &x, &y);
    return {x, y};
}

}  // namespace

// Returns 2 for an unknown scene, 1 when the window, an exception or the screenshot fails, and 0
// otherwise. The on_exit callback runs on a quit event and after a saved screenshot, but not on
// the error paths.
int run_app(const AppOptions& o, const engine::SceneCatalogue& scenes, std::ostream& err) {
    const char* who = "portal-legions play: ";
    const std::string start = o.scene.empty() ? scenes.start() : o.scene;
    if (!scenes.has(start)) {
        err << who << "there is no scene named \"" << start << "\"; the scenes are:";
        for (const auto& e : scenes.entries()) err << " " << e.name;
        err << "\n";
        return 2;
    }
    // Both options are needed: a path with zero frames, or a frame count with no path, gives an
    // ordinary windowed run that nothing but a quit event ends normally.
    const bool shooting = !o.screenshot.empty() && o.frames > 0;

    // One pointer: touches must not come back as mouse clicks, nor clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.gles = o.gles;
    wo.hidden = shooting;
    // With vsync off, a screenshot run is not held to the display's refresh rate.
    wo.vsync = !shooting;
    std::string error;
    auto window = SdlWindow::open(wo, error);
    if (!window) {
        err << who << error << "\n";
        return 1;
    }

    try {
        // Declaration order matters: the engine's scene renderer is given raw pointers to the
        // models and renderer, so the engine is declared last and destroyed first. The window
        // lives outside the try block and outlasts them all.
        engine::render::ModelLibrary models(o.content);
        GlRenderer renderer(*window, models, o.content);

        engine::EngineConfig cfg;
        const glm::ivec2 drawable = window->drawable_size();
        cfg.screen_width = drawable.x;
        cfg.screen_height = drawable.y;
        cfg.seed = o.seed;
        engine::Engine engine(cfg);
        // A screenshot run only draws: it is silent and opens no browser.
        engine.service<engine::AudioSystem>().set_backend(shooting ? std::make_unique<engine::headless::NullAudio>() : SdlAudio::open());
        if (shooting)
            engine.service<engine::UrlOpener>().set_backend(std::make_unique<engine::headless::RecordingUrlBackend>());
        else
            engine.service<engine::UrlOpener>().set_backend(std::make_unique<SdlUrlBackend>());
        auto& scene = engine.service<engine::SceneRenderer>();
        scene.set_model_library(&models);
        scene.attach_renderer(&renderer);

        SdlInputTranslator input;
        input.set_sizes(window_size(*window), drawable);

        scenes.install(engine);
        // The callback runs once the scenes are installed but before the start scene loads.
        if (o.on_engine) o.on_engine(engine);
        engine.scenes().load(start, o.scene_params);

        FixedStepper stepper(engine.clock().fixed_step(), o.max_steps_per_frame);
        bool overlay = o.overlay;
        engine.service<engine::DevOverlay>().shown = overlay;  // the game's readouts follow it
        OverlayStats stats;
        TranslatedInput events;
        // Read after the scene has loaded, so load time does not count towards the first pass.
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        double smoothMs = 1000.0 * engine.clock().fixed_step();

        for (int frame = 0;; ++frame) {
            events.clear();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) input.translate(ev, events);
            // Quit is handled before the rest of the batch, so pointers and keys polled along with
            // it never reach the engine.
            if (events.quit) {
                if (o.on_exit) o.on_exit(engine);
                break;
            }
            if (events.resized) {
                const glm::ivec2 d = window->drawable_size();
                input.set_sizes(window_size(*window), d);
                engine.set_screen_size(d.x, d.y);
                // The +1 is there because events are handed over before this pass's steps run.
                if (o.on_resize) o.on_resize(engine.clock().frame_count() + 1, d.x, d.y);
            }
            for (const auto& p : events.pointers) {
                engine.input().queue(p);
                if (o.on_pointer) o.on_pointer(engine.clock().frame_count() + 1, p);
            }
            for (const auto& k : events.keys) {
                // The window's own keys; the game still sees them (Escape and Back are the game's).
                if (k.down && k.key == engine::keys::F3) {
                    overlay = !overlay;
                    engine.service<engine::DevOverlay>().shown = overlay;
                }
                if (k.down && k.key == engine::keys::F11) window->set_fullscreen(!window->fullscreen());
                engine.input().queue(k);
                if (o.on_key) o.on_key(engine.clock().frame_count() + 1, k);
            }

            const Uint64 now = SDL_GetPerformanceCounter();
            const double real = static_cast<double>(now - last) / freq;
            last = now;
            // Moving average that takes in a tenth of each difference: at 16 ms, one 26 ms frame
            // raises it to 17 ms.
            smoothMs += (real * 1000.0 - smoothMs) * 0.1;
            // A screenshot is of frame N exactly, however slow the machine: one step per frame.
            const int steps = shooting ? 1 : stepper.advance(real);
            for (int i = 0; i < steps; ++i) engine.step();
            if (scene.filled_frame() == 0) scene.fill();  // nothing stepped yet: still show the scene

            auto& list = scene.list();
            // The length before the overlay is added, used to trim the list after drawing. A pass
            // with zero steps can draw the same list again, and untrimmed overlay items would pile
            // up in it.
            const std::size_t uiItems = list.ui.items.size();
            if (overlay) {
                stats.frame_ms = smoothMs;
                stats.steps = steps;
                // This frame is not drawn yet, so these figures describe the previous one.
                stats.render = renderer.last_frame();
                stats.objects = engine.entity_count();
                auto* nav = engine.find_service<engine::NavWorld>();
                stats.agents = nav ? nav->agent_count() : 0;
                stats.models = list.world.models.size();
                append_overlay(list.ui, stats);
            }
            renderer.render(list);
            list.ui.items.resize(uiItems);  // the overlay is the window's, not the scene's

            // The frame index starts at 0: with frames = 3 the picture is taken in the pass where
            // frame is 2, after three steps. It must come before the swap, while the rendered
            // image can still be read back.
            if (shooting && frame + 1 >= o.frames) {
                if (!renderer.screenshot(o.screenshot, error)) {
                    err << who << error << "\n";
                    return 1;
                }
                const auto s = renderer.last_frame();
                err << o.screenshot.string() << ": scene " << start << ", " << s.draw_calls << " draw calls, " << s.instances
                    << " instances\n";
                if (o.on_exit) o.on_exit(engine);
                return 0;
            }
            window->swap();
        }
    } catch (const std::exception& e) {
        err << who << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace platform::sdl
