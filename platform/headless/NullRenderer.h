#pragma once
// A renderer that draws nothing but answers what a real one does: the screen size it was given,
// frame statistics batched by the desktop renderer's rule (one draw per model kind), and text
// sizes from the fixed headless measure. For a headless engine that wants the draw path run end
// to end; the game's own headless runs draw nothing and attach no renderer.
#include "engine/render/Renderer.h"

namespace engine::headless {

class NullRenderer final : public render::Renderer {
public:
    explicit NullRenderer(glm::ivec2 size = {540, 960}) : mSize(size) {}
    glm::ivec2 screen_size() const override { return mSize; }
    void render(const render::RenderList& list) override;
    render::FrameStats last_frame() const override { return mStats; }
    glm::vec2 measure_text(std::string_view text, float size, bool bold) const override;

private:
    glm::ivec2 mSize;
    render::FrameStats mStats;
};

}  // namespace engine::headless
