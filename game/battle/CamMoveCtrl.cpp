/*
 * Pans the camera along x while a press that began off the HUD is held. Each tick applies the drag
 * first and handles press and release afterwards, so a new press only records its start, and the
 * last movement still counts on release.
 */
#include "game/battle/CamMoveCtrl.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

void CamMoveCtrl::on_start() {
    if (!cam) cam = entity().get_component<engine::Camera>();
}

void CamMoveCtrl::Zoom(float deltaMagnitudeDiff, float speed) {
    if (!cam) return;
    // A positive difference enlarges the view: size 3 with difference 10 and speed 0.03 gives 3.3,
    // and 3.54 is the default limit.
    cam->orthographic_size = std::clamp(cam->orthographic_size + deltaMagnitudeDiff * speed, ZoomMinBound, ZoomMaxBound);
}

void CamMoveCtrl::tick() {
    if (!mIsAllowMove) return;
    const engine::Input& in = engine().input();

    if (mActiveControl && !mActiveZoomCtrl) {
        const glm::vec2 cur = in.pointer_position();
        // mTouchPos moves only when the camera does, so slow drags add up: two steps of 3 pixels
        // pan by 6 at the second.
        if (glm::distance(cur, mTouchPos) >= DEAD_ZONE_PIXELS) {
            const float scale = engine::ui::Canvas::scale_factor_for(engine().screen_size());
            const float perPixel = mSpeedPerCanvasUnit && scale > 0.f ? mMoveSpeed / scale : mMoveSpeed;
            glm::vec3 p = transform().position();
            // The camera moves against the finger: a drag of 100 pixels to the left at 0.01 adds 1
            // to x.
            p.x = std::clamp(p.x + (mTouchPos.x - cur.x) * perPixel, mMinX, mMaxX);
            transform().set_position(p);
            mTouchPos = cur;
        }
    }

    if (in.pointer_down()) {
        // A press on a button or panel belongs to the HUD, not to the camera.
        const auto* ui = engine().find_service<engine::ui::UiSystem>();
        if (!ui || !ui->press_began_over_ui()) {
            mActiveControl = true;
            mTouchPos = in.pointer_down_position();
        }
    }
    if (in.pointer_up()) {
        mActiveControl = false;
        mTouchPos = glm::vec2(0.f);
    }
}
