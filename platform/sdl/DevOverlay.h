#pragma once
// The developer overlay (F3): how long frames take, what the renderer did and how busy the scene
// is, drawn as UI text over the game.
#include "engine/render/RenderList.h"

#include <string>
#include <vector>

namespace platform::sdl {

struct OverlayStats {
    double frame_ms = 0.0;              // real time between rendered frames, smoothed
    int steps = 0;                      // engine steps run before this frame
    engine::render::FrameStats render;  // of the previous frame
    std::size_t objects = 0;
    int agents = 0;
    std::size_t models = 0;  // model instances in the draw list
};

std::vector<std::string> overlay_lines(const OverlayStats& s);
// Appends a dark panel with the lines at the top-left of the canvas.
void append_overlay(engine::render::UiLayer& ui, const OverlayStats& s);

}  // namespace platform::sdl
