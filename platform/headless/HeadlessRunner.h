#pragma once
// The headless platform: no window, a fixed step, scripted input, and a stand-in for every device.
// It is also the checklist of what a platform provides to the engine; a new one (a phone) fills in
// each line the way platform/sdl/ does:
//
//   seam in the engine           headless (this folder)            desktop (platform/sdl)
//   frames: Engine::step         Runner, at the fixed step         SdlApp with FixedStepper
//   input: Input::queue          Runner::script and tap (pointer)  SdlInput (pointer, keys, window)
//   screen: EngineConfig size    EngineConfig                      SdlWindow's drawable size
//   sound: AudioBackend          NullAudio, RecordingAudio         SdlAudio, NullAudio with no device
//   links: UrlBackend            RecordingUrlBackend               SdlUrlBackend
//   text size: ui::TextMeasure   FixedTextMeasure                  GlRenderer::measure_text
//   drawing: render::Renderer    NullRenderer (for tests)          GlRenderer
//
// Headless runs of the game (`sim`, the campaign run, game tests) draw nothing: no renderer is
// attached and no draw list is built. A test of the draw path makes a SceneRenderer itself and may
// hand its list to NullRenderer. `play --screenshot` is no headless run: it draws with GlRenderer
// into a hidden window, with NullAudio and RecordingUrlBackend so it is silent and opens nothing.
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::headless {

// Gives the engine the headless stand-in of each device seam that has nothing installed yet:
// NullAudio, RecordingUrlBackend and FixedTextMeasure. What a test installed before stays.
void install_services(Engine& e);

struct ScriptedEvent {
    std::int64_t frame = 0;  // the frame whose input phase sees the event
    PointerEvent pointer;
};

// Steps an engine without a window: N frames or until a condition, with scripted pointer input
// delivered on exact frame numbers. Tests, `sim` and replays all run through it. Making one
// installs the headless services (install_services).
class Runner {
public:
    explicit Runner(Engine& e);

    // Events are delivered in frame order; several on one frame keep their order.
    void script(const ScriptedEvent& ev);
    void tap(std::int64_t frame, glm::vec2 screenPos);  // down on `frame`, up on the next

    void step();
    void run_frames(int n);
    // True when `done` held after some frame; false when max_frames ran out first.
    bool run_until(const std::function<bool()>& done, int maxFrames);

    Engine& engine() { return mEngine; }

private:
    Engine& mEngine;
    std::vector<ScriptedEvent> mScript;  // kept sorted by frame
    std::size_t mNext = 0;
};

}  // namespace engine::headless
