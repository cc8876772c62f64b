#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Room for rounding: a line measured exactly as wide as its box fits.
constexpr float kSlack = 0.01f;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

struct Breaker {
    const TextMeasure& measure;
    float size;
    bool bold;
    float maxWidth;
    LineBreak& out;

    float width(std::string_view s) const { return measure.measure(s, size, bold).x; }

    void push(std::string_view s, float w) { out.lines.push_back({std::string(s), {0.f, 0.f}, w}); }

    // The longest run of whole characters from the start of `word` that fits a line, one
    // character at least so that the text always moves on.
    std::size_t cut_point(std::string_view word) const {
        std::vector<std::size_t> ends;
        for (std::size_t i = 1; i <= word.size(); ++i)
            if (i == word.size() || !continuation(static_cast<unsigned char>(word[i]))) ends.push_back(i);
        // Widths grow with every character: the first prefix that no longer fits, by halving.
        std::size_t a = 0, b = ends.size();
        while (a < b) {
            const std::size_t mid = (a + b) / 2;
            if (width(word.substr(0, ends[mid])) <= maxWidth + kSlack)
                a = mid + 1;
            else
                b = mid;
        }
        return ends[a == 0 ? 0 : a - 1];
    }

    void paragraph(std::string_view para) {
        if (maxWidth <= 0.f) {
            push(para, width(para));
            return;
        }
        // Most labels fit on one line: one measure decides it.
        if (const float w = width(para); w <= maxWidth + kSlack) {
            push(para, w);
            return;
        }
        const std::size_t before = out.lines.size();
        std::size_t start = 0;                     // where the line being filled starts
        std::size_t end = std::string_view::npos;  // end of its last whole word (npos: none yet)
        float endWidth = 0.f;
        std::size_t pos = 0;
        while (pos < para.size()) {
            const std::size_t ws = para.find_first_not_of(' ', pos);
            if (ws == std::string_view::npos) break;  // spaces at the end of a line are not drawn
            std::size_t we = para.find(' ', ws);
            if (we == std::string_view::npos) we = para.size();
            const std::string_view candidate = para.substr(start, we - start);
            const float w = width(candidate);
            if (w <= maxWidth + kSlack) {
                end = we;
                endWidth = w;
                pos = we;
                continue;
            }
            if (end != std::string_view::npos) {
                // The word goes to the next line; the spaces before it go nowhere.
                push(para.substr(start, end - start), endWidth);
                start = ws;
                end = std::string_view::npos;
                pos = ws;
                continue;
            }
            // A word wider than a whole line: as much of it as fits, the rest on the next line.
            const std::size_t cut = cut_point(candidate);
            push(candidate.substr(0, cut), width(candidate.substr(0, cut)));
            out.cut = true;
            start += cut;
            pos = start;
        }
        if (end != std::string_view::npos)
            push(para.substr(start, end - start), endWidth);
        else if (out.lines.size() == before)
            push({}, 0.f);  // a paragraph of spaces is an empty line
    }
};

}  // namespace

LineBreak break_lines(const TextMeasure& measure, std::string_view text, float size, bool bold, float maxWidth) {
    LineBreak out;
    // Every line of a font at one size is as high as any other: the empty text's height is it.
    out.line_height = measure.measure({}, size, bold).y;
    Breaker b{measure, size, bold, maxWidth, out};
    std::size_t p = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', p);
        std::string_view para = text.substr(p, nl == std::string_view::npos ? std::string_view::npos : nl - p);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);  // texts typed on Windows
        b.paragraph(para);
        if (nl == std::string_view::npos) break;
        p = nl + 1;
    }
    for (const TextLine& l : out.lines) out.size.x = std::max(out.size.x, l.width);
    out.size.y = static_cast<float>(out.lines.size()) * out.line_height;
    return out;
}

TextLayout layout_text(const TextMeasure& measure, std::string_view text, const TextLayoutStyle& style, glm::vec2 box) {
    const float hi = std::max(style.font_size, 0.f);
    const float lo = std::clamp(style.min_font_size, 0.f, hi);
    const float maxWidth = style.wrap && box.x > 0.f ? box.x : 0.f;
    auto fits = [&](const LineBreak& b) {
        return !b.cut && (box.x <= 0.f || b.size.x <= box.x + kSlack) && (box.y <= 0.f || b.size.y <= box.y + kSlack);
    };

    // Whole sizes downwards from `from` to `to` (the layouts give whole sizes), the last one `to`
    // itself; true with `size` and `lines` set at the first that fits.
    float size = hi;
    LineBreak lines;
    auto search = [&](float from, float to, float width) {
        for (float s = from;; s = std::ceil(s) - 1.f) {
            size = std::max(s, to);
            lines = break_lines(measure, text, size, style.bold, width);
            if (fits(lines)) return true;
            if (size <= to) return false;
        }
    };
    bool ok = false;
    if (maxWidth > 0.f) {
        const float wholeTo = std::max(lo, std::min(hi, hi * style.whole_line_share));
        ok = search(hi, wholeTo, 0.f);
    }
    if (!ok) ok = search(hi, lo, maxWidth);
    TextLayout out;
    out.font_size = size;
    out.line_height = lines.line_height;
    out.size = lines.size;
    out.fits = ok;
    out.lines = std::move(lines.lines);
    // Alignment is per line across the box, and the block as a whole sits in it vertically.
    const glm::vec2 room = glm::max(box, glm::vec2(0.f));
    const float top = (room.y - out.size.y) * style.align.y;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& l = out.lines[i];
        l.offset = {(room.x - l.width) * style.align.x, top + static_cast<float>(i) * out.line_height};
    }
    return out;
}

}  // namespace engine::ui
