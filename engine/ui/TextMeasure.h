#pragma once
// How much room a line of text takes, for layout: the seam to whoever holds the fonts. On the
// desktop the renderer measures with its fonts (SceneRenderer::attach_renderer installs it);
// headless runs install the fixed per-glyph measure of platform/headless/FixedTextMeasure, so
// their layouts come out the same on every machine. With none installed a text takes no room:
// layouts still run, only boxes sized to their text collapse.
#include "engine/core/Engine.h"

#include <functional>
#include <glm/glm.hpp>
#include <string_view>

namespace engine::ui {

class TextMeasure : public Service {
public:
    // Width and height of `text` (lines split at '\n') in canvas units at font size `size`.
    using Fn = std::function<glm::vec2(std::string_view text, float size, bool bold)>;

    explicit TextMeasure(Engine&) {}

    // Replaces the measure; an empty one leaves none.
    void set(Fn fn) { mFn = std::move(fn); }
    const Fn& get() const { return mFn; }
    bool installed() const { return static_cast<bool>(mFn); }

    glm::vec2 measure(std::string_view text, float size, bool bold) const { return mFn ? mFn(text, size, bold) : glm::vec2(0.f); }

private:
    Fn mFn;
};

}  // namespace engine::ui
