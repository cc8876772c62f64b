/*
 * Turns a hex colour string into floats, refusing the whole string on the first wrong character.
 */
#include "engine/render/Color.h"

namespace engine::render {

std::optional<Color> parse_hex_color(std::string_view t) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return std::nullopt;
    float c[4] = {0.f, 0.f, 0.f, 1.f};
    // i steps over digit pairs, which sit at i + 1 and i + 2: "#RRGGBB" gives i = 0, 2, 4 and
    // keeps alpha 1.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int v = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char ch = t[i + k];
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        c[i / 2] = static_cast<float>(v) / 255.f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

}  // namespace engine::render
