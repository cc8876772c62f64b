#pragma once
// The OpenGL renderer of the desktop build. One instanced draw per model kind (every troop of a
// kind in one call), blob shadows and particles in one call each, billboards and the UI through
// one batched 2D pass, text by SDL_ttf.
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

class SdlWindow;
class TextCache;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    glm::u8vec4 at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class GlRenderer final : public engine::render::Renderer {
public:
    // Needs the window's context current. Throws std::runtime_error when a shader does not build
    // or the font is missing (the message names the file).
    GlRenderer(SdlWindow& window, engine::render::ModelLibrary& models, std::filesystem::path contentDir);
    ~GlRenderer() override;

    glm::ivec2 screen_size() const override;
    void render(const engine::render::RenderList& list) override;
    engine::render::FrameStats last_frame() const override { return mStats; }
    glm::vec2 measure_text(std::string_view text, float size, bool bold) const override;

    // The frame just rendered (call before the window swaps).
    Image capture() const;
    // Writes the frame just rendered as a PNG; false with `error` set on failure.
    bool screenshot(const std::filesystem::path& file, std::string& error) const;

    struct Gpu;  // GL objects, kept out of this header

private:
    void draw_world(const engine::render::World& world, glm::ivec2 size, bool withShadows);
    void draw_ui(const engine::render::RenderList& list, const engine::render::World* billboards, glm::ivec2 size);
    unsigned texture(const std::string& path);

    SdlWindow& mWindow;
    engine::render::ModelLibrary& mModels;
    std::filesystem::path mContent;
    std::unique_ptr<Gpu> mGpu;
    std::unique_ptr<TextCache> mText;
    engine::render::FrameStats mStats;
};

}  // namespace platform::sdl
