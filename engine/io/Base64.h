#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): the outer layer of every save file.
#include <optional>
#include <string>
#include <string_view>

namespace engine::base64 {

std::string encode(std::string_view bytes);

// nullopt for anything that is not canonical-length Base64: a character outside the alphabet, padding
// in the middle, a length that is not a multiple of four. Surrounding whitespace (a newline left by a
// text editor) is tolerated, since a save file touched by hand should still load.
std::optional<std::string> decode(std::string_view text);

}  // namespace engine::base64
