#pragma once
// Text runs rendered by SDL_ttf into textures, white so the UI tints them, kept while they are
// drawn and dropped a few seconds after they stop being used (damage numbers come and go).
#include <glm/glm.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

class TextCache {
public:
    // Throws std::runtime_error naming the font file when it cannot be opened.
    TextCache(std::filesystem::path regular, std::filesystem::path bold);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        unsigned texture = 0;
        int width = 0, height = 0;
        int last_used = 0;
    };
    // Nullptr for empty text.
    const Entry* get(const std::string& utf8, int pixels, bool bold);
    // Width of the widest line and height of all lines ('\n' splits), in pixels at `pixels`.
    glm::ivec2 measure(std::string_view utf8, int pixels, bool bold) const;
    void end_frame();

    // Every printable ASCII character at one size in a single texture, for short texts drawn in
    // numbers at once (damage numbers, level badges): one texture means one draw call for all of
    // them. Quads are scaled from `pixels`; characters are laid side by side without kerning.
    struct Atlas {
        unsigned texture = 0;
        int width = 0, height = 0;  // of the texture
        int pixels = 0;             // the size the glyphs were drawn at
        int line = 0;               // a glyph cell's height
        struct Glyph {
            int x = 0, y = 0, w = 0;
        };
        std::array<Glyph, 95> glyphs{};  // ' ' .. '~'
        const Glyph* find(char c) const { return c >= ' ' && c <= '~' ? &glyphs[static_cast<std::size_t>(c - ' ')] : nullptr; }
    };
    // Nullptr when the font cannot draw it.
    const Atlas* ascii_atlas(bool bold);

private:
    TTF_Font* font(int pixels, bool bold) const;
    std::filesystem::path mRegular, mBold;
    mutable std::map<std::pair<int, bool>, TTF_Font*> mFonts;
    std::map<std::tuple<std::string, int, bool>, Entry> mEntries;
    mutable std::string mScratch;  // a line as SDL_ttf wants it, ended by a zero
    int mFrame = 0;
    std::array<Atlas, 2> mAtlas{};  // regular, bold; made on first use
};

}  // namespace platform::sdl
