/*
 * Each function hands tween::to the widget that owns the tween, a getter and a setter for one
 * property, the end value and the duration. The tween is returned by reference so the caller can
 * chain further settings onto it.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Tween& tween_anchor_pos(RectTransform& rt, glm::vec2 end, float duration) {
    // The lambdas keep a bare pointer after this call returns, which holds only because the tween
    // is owned by the same widget.
    RectTransform* p = &rt;
    return tween::to(
        rt, [p] { return p->anchored_position(); }, [p](glm::vec2 v) { p->set_anchored_position(v); }, end, duration);
}

Tween& tween_anchor_pos_x(RectTransform& rt, float end, float duration) {
    RectTransform* p = &rt;
    // Reads and sets x alone instead of writing back a whole position, so a tween of y can run on
    // the same node.
    return tween::to(
        rt, [p] { return p->anchored_position().x; }, [p](float v) { p->set_anchored_x(v); }, end, duration);
}

Tween& tween_anchor_pos_y(RectTransform& rt, float end, float duration) {
    RectTransform* p = &rt;
    return tween::to(
        rt, [p] { return p->anchored_position().y; }, [p](float v) { p->set_anchored_y(v); }, end, duration);
}

Tween& tween_size_delta(RectTransform& rt, glm::vec2 end, float duration) {
    RectTransform* p = &rt;
    return tween::to(
        rt, [p] { return p->size_delta(); }, [p](glm::vec2 v) { p->set_size_delta(v); }, end, duration);
}

Tween& tween_fill(Image& img, float end, float duration) {
    Image* p = &img;
    return tween::to(
        img, [p] { return p->fill_amount(); }, [p](float v) { p->set_fill_amount(v); }, end, duration);
}

Tween& tween_alpha(CanvasGroup& g, float end, float duration) {
    CanvasGroup* p = &g;
    // A plain field is enough here: the canvas walk reads alpha afresh at each node it visits.
    return tween::to(
        g, [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, end, duration);
}

Tween& tween_color_alpha(Graphic& g, float end, float duration) {
    Graphic* p = &g;
    // Red, green and blue are left alone, so other code may recolour the graphic during a fade.
    return tween::to(
        g, [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, end, duration);
}

}  // namespace engine::ui
