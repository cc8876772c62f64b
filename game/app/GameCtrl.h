#pragma once
// The loading scene's controller: it shows the loading screen for at least two seconds while the
// main scene loads, then lets it take over.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

class GameCtrl : public engine::Behaviour {
public:
    static constexpr float MIN_LOADING_TIME = 2.0f;

    engine::Ref<engine::ui::Slider> mLoadingSlider;
    engine::Ref<engine::ui::Text> mLoadingText;
    std::string mNextSceneName;  // "MainGame" when empty at start

protected:
    void on_start() override;
};
