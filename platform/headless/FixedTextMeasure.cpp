#include "platform/headless/FixedTextMeasure.h"

#include <algorithm>
#include <cstddef>

namespace engine::headless {

namespace {
// Code points, not bytes: a line of accented names is as wide as one of plain letters.
std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

glm::vec2 fixed_text_size(std::string_view text, float size, bool bold) {
    float widest = 0.f;
    int lines = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        widest = std::max(widest, static_cast<float>(utf8_length(line)) * size * (bold ? 0.58f : 0.55f));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
        ++lines;
    }
    return {widest, static_cast<float>(lines) * size * 1.2f};
}

}  // namespace engine::headless
