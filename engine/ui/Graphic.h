#pragma once
// What a widget tree draws: a graphic fills its node's rect. Images (sprite by resource path, plain,
// nine-sliced or filled), raw images (a texture or an offscreen view) and text. Graphics with
// raycast_target are what pointer input hits; the rest let touches through.
#include "engine/core/Behaviour.h"
#include "engine/ui/TextLayout.h"

#include <glm/glm.hpp>
#include <string>

namespace engine::ui {

class RectTransform;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.f};
    bool raycast_target = true;
    // 0: own colours; 1: fully desaturated (a locked card "tinted grey").
    float grey = 0.f;

    // The colour multiplier a button's tint transition writes (kept apart from `color`, which game
    // code sets).
    const glm::vec4& tint() const { return mTint; }
    void set_tint(const glm::vec4& t) { mTint = t; }

    RectTransform* rect_transform() const;

    void set_color(const glm::vec4& c) { color = c; }
    void set_alpha(float a) { color.a = a; }

private:
    glm::vec4 mTint{1.f};
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left = 0, Right = 1. Vertical: Bottom = 0, Top = 1.
// Radial360: Bottom = 0, Right = 1, Top = 2, Left = 3 (where the sweep starts).
namespace fill_origin {
constexpr int Left = 0, Right = 1, Bottom = 0, Top = 1;
constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace fill_origin

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string spritePath) : sprite(std::move(spritePath)) {}

    std::string sprite;  // picture resource path; empty draws plain colour
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Radial360;
    int fill_origin = fill_origin::RadialTop;
    bool fill_clockwise = true;
    bool preserve_aspect = false;
    // Sliced: the unstretched borders (left, bottom, right, top) in canvas units.
    glm::vec4 slice_border{0.f};

    float fill_amount() const { return mFill; }
    void set_fill_amount(float f);  // clamped to 0..1; a NaN reads as 0

private:
    float mFill = 1.f;
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    explicit RawImage(std::string texturePath) : texture(std::move(texturePath)) {}

    std::string texture;                    // picture resource path
    std::string render_texture;             // name of an offscreen 3D view; wins over `texture` when set
    glm::vec4 uv_rect{0.f, 0.f, 1.f, 1.f};  // x, y, w, h in texture fractions

    // What the renderer is asked to bind: "view:<name>" for a render texture, else the path.
    std::string texture_name() const { return render_texture.empty() ? texture : "view:" + render_texture; }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How a text meets its box, one rule for every text of the game so that none runs out of it:
// '\n' always starts a new line, and the size steps down a whole size at a time, to half the font
// size at most, until the text fits its rect. A line is kept whole while that costs it no more than
// a fifth of its size, so a button's label or a badge's number shrinks a little and stays on one
// line; past that, words wrap at the rect's width, so a popup's or a banner's sentence breaks into
// lines at its size and only shrinks when its lines overflow the box. Boxes that take their size
// from their text (layout groups, fitters) fit at once. Switch shrink_to_fit off for a text that
// must keep its size whatever it says, wrap off for one that must stay on one line; best fit also
// grows a text, within its own range. Lines are aligned one by one across the rect and the block
// sits at the top, middle or bottom of it. A rect of no width or height bounds nothing on that
// side: such a label hangs from a point and neither wraps nor shrinks there (labels over the
// world, drawn as billboards, always hang from their point).
class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    explicit Text(std::string s, float size = 36.f) : text(std::move(s)), font_size(size) { raycast_target = false; }

    std::string text;        // UTF-8
    float font_size = 36.f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    bool shrink_to_fit = true;
    float min_font_size = 0.f;  // the smallest size shrinking goes to; 0: half of font_size
    // Best fit: the largest size from best_fit_min to best_fit_max that fits the rect (in place of
    // font_size and the shrinking floor).
    bool best_fit = false;
    float best_fit_min = 10.f;
    float best_fit_max = 40.f;
    glm::vec4 outline{0.f};  // alpha 0: none

    // Through these a change is seen by the layout (a fitter sizing itself to the text); the fields
    // are for building a text before it is laid out.
    void set_text(std::string s);
    void set_font_size(float size);
    // The size the text is drawn at in its rect (shrinking and best fit resolved).
    float resolved_font_size() const { return layout().font_size; }
    // Width and height of the text at its font size, lines broken at '\n' only: what a layout
    // group or a fitter gives it.
    glm::vec2 preferred_size() const;

    // The lines as drawn in the node's rect. Laid out again only when the text, a size, a flag, the
    // rect's size or the measure changed: most texts are laid out once.
    const TextLayout& layout() const;
    // The same for a box of `box` canvas units (the draw walk knows the rect already; a world
    // label passes no box at all and hangs from its point).
    const TextLayout& layout_in(glm::vec2 box) const;

private:
    // What a layout was made from; a text is laid out again when any of it differs.
    struct Key {
        std::string text;
        float font_size = 0.f, min_font_size = 0.f, best_fit_min = 0.f, best_fit_max = 0.f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool bold = false, wrap = false, shrink_to_fit = false, best_fit = false;
        glm::vec2 box{0.f};
        unsigned measure = 0;
    };
    Key key_now(glm::vec2 box) const;
    // Compared field by field in place: copying the key every frame would cost more than the test.
    bool matches(const Key& k, glm::vec2 box) const;
    TextMeasure& measure() const;

    mutable TextMeasure* mMeasure = nullptr;  // found on the first layout
    mutable bool mLaidOut = false;
    mutable Key mKey;
    mutable TextLayout mLayout;
    struct Preferred {
        bool known = false;
        std::string text;
        float font_size = 0.f;
        bool bold = false;
        unsigned measure = 0;
        glm::vec2 size{0.f};
    };
    mutable Preferred mPreferred;
};

}  // namespace engine::ui
