#pragma once
// The menu manager of the main scene. This file carries the one slide animation every page, panel
// and popup uses (and the battle result screen); page switching comes with the main map.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Tween.h"
#include "game/menus/eMenuDef.h"

class MenuMng : public engine::Behaviour {
public:
    using TransitionDoneCallback = std::function<void()>;

    static constexpr float ANIM_DURATION = 0.3f;
    static constexpr float SLIDE_DISTANCE = 1080.f;  // one canvas width

    // Slides `menuElement` (a node of a canvas) between its off-screen and home positions. The
    // element is placed at the start point at once; when the slide ends it sits exactly on the end
    // point and `finisCallback` (may be empty) runs. Hiding an element that slid out is the
    // callback's job. A new slide of the same element replaces the one in progress: its callback
    // is dropped, so a panel reopened while it was closing is not hidden by the old close.
    // Returns the tween (nullptr when the element is not a UI node and nothing moved).
    static engine::Tween* PlayMenuTrasition(engine::Entity* menuElement, E_MENU_TRANSITION_DIR dir,
                                            E_MENU_TRANSITION_TYPE type, TransitionDoneCallback finisCallback);

    struct Slide {
        glm::vec2 start{0.f};
        glm::vec2 end{0.f};
        engine::Ease ease = engine::Ease::Flash;
        bool implemented = true;  // false: a sliding direction with an unknown type
    };
    static Slide SlideFor(E_MENU_TRANSITION_DIR dir, E_MENU_TRANSITION_TYPE type);
};
