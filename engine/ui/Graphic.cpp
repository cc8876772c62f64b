/*
 * Holds the fill and text state behind the widgets. Text setters report real changes to the
 * engine, while layouts and preferred sizes are cached and checked against their inputs when asked
 * for, so direct field writes are also picked up then.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RectTransform* Graphic::rect_transform() const { return RectTransform::of(entity()); }

void Image::set_fill_amount(float f) {
    // Clamping would let a NaN through, as its comparisons are all false.
    if (std::isnan(f)) f = 0.f;
    mFill = std::clamp(f, 0.f, 1.f);
}

void Text::set_text(std::string s) {
    if (s == text) return;
    text = std::move(s);
    // A text not yet on an entity has no engine to tell.
    if (has_entity()) engine().ui_changed(entity());
}

void Text::set_font_size(float size) {
    if (size == font_size) return;
    font_size = size;
    if (has_entity()) engine().ui_changed(entity());
}

TextMeasure& Text::measure() const {
    if (!mMeasure) mMeasure = &engine().service<TextMeasure>();
    return *mMeasure;
}

Text::Key Text::key_now(glm::vec2 box) const {
    return {text, font_size, min_font_size, best_fit_min, best_fit_max, alignment,
            bold, wrap,      shrink_to_fit, best_fit,     box,          measure().generation()};
}

// Every input that layout_in reads must be compared here and copied in key_now, or a stale layout
// is returned.
bool Text::matches(const Key& k, glm::vec2 box) const {
    return k.box == box && k.text == text && k.font_size == font_size && k.min_font_size == min_font_size &&
           k.best_fit_min == best_fit_min && k.best_fit_max == best_fit_max && k.alignment == alignment && k.bold == bold &&
           k.wrap == wrap && k.shrink_to_fit == shrink_to_fit && k.best_fit == best_fit && k.measure == measure().generation();
}

const TextLayout& Text::layout() const {
    const RectTransform* rt = rect_transform();
    return layout_in(rt ? rt->local_rect().size : glm::vec2(0.f));
}

// One layout is kept: asking with another box overwrites what an earlier reference points to.
const TextLayout& Text::layout_in(glm::vec2 box) const {
    if (mLaidOut && matches(mKey, box)) return mLayout;
    mKey = key_now(box);
    mLaidOut = true;
    TextLayoutStyle style;
    if (best_fit) {
        style.font_size = std::max(best_fit_min, best_fit_max);
        style.min_font_size = std::min(best_fit_min, best_fit_max);
    } else {
        style.font_size = font_size;
        // At size 36 the floor is 18 by default, 36 for a minimum of 50, and 36 with shrinking
        // off, which leaves no room to shrink.
        style.min_font_size = !shrink_to_fit ? font_size : min_font_size > 0.f ? std::min(min_font_size, font_size) : font_size * 0.5f;
    }
    style.bold = bold;
    style.wrap = wrap;
    style.align = alignment_fraction(static_cast<int>(alignment));
    mLayout = layout_text(measure(), text, style, box);
    return mLayout;
}

glm::vec2 Text::preferred_size() const {
    // Layout groups ask twice a frame; only the text, its size, bold and the measure change it.
    Preferred& p = mPreferred;
    if (p.known && p.text == text && p.font_size == font_size && p.bold == bold && p.measure == measure().generation()) return p.size;
    // The width of 0 sets no limit, so only '\n' breaks lines.
    p = {true, text, font_size, bold, measure().generation(), break_lines(measure(), text, font_size, bold, 0.f).size};
    return p.size;
}

}  // namespace engine::ui
