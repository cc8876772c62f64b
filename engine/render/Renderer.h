#pragma once
// The seam between the engine and a drawing backend: the desktop's OpenGL renderer
// (platform/sdl/GlRenderer), or platform/headless/NullRenderer for a headless engine that wants the
// draw path exercised. Headless runs of the game draw nothing and attach no renderer at all.
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>
#include <string_view>

namespace engine::render {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual glm::ivec2 screen_size() const = 0;
    virtual void render(const RenderList& list) = 0;
    virtual FrameStats last_frame() const = 0;
    // Width and height of a text in canvas units, for layout (SceneRenderer::attach_renderer makes
    // it the UI's text measure).
    virtual glm::vec2 measure_text(std::string_view text, float size, bool bold) const = 0;
};

}  // namespace engine::render
