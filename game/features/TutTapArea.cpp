#include "game/features/TutTapArea.h"

void TutTapArea::on_pointer_click(const engine::ui::PointerData& d) {
    // A tap without its point could not say what it hit: the plain button's click is not used.
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_tap.invoke(d.position);
}
