#pragma once
// What a widget tree draws: a graphic fills its node's rect. Images (sprite by resource path, plain,
// nine-sliced or filled), raw images (a texture or an offscreen view) and text. Graphics with
// raycast_target are what pointer input hits; the rest let touches through.
#include "engine/core/Behaviour.h"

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

class Text : public Graphic {
public:
    Text() { raycast_target = false; }
    explicit Text(std::string s, float size = 36.f) : text(std::move(s)), font_size(size) { raycast_target = false; }

    std::string text;        // UTF-8
    float font_size = 36.f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // Best fit: the largest size from min to max (not above font_size's role) that fits the rect.
    bool best_fit = false;
    float best_fit_min = 10.f;
    float best_fit_max = 40.f;
    glm::vec4 outline{0.f};  // alpha 0: none

    // Through these a change is seen by the layout (a fitter sizing itself to the text); the fields
    // are for building a text before it is laid out.
    void set_text(std::string s);
    void set_font_size(float size);
    // The size the text is drawn at (best fit resolved with the UI's text measure).
    float resolved_font_size() const;
    // Width and height of the text at its font size, from the UI's text measure.
    glm::vec2 preferred_size() const;
};

}  // namespace engine::ui
