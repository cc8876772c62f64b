/*
 * Moves four interface panels from their start to their end positions when the battle begins, all
 * at once and with the same easing.
 */
#include "game/battle/GamePlayUICtrl.h"

#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

void GamePlayUICtrl::OnBattleStart() {
    auto slide = [](const engine::Ref<engine::ui::RectTransform>& rt, const Slide& s) {
        // A panel that was not assigned is skipped and the others still slide.
        if (!rt) return;
        // Placed at the start first, so the tween runs the full distance wherever the panel stood;
        // the top bar goes from y = 75 to -75.
        rt->set_anchored_position(s.start);
        engine::ui::tween_anchor_pos(*rt, s.end, SLIDE_TIME).ease(engine::Ease::OutBack);
    };
    slide(mTopUI, TOP);
    slide(mBottomUI, BOTTOM);
    slide(mLeftUI, LEFT);
    slide(mRightUI, RIGHT);
}
