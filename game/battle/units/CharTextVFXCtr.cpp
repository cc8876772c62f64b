#include "game/battle/units/CharTextVFXCtr.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"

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
    // White for a blow, green for a heal.
    const glm::vec4 color = txt.find('+') != std::string::npos ? glm::vec4(0.f, 1.f, 0.f, 1.f) : glm::vec4(1.f);
    mLast = FloatingTexts::Of(engine()).Show(txt, static_cast<float>(textSize), color, at);
}

const FloatingTexts::Text* CharTextVFXCtr::LastText() const {
    const FloatingTexts* pool = engine().find_service<FloatingTexts>();
    return pool ? pool->Find(mLast) : nullptr;
}

glm::vec2 CharTextVFXCtr::LastTextPosition() const {
    const FloatingTexts::Text* t = LastText();
    return t ? engine().find_service<FloatingTexts>()->PositionOf(*t) : glm::vec2(0.f);
}
