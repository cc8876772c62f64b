#pragma once
// Tweens of widget properties, on top of the engine's tween::to. They belong to the widget (they die
// with it and tween::kill(widget) stops them) and follow the time scale unless made .unscaled().
//
//   engine::ui::tween_anchor_pos(page, {0.f, 0.f}, 0.3f).ease(engine::Ease::OutBack).on_complete(done);
#include "engine/core/Tween.h"

#include <glm/glm.hpp>

namespace engine::ui {

class RectTransform;
class Image;
class CanvasGroup;
class Graphic;

Tween& tween_anchor_pos(RectTransform& rt, glm::vec2 end, float duration);
Tween& tween_anchor_pos_x(RectTransform& rt, float end, float duration);
Tween& tween_anchor_pos_y(RectTransform& rt, float end, float duration);
Tween& tween_size_delta(RectTransform& rt, glm::vec2 end, float duration);
Tween& tween_fill(Image& img, float end, float duration);
Tween& tween_alpha(CanvasGroup& g, float end, float duration);
Tween& tween_color_alpha(Graphic& g, float end, float duration);

}  // namespace engine::ui
