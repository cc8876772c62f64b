/*
 * Shows a short text above a point of the battlefield, lets it rise and then removes it.
 * OnShowText finds the canvas through on_start if that has not happened yet, builds the text
 * object from a template or from scratch, and converts the world point to canvas coordinates.
 */
#include "game/battle/CharTextVFXCtr.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/units/CharactorBehavior.h"

void CharTextVFXCtr::on_start() {
    const glm::ivec2 screen = engine().screen_size();
    scaleWidth = static_cast<float>(screen.x) / 1920.f;
    // Converts screen pixels to a canvas 1080 units high: on a screen 2160 pixels high the factor
    // is 0.5.
    scaleHeight = screen.y > 0 ? 1080.f / static_cast<float>(screen.y) : 1.f;
    if (!mTextCanvas)
        if (engine::Entity* main = engine().find("MainCanvas"))
            if (engine::Transform* t = main->transform().find("TextVFXCanvas")) mTextCanvas = &t->entity();
}

void CharTextVFXCtr::OnShowText(const std::string& txt, int textSize, glm::vec3 worldPos) {
    if (!mTextCanvas) on_start();
    if (!mTextCanvas) return;
    engine::Entity* obj = nullptr;
    if (!mTextPref.empty() && engine().has_template(mTextPref))
        obj = engine().instantiate(mTextPref, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mTextCanvas->transform());
    engine().build([&] {
        if (!obj) obj = engine().create("FloatingText", &mTextCanvas->transform());
        if (!obj->get_component<engine::ui::RectTransform>()) obj->add_component<engine::ui::RectTransform>();
        // A template may keep its Text on a child, so children are searched before one is added.
        if (!obj->get_component_in_children<engine::ui::Text>(true)) obj->add_component<engine::ui::Text>();
    });
    glm::vec2 p{0.f};
    if (engine::Camera* cam = engine::Camera::main()) {
        const glm::vec3 s = cam->world_to_screen(worldPos);
        p = {s.x, static_cast<float>(engine().screen_size().y) - s.y};  // the canvas counts y upward
    }
    const int k = engine::Random::range(-30, 30);
    auto* rt = obj->get_component<engine::ui::RectTransform>();
    // The random shift spreads texts shown at the same spot. With factor 0.5, a point at height
    // 1000 lands at (1000 + 100) * 0.5 = 550.
    rt->set_anchored_position({(p.x + static_cast<float>(k)) * scaleHeight, (p.y + 100.f) * scaleHeight});
    auto* text = obj->get_component_in_children<engine::ui::Text>(true);
    text->set_text(txt);
    text->font_size = static_cast<float>(textSize);
    if (auto* c = entity().get_component<CharactorBehavior>())
        if (c->mType == CELL) text->color = glm::vec4(1.f);
    // Tested after the side's colour, so a text with a plus sign is green for either side.
    if (txt.find('+') != std::string::npos) text->color = glm::vec4(0.f, 1.f, 0.f, 1.f);
    const float endY = obj->transform().local_position().y + 100.f;
    engine::Entity* raw = obj;
    // The text object is destroyed when its rise of 100 units ends, after 1.5 seconds.
    engine::tween::move_local_y(obj->transform(), endY, 1.5f).on_complete([raw] { raw->destroy(); });
    mLast = obj;
}
