#pragma once
// Text runs rendered by SDL_ttf into textures, white so the UI tints them, kept while they are
// drawn and dropped a few seconds after they stop being used (damage numbers come and go).
#include <glm/glm.hpp>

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

private:
    TTF_Font* font(int pixels, bool bold) const;
    std::filesystem::path mRegular, mBold;
    mutable std::map<std::pair<int, bool>, TTF_Font*> mFonts;
    std::map<std::tuple<std::string, int, bool>, Entry> mEntries;
    mutable std::string mScratch;  // a line as SDL_ttf wants it, ended by a zero
    int mFrame = 0;
};

}  // namespace platform::sdl
