#pragma once
// What a locked slot (a stage, a portal, a reward step) does when tapped: it shakes a little and a
// short hint over the screen says what opens it, instead of the tap doing nothing. Put on the
// slot's lock overlay, which lies over the slot and is shown only while it is locked, so the tap
// reaches it before the slot's own (not clickable) button.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {
class Text;
}

class LockedSlot : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    static constexpr std::string_view HINT_NAME = "LockedHint";
    static constexpr float SHAKE_TIME = 0.4f;
    static constexpr float SHAKE_DISTANCE = 14.f;  // canvas units, either side
    static constexpr float HINT_TIME = 1.8f;       // shown, then faded out over HINT_FADE
    static constexpr float HINT_FADE = 0.3f;

    // Read at the tap, so it says what is true then (the next stage moves on as stages are won).
    std::function<std::string()> mCondition;
    // What shakes; empty: the overlay's parent, the slot itself.
    engine::Ref<engine::Entity> mShakeTarget;

    void Refuse();
    // The same answer for any node of a screen canvas: it shakes and the hint shows next to it.
    static void Refuse(engine::Entity& slot, const std::string& condition);
    // The hint of the canvas `anyNode` is on, when one has been shown (it hides itself later).
    static engine::ui::Text* Hint(const engine::Entity& anyNode);
    static bool HintShown(const engine::Entity& anyNode);

    bool handles_press() const override { return true; }
    void on_pointer_click(const engine::ui::PointerData&) override { Refuse(); }
};
