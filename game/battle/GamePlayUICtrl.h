#pragma once
// Slides the battle screen's four interface panels in when the fight starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <glm/glm.hpp>

namespace engine::ui {
class RectTransform;
}

class GamePlayUICtrl : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> mTopUI, mBottomUI, mLeftUI, mRightUI;  // scene

    void OnBattleStart();

    struct Slide {
        glm::vec2 start, end;
    };
    static constexpr Slide TOP{{0.f, 75.f}, {0.f, -75.f}};  // the top bar is 150 tall
    static constexpr Slide BOTTOM{{0.f, -160.f}, {0.f, 0.f}};
    static constexpr Slide LEFT{{-144.f, 79.f}, {0.f, 79.f}};
    static constexpr Slide RIGHT{{150.f, 8.f}, {0.f, 8.f}};
    static constexpr float SLIDE_TIME = 0.5f;
};
