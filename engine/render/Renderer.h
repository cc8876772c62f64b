#pragma once
// The seam between the engine and a drawing backend. The desktop build plugs the OpenGL renderer
// in; headless runs use NullRenderer, which draws nothing but answers the same questions.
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
    // Width and height of one line of text in canvas units, for layout.
    virtual glm::vec2 measure_text(std::string_view text, float size, bool bold) const = 0;
};

// Text width guess used without a font: the average advance of a sans-serif face.
glm::vec2 estimate_text_size(std::string_view utf8, float size);

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(glm::ivec2 size = {540, 960}) : mSize(size) {}
    glm::ivec2 screen_size() const override { return mSize; }
    void render(const RenderList& list) override;
    FrameStats last_frame() const override { return mStats; }
    glm::vec2 measure_text(std::string_view text, float size, bool) const override { return estimate_text_size(text, size); }

private:
    glm::ivec2 mSize;
    FrameStats mStats;
};

}  // namespace engine::render
