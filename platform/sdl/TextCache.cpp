/*
 * Turns text into GL textures with SDL_ttf and keeps them for reuse. Fonts are opened on demand by
 * size and weight and stay open until the cache is destroyed; whole strings get a texture each,
 * which end_frame drops after a stretch without use, while the two ASCII atlases stay. Measuring
 * needs no GL, but get, ascii_atlas, end_frame and the destructor work on textures and need the GL
 * context current. end_frame belongs once after each drawn frame, since it advances the clock by
 * which age is counted.
 */
#include "platform/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <stdexcept>

namespace platform::sdl {

namespace {
constexpr int kKeepFrames = 180;  // about three seconds at 60 frames per second
}

TextCache::TextCache(std::filesystem::path regular, std::filesystem::path bold) : mRegular(std::move(regular)), mBold(std::move(bold)) {
    // SDL_ttf counts its users: every cache starts it and its destructor stops it, so a second
    // window's cache closing does not pull the fonts from under the first.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    for (const auto& p : {mRegular, mBold})
        if (!std::filesystem::exists(p)) throw std::runtime_error(p.string() + ": font file not found");
    // Opening one size now makes an unreadable regular font fail at the start; the bold file is
    // only checked for existence.
    if (!font(24, false)) throw std::runtime_error(mRegular.string() + ": font could not be opened: " + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [k, e] : mEntries) glDeleteTextures(1, &e.texture);
    for (auto& a : mAtlas)
        if (a.texture) glDeleteTextures(1, &a.texture);
    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
    for (auto& [k, f] : mFonts) TTF_CloseFont(f);
    TTF_Quit();
}

// The cache owns the font it returns. A failed opening is not stored, so the next call tries the
// file again.
TTF_Font* TextCache::font(int pixels, bool bold) const {
    pixels = std::clamp(pixels, 6, 256);
    auto key = std::make_pair(pixels, bold);
    if (auto it = mFonts.find(key); it != mFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? mBold : mRegular).string().c_str(), pixels);
    if (f) mFonts.emplace(key, f);
    return f;
}

glm::ivec2 TextCache::measure(std::string_view s, int pixels, bool bold) const {
    TTF_Font* f = font(pixels, bold);
    if (!f) return {0, pixels};
    // SDL_ttf would draw a '\n' as a missing glyph: lines are measured one by one, each the font's
    // height (the empty text is one line, which is how the layout learns a line's height).
    const int lineHeight = TTF_FontHeight(f);
    int widest = 0, lines = 0;
    std::size_t start = 0;
    for (;;) {
        // For "ab\n\nc" the loop sees three lines; the empty one adds height but no width. A
        // trailing '\n' adds one more empty line.
        const std::size_t nl = s.find('\n', start);
        const std::string_view line = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty()) {
            // A view need not end in a zero byte, which SDL_ttf requires, so the line is copied
            // into a reused buffer.
            mScratch.assign(line);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, mScratch.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        }
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return {widest, lines * lineHeight};
}

// The entry stays the cache's own: once end_frame drops it, its texture is deleted. Null means
// empty text or a failed step, and a failure is not remembered.
const TextCache::Entry* TextCache::get(const std::string& s, int pixels, bool bold) {
    if (s.empty()) return nullptr;
    // Clamped before the key is made, so sizes 256 and 300 share one entry.
    pixels = std::clamp(pixels, 6, 256);
    auto key = std::make_tuple(s, pixels, bold);
    if (auto it = mEntries.find(key); it != mEntries.end()) {
        it->second.last_used = mFrame;
        return &it->second;
    }
    TTF_Font* f = font(pixels, bold);
    if (!f) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(surf);
    if (!rgba) return nullptr;
    Entry e;
    e.width = rgba->w;
    e.height = rgba->h;
    e.last_used = mFrame;
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows; the row length tells GL the true step in pixels, pitch bytes divided
    // by 4. It is set back to 0 below because it would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &mEntries.emplace(key, e).first->second;
}

const TextCache::Atlas* TextCache::ascii_atlas(bool bold) {
    Atlas& a = mAtlas[bold ? 1 : 0];
    if (a.texture) return &a;
    constexpr int kPixels = 48;
    constexpr int kRowWidth = 1024;
    TTF_Font* f = font(kPixels, bold);
    if (!f) return nullptr;
    a.pixels = kPixels;
    a.line = TTF_FontHeight(f);
    // The 95 printable ASCII characters from space to '~', indexed by code minus 32: 'A' (65) is
    // glyph 33.
    std::array<SDL_Surface*, 95> glyphs{};
    int x = 0, y = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const char text[2] = {static_cast<char>(' ' + i), '\0'};
        SDL_Surface* g = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
        if (!g) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(g);
        if (!rgba) continue;
        // Each glyph takes 2 pixels more than its size, a clear pixel on every side, so linear
        // filtering does not pick up a neighbour. At x = 1000 a glyph 30 wide would end at 1032,
        // past 1024, and starts a new row.
        if (x + rgba->w + 2 > kRowWidth) {
            x = 0;
            y += a.line + 2;
        }
        a.glyphs[i] = {x + 1, y + 1, rgba->w};
        x += rgba->w + 2;
        glyphs[i] = rgba;
    }
    a.width = kRowWidth;
    // Here y is the top of the last row, so that row's height is added.
    a.height = y + a.line + 2;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, a.width, a.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (sheet) {
        SDL_FillRect(sheet, nullptr, 0);
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (!glyphs[i]) continue;
            // Copies colour and alpha as they are; blending onto the clear sheet would darken the
            // soft edges.
            SDL_SetSurfaceBlendMode(glyphs[i], SDL_BLENDMODE_NONE);
            SDL_Rect to{a.glyphs[i].x, a.glyphs[i].y, glyphs[i]->w, glyphs[i]->h};
            SDL_BlitSurface(glyphs[i], nullptr, sheet, &to);
        }
        glGenTextures(1, &a.texture);
        glBindTexture(GL_TEXTURE_2D, a.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, sheet->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.width, a.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(sheet);
    }
    for (SDL_Surface* g : glyphs)
        if (g) SDL_FreeSurface(g);
    // Without a sheet the texture stays 0, so the next call builds the atlas again.
    return a.texture ? &a : nullptr;
}

void TextCache::end_frame() {
    ++mFrame;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        // A text last used in frame 10 is kept at frame 190 and dropped at 191.
        if (mFrame - it->second.last_used > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
