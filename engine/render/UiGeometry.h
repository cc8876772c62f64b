#pragma once
// Triangles for the UI's quads, nine-slice panels and fills, in canvas units. Kept out of the
// backend so the shapes (a radial fill at 30 %, a panel's corners) are testable without a window.
#include "engine/render/RenderList.h"

#include <vector>

namespace engine::render {

struct UiVertex {
    glm::vec2 position{0.f};  // canvas units, top-left origin
    glm::vec2 uv{0.f};
    Color color{1.f};
    float grey = 0.f;
};

// Appends a triangle list for a Quad, NineSlice or Fill item; nothing for the other kinds.
void append_ui_geometry(const UiItem& item, std::vector<UiVertex>& out);

// Intersection of two rects (empty rect when they do not overlap).
Rect intersect(const Rect& a, const Rect& b);

}  // namespace engine::render
