#include "game/menus/MenuMng.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

MenuMng::Slide MenuMng::SlideFor(E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type) {
    Slide s;
    float side = 0.f;
    if (dir == E_ANIM_VERTICAL_LTR) side = -SLIDE_DISTANCE;  // comes from, and leaves to, the left
    if (dir == E_ANIM_VERTICAL_RTL) side = SLIDE_DISTANCE;
    if (side == 0.f) return s;
    if (type == E_JUMP_IN) {
        s.start = {side, 0.f};
        s.ease = engine::Ease::OutBack;
    } else if (type == E_JUMP_OUT) {
        s.end = {side, 0.f};
        s.ease = engine::Ease::InBack;
    } else {
        s.implemented = false;
    }
    return s;
}

engine::Tween* MenuMng::PlayMenuTrasition(engine::Entity* menuElement, E_MENU_TRANSITION_DIR dir,
                                          E_MENU_TRANSITION_TYPE type, TransitionDoneCallback finisCallback) {
    if (!menuElement) return nullptr;
    auto* rt = engine::ui::RectTransform::of(*menuElement);
    if (!rt) {
        engine::log::warn("Menu transition on \"", menuElement->name(), "\", which is not a UI node");
        return nullptr;
    }
    const Slide s = SlideFor(dir, type);
    if (!s.implemented) engine::log::warn("WARNING!!!!  Anim type is not implemeted");

    engine::tween::kill(*rt);  // the slide in progress, without its callback
    rt->set_anchored_position(s.start);
    engine::ui::RectTransform* node = rt;
    const glm::vec2 end = s.end;
    // Real time: settings and other panels open over a paused battle, where scaled time stands still.
    return &engine::ui::tween_anchor_pos(*rt, end, ANIM_DURATION)
                .ease(s.ease)
                .unscaled()
                .on_complete([node, end, cb = std::move(finisCallback)] {
                    node->set_anchored_position(end);
                    if (cb) cb();
                });
}
