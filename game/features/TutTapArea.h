#pragma once
// The tutorial overlay's tap area. The overlay covers the screen so that nothing under it is
// pressed by mistake; it hands the tutorial the point of each tap, and the tutorial decides
// whether it landed on the highlighted element.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <glm/glm.hpp>

class TutTapArea : public engine::ui::Button {
public:
    engine::Event<glm::vec2> on_tap;  // screen pixels, origin top-left

    void on_pointer_click(const engine::ui::PointerData& d) override;
};
