#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RectTransform* Graphic::rect_transform() const { return RectTransform::of(entity()); }

void Image::set_fill_amount(float f) {
    if (std::isnan(f)) f = 0.f;
    mFill = std::clamp(f, 0.f, 1.f);
}

void Text::set_text(std::string s) {
    if (s == text) return;
    text = std::move(s);
    if (has_entity()) engine().ui_changed(entity());
}

void Text::set_font_size(float size) {
    if (size == font_size) return;
    font_size = size;
    if (has_entity()) engine().ui_changed(entity());
}

namespace {
glm::vec2 measure(const Text& t, float size) {
    auto& ui = t.engine().service<UiSystem>();
    return ui.measure_text(t.text, size, t.bold);
}
}  // namespace

float Text::resolved_font_size() const {
    if (!best_fit) return font_size;
    const RectTransform* rt = rect_transform();
    if (!rt) return font_size;
    glm::vec2 box = rt->local_rect().size;
    float hi = std::max(best_fit_min, best_fit_max);
    // Whole sizes downwards from the largest: text sizes are whole numbers in the layouts.
    for (float s = std::floor(hi); s > best_fit_min; s -= 1.f) {
        glm::vec2 m = measure(*this, s);
        if (m.x <= box.x && m.y <= box.y) return s;
    }
    return best_fit_min;
}

glm::vec2 Text::preferred_size() const { return measure(*this, font_size); }

}  // namespace engine::ui
