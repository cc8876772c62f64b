#pragma once
// What the widget trees hand the renderer: one plain record per visible graphic, in draw order
// (later items on top), with everything needed to draw it and no widget classes.
//
// Coordinates of screen-canvas items come twice: `rect` in canvas units with the origin at the
// canvas's TOP-left and y down (the renderer's canvas space, 1080 units wide), and `screen` in
// pixels, also top-left. Both are the node's rect after scales, before rotation; `rotation` turns the
// drawn quad about `pivot` (canvas units, same space), counter-clockwise as seen on screen.
//
// World-canvas items carry `world_corners` (bottom-left, bottom-right, top-right, top-left, world
// units) for the 3D pass, and their `rect` is in the canvas root's own units (y down from its top).
//
// A clipped item (`has_clip`) is drawn only inside `clip` / `screen_clip` (scroll views); items
// wholly outside their clip, or with zero alpha, are left out.
//
// Fill parameters matter for images of type Filled: `fill` 0..1 of the rect is drawn, from
// `fill_origin` (see Graphic.h), clockwise or not for radial fills. Sliced images keep `slice_border`
// (left, bottom, right, top, canvas units at the node's own scale; see slice_scale) unstretched.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::ui {

struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;

    UiRect rect;    // canvas units, top-left origin, y down
    UiRect screen;  // pixels, top-left origin (screen canvases)
    glm::vec2 pivot{0.f};
    float rotation = 0.f;  // degrees

    bool has_clip = false;
    UiRect clip;         // canvas units, top-left origin
    UiRect screen_clip;  // pixels

    glm::vec4 color{1.f};  // colour x tint x canvas-group alpha x button grey level
    float grey = 0.f;      // 0 own colours .. 1 fully desaturated

    // Image and RawImage.
    std::string texture;               // picture path, "view:<name>" for a render texture, empty for plain colour
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // u0, v0, u1, v1
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    float fill = 1.f;
    int fill_origin = 0;
    bool fill_clockwise = true;
    bool preserve_aspect = false;
    glm::vec4 slice_border{0.f};
    // The node's scale: a frame drawn at a third of its size keeps its rims in proportion (the
    // borders are drawn this much smaller, still cut from the same picture pixels).
    glm::vec2 slice_scale{1.f};

    // Text. `lines` are what is drawn: each line's own box (top-left, measured width, one line
    // high, after scales), placed by the alignment; empty lines are left out. `text` is the whole.
    struct Line {
        std::string text;
        UiRect rect;
    };
    std::string text;
    std::vector<Line> lines;
    float font_size = 0.f;  // canvas units: shrinking and best fit resolved, times the node's scale
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    glm::vec4 outline{0.f};

    int sort_order = 0;  // of the canvas batch it belongs to
    bool world_space = false;
    std::array<glm::vec3, 4> world_corners{};
};

struct UiDrawList {
    float canvas_scale = 1.f;       // pixels per canvas unit
    glm::vec2 canvas_size{0.f};     // screen canvases, canvas units
    std::vector<UiDrawItem> items;  // screen items after world items; each group in draw order

    void clear() { items.clear(); }
};

struct CollectOptions {
    bool screen_space = true;
    bool world_space = true;
};

// Appends every visible graphic of every enabled canvas, world canvases first, each batch in sort
// order. Runs no layout: the engine's UI pass already did this frame's.
void collect_draw_items(Engine& engine, UiDrawList& out, const CollectOptions& opts = {});

}  // namespace engine::ui
