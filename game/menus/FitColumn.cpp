/*
 * Centres the entity in its parent at the design size and scales it by the tighter of the two
 * axes, again on every tick so that a resized window is followed.
 */
#include "game/menus/FitColumn.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

// A 1080 by 1920 design in a 1080 by 600 parent gives 600 / 1920 = 0.3125; a size of zero or less
// on either side gives 1.
float FitColumn::ScaleFor(glm::vec2 design, glm::vec2 parent) {
    if (design.x <= 0.f || design.y <= 0.f || parent.x <= 0.f || parent.y <= 0.f) return 1.f;
    return std::min({1.f, parent.x / design.x, parent.y / design.y});
}

void FitColumn::Fit() {
    auto* rt = engine::ui::RectTransform::of(entity());
    engine::Entity* parent = entity().parent();
    auto* prt = parent ? engine::ui::RectTransform::of(*parent) : nullptr;
    if (!rt || !prt) return;
    rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    rt->set_size_delta(design_size);
    rt->set_anchored_position({0.f, 0.f});
    const float s = ScaleFor(design_size, prt->size());
    if (entity().transform().local_scale() != glm::vec3(s, s, 1.f)) entity().transform().set_local_scale({s, s, 1.f});
}
