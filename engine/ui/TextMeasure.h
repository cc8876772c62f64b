#pragma once
// How much room a line of text takes, for layout: the seam to whoever holds the fonts. On the
// desktop the renderer measures with its fonts (SceneRenderer::attach_renderer installs it);
// headless runs install the fixed per-glyph measure of platform/headless/FixedTextMeasure, so
// their layouts come out the same on every machine. With none installed a text takes no room:
// layouts still run, only boxes sized to their text collapse.
//
// A measure answers for any text, but the layout (engine/ui/TextLayout) asks it for single lines
// only, and for the empty text to learn one line's height at a size.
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
    void set(Fn fn) {
        mFn = std::move(fn);
        ++mGeneration;
    }
    const Fn& get() const { return mFn; }
    bool installed() const { return static_cast<bool>(mFn); }

    glm::vec2 measure(std::string_view text, float size, bool bold) const { return mFn ? mFn(text, size, bold) : glm::vec2(0.f); }
    // Counts the measures installed: a text laid out under an older one lays itself out again (the
    // window's fonts replace the fixed measure once the renderer is attached).
    unsigned generation() const { return mGeneration; }

private:
    Fn mFn;
    unsigned mGeneration = 0;
};

}  // namespace engine::ui
