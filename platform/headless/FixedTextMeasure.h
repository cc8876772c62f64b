#pragma once
// Text size without a font: a fixed advance per character (about half an em, a little more in
// bold) and lines 1.2 em apart. Headless layouts use it, so a text's box is the same on every
// machine whatever fonts it has; the desktop measures with its real fonts instead.
#include <glm/glm.hpp>
#include <string_view>

namespace engine::headless {

// Width of the widest line and height of all lines ('\n' splits), in the units of `size`.
glm::vec2 fixed_text_size(std::string_view utf8, float size, bool bold);

}  // namespace engine::headless
