#include "game/battle/units/CharTextVFXCtr.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/units/BattleUnit.h"

#include <optional>

void CharTextVFXCtr::on_start() {
    const glm::ivec2 screen = engine().screen_size();
    scaleWidth = static_cast<float>(screen.x) / 1920.f;
    // Canvas units per screen pixel: the screen canvases scale with the phone's width.
    scaleHeight = 1.f / engine::ui::Canvas::scale_factor_for(screen);
    if (!mTextCanvas)
        if (engine::Entity* main = engine().find("MainCanvas"))
            if (engine::Transform* t = main->transform().find("TextVFXCanvas")) mTextCanvas = &t->entity();
}

void CharTextVFXCtr::OnShowText(const std::string& txt, int textSize, glm::vec3 worldPos) {
    if (!mTextCanvas) on_start();
    if (!mTextCanvas) return;
    // Placed through the canvas's own scale, so the number stands over the hit object on any
    // screen shape (a height-based factor drifts sideways on phones that are not 16:9).
    const auto* canvas = mTextCanvas->get_component_in_parent<engine::ui::Canvas>();
    if (!canvas) return;
    const std::optional<glm::vec2> p = canvas->root()->world_to_canvas(worldPos);
    if (!p) return;  // behind the camera: nothing to stand over
    const int k = engine::Random::range(-30, 30);
    const glm::vec2 at = *p + glm::vec2(static_cast<float>(k), 100.f);

    engine::Entity* obj = nullptr;
    if (!mTextPref.empty() && engine().has_template(mTextPref))
        obj = engine().instantiate(mTextPref, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mTextCanvas->transform());
    engine().build([&] {
        if (!obj) obj = engine().create("FloatingText", &mTextCanvas->transform());
        if (!obj->get_component<engine::ui::RectTransform>()) obj->add_component<engine::ui::RectTransform>();
        if (!obj->get_component_in_children<engine::ui::Text>(true)) obj->add_component<engine::ui::Text>();
    });
    // From the root canvas's frame into the text canvas's own space, whatever its anchors.
    const glm::mat4 toLocal = glm::inverse(engine::ui::canvas_matrix_of(mTextCanvas->transform()));
    const glm::vec3 local = glm::vec3(toLocal * glm::vec4(at, 0.f, 1.f));
    obj->transform().set_local_position({local.x, local.y, 0.f});
    auto* text = obj->get_component_in_children<engine::ui::Text>(true);
    text->set_text(txt);
    text->font_size = static_cast<float>(textSize);
    if (const BattleUnit* u = UnitOf(entity()); u && u->IsTroop() && u->Side() == CELL) text->color = glm::vec4(1.f);
    if (txt.find('+') != std::string::npos) text->color = glm::vec4(0.f, 1.f, 0.f, 1.f);
    const float endY = obj->transform().local_position().y + 100.f;
    engine::Entity* raw = obj;
    engine::tween::move_local_y(obj->transform(), endY, 1.5f).on_complete([raw] { raw->destroy(); });
    mLast = obj;
}
