#pragma once
// A scroll view: its content node moves inside a viewport when dragged, keeps gliding after a flick
// (inertia), and stays within its bounds (clamped, or pulled back elastically). Moves in unscaled
// time, so it scrolls while the game is paused. The viewport's RectMask cuts drawing and touches
// to its rect.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <glm/glm.hpp>

namespace engine::ui {

// Clips drawing and pointer hits of everything under its object to its rect.
class RectMask : public Behaviour {};

class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the scroll view's own node
    bool horizontal = true;
    bool vertical = true;
    Movement movement_type = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to settle back inside the bounds
    bool inertia = true;
    float deceleration_rate = 0.135f;       // velocity kept after one second
    Callbacks<glm::vec2> on_value_changed;  // normalized position after a move

    glm::vec2 velocity() const { return mVelocity; }
    void set_velocity(glm::vec2 v) { mVelocity = v; }
    void stop_movement() { mVelocity = glm::vec2(0.f); }
    bool is_dragging() const { return mDragging; }

    // 0 at the left / bottom edge of the content, 1 at the right / top; 0 on an axis where the
    // content is not larger than the viewport.
    glm::vec2 normalized_position() const;
    void set_normalized_position(glm::vec2 n);
    float horizontal_normalized_position() const { return normalized_position().x; }
    float vertical_normalized_position() const { return normalized_position().y; }
    void set_horizontal_normalized_position(float x) { set_normalized_position({x, normalized_position().y}); }
    void set_vertical_normalized_position(float y) { set_normalized_position({normalized_position().x, y}); }

    // How far the content must move (in content-parent units) to sit within the viewport again.
    glm::vec2 bounds_offset(glm::vec2 contentDelta = glm::vec2(0.f)) const;

    bool handles_drag() const override { return true; }
    void on_pointer_down(const PointerData&) override { mVelocity = glm::vec2(0.f); }
    void on_begin_drag(const PointerData& p) override;
    void on_drag(const PointerData& p) override;
    void on_end_drag(const PointerData& p) override;

    // One step of gliding and settling (late_tick calls it with the unscaled frame time).
    void step(float dt);

protected:
    void late_tick() override { step(mRealDt()); }

private:
    float mRealDt() const;
    RectTransform* view() const;
    // Content and viewport rects in the space of the content's parent.
    UiRect content_bounds() const;
    UiRect view_bounds() const;
    glm::vec2 pointer_in_content_parent(glm::vec2 pixels) const;
    void set_content_position(glm::vec2 p);

    bool mDragging = false;
    glm::vec2 mPointerStart{0.f};
    glm::vec2 mContentStart{0.f};
    glm::vec2 mVelocity{0.f};
    glm::vec2 mPrevPosition{0.f};
    bool mHasPrev = false;
};

}  // namespace engine::ui
