#pragma once
// Internal: the walk over a canvas batch in draw order that drawing and hit tests share, so what is
// hit is exactly what is drawn on top.
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine::ui::detail {

struct WalkState {
    Canvas* root = nullptr;   // root canvas of the tree
    Canvas* batch = nullptr;  // the canvas batch being walked
    glm::mat4 matrix{1.f};    // node space -> root canvas space
    float alpha = 1.f;        // canvas groups
    float bright = 1.f;       // buttons' grey levels
    bool blocks = true;       // canvas groups' blocks_raycasts
    bool has_clip = false;
    UiRect clip;  // root canvas space (y up)
    // The node's own rect, what RectTransform::local_rect() answers for its rect transform (empty
    // for a plain object). Carried down the walk: asking each hit graphic for it climbed every
    // ancestor, and the battle HUD is hit-tested every frame.
    UiRect rect;
    bool canvas_above = false;  // an ancestor of the node carries a canvas
};

// Calls visit(graphic, state) for every enabled graphic of the batch in draw order.
void walk_batch(Canvas& batch, const std::function<void(Graphic&, const WalkState&)>& visit);

// Axis-aligned box of a local rect under a matrix (2D part).
UiRect transform_rect(const glm::mat4& m, const UiRect& r);

}  // namespace engine::ui::detail
