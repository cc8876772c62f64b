#pragma once
// A text laid into a box: broken into lines ('\n' always, words at the box's width), each line
// placed by the alignment, and the size stepped down until the block fits when asked to. The same
// code runs over any TextMeasure, so a headless layout and the window's differ only by the fonts'
// widths.
//
//   TextLayoutStyle style{.font_size = 46.f, .min_font_size = 23.f, .align = {0.5f, 0.5f}};
//   TextLayout l = layout_text(measure, "NEW SKILL\n+50% attack speed", style, {600.f, 200.f});
//   for (const TextLine& line : l.lines) draw(line.text, box.min + line.offset, l.font_size);
#include "engine/ui/TextMeasure.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextLine {
    std::string text;       // without the break that ended it
    glm::vec2 offset{0.f};  // top-left of the line in the box: canvas units, y down from the top
    float width = 0.f;      // as measured
};

struct TextLayout {
    float font_size = 0.f;    // the size chosen
    float line_height = 0.f;  // one line's height at that size; lines are this far apart
    glm::vec2 size{0.f};      // the block: widest line, lines times line height
    // The block lies inside the box and no word had to be cut. False only when even the smallest
    // size allowed did not make it fit; the text is then drawn at that size as laid out.
    bool fits = true;
    std::vector<TextLine> lines;
};

struct TextLayoutStyle {
    float font_size = 36.f;      // the largest size tried, and the size when nothing shrinks
    float min_font_size = 36.f;  // the smallest size tried; at or above font_size nothing shrinks
    bool bold = false;
    bool wrap = true;  // words wrap at the box's width ('\n' breaks lines regardless)
    // A line is kept whole while shrinking it costs no more than this share of the size: "x2 WATCH
    // AD" a little smaller on its button reads better than broken in two, a banner's sentence
    // breaks rather than shrink to a whisper.
    float whole_line_share = 0.8f;
    glm::vec2 align{0.f};  // where the lines sit in the box: 0 left/top, 0.5 centre, 1 right/bottom
};

// The lines of `text` at one size. Words wrap when `maxWidth` > 0; a word wider than a whole line
// is cut between characters (`cut` tells). Offsets are left at zero.
struct LineBreak {
    std::vector<TextLine> lines;
    float line_height = 0.f;
    glm::vec2 size{0.f};
    bool cut = false;
};
LineBreak break_lines(const TextMeasure& measure, std::string_view text, float size, bool bold, float maxWidth);

// Lays `text` out in a box of `box` canvas units. Sizes are tried from font_size down to
// min_font_size, a whole size at a time, and the first that fits is kept; the smallest is kept when
// none does. Unbroken lines are tried first, down to whole_line_share of font_size; words wrap
// only when that is not enough. A box side of zero or less bounds nothing (a label hung from a
// point): such a box neither wraps nor shrinks along that side.
TextLayout layout_text(const TextMeasure& measure, std::string_view text, const TextLayoutStyle& style, glm::vec2 box);

}  // namespace engine::ui
