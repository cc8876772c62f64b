/*
 * Scales the entity by the ratio of canvas height to needed height, checked again every frame and
 * written only when it changes.
 */
#include "game/menus/FitHeight.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// A need of 1740 on a 600 canvas gives about 0.345; the floor of 0.1 keeps the content from
// vanishing.
float FitHeight::ScaleFor(float canvasHeight) const {
    const float need = mDesignHeight + 2.f * mMargin;
    if (need <= 0.f || canvasHeight >= need) return 1.f;
    return std::max(0.1f, canvasHeight / need);
}

void FitHeight::Apply() {
    auto* rt = engine::ui::RectTransform::of(entity());
    engine::ui::Canvas* canvas = rt ? rt->root_canvas() : nullptr;
    if (!canvas) return;
    const float s = ScaleFor(canvas->canvas_size().y);
    if (transform().local_scale().x != s) transform().set_local_scale({s, s, 1.f});
}
