#pragma once
// Colours are linear-ish RGBA floats in 0..1; art files write them as "#RRGGBB" or "#RRGGBBAA".
#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine::render {

using Color = glm::vec4;

// Parses "#RRGGBB" / "#RRGGBBAA"; nothing for anything else.
std::optional<Color> parse_hex_color(std::string_view text);

inline Color rgb(unsigned hex, float alpha = 1.f) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, alpha};
}

}  // namespace engine::render
