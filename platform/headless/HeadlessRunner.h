#pragma once
// Steps an engine without a window: N frames or until a condition, with scripted pointer input
// delivered on exact frame numbers. Tests, `sim` and replays all run through it.
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::headless {

struct ScriptedEvent {
    std::int64_t frame = 0;  // the frame whose input phase sees the event
    PointerEvent pointer;
};

class Runner {
public:
    explicit Runner(Engine& e) : mEngine(e) {}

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
