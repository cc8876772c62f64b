/*
 * Turns drags into movement of a content node and lets it glide and settle after release. A drag
 * stores where the pointer and the content started, and on_drag places the content from those two
 * points, corrected by bounds_offset. The per-frame step springs or glides the content while no
 * drag is on, samples the drag's speed for the later glide, and reports changes of position.
 * Bounds and pointer are compared in the space of the content's parent, and moves are written
 * through set_content_position, which holds back a disabled axis.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// A critically damped spring toward `target` (the usual game-engine smooth damp).
float smooth_damp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that passes the target stops on it with no velocity, so the content does not swing
    // beyond the edge it is returning to.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

// Resistance of an elastic scroll pulled past its end: the further, the harder.
float rubber_delta(float over, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Approaches viewSize as the pull grows: in a view of 100, a pull of 100 gives about 35 and a
    // pull of 1000 about 85.
    return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0.f ? -1.f : 1.f);
}

}  // namespace

float ScrollRect::mRealDt() const { return engine().clock().unscaled_delta_time(); }

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::of(entity());
}

UiRect ScrollRect::content_bounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    UiRect r = c->local_rect();
    glm::vec2 s = glm::vec2(c->transform().local_scale());
    glm::vec2 lp = glm::vec2(c->transform().local_position());
    UiRect out{lp + r.min * s, r.size * s};
    // Content smaller than the view counts as view-sized about its pivot, so it rests in place.
    UiRect v = view_bounds();
    for (int a = 0; a < 2; ++a) {
        // In a view of 100, content of 60 with pivot 0.5 has an excess of 40: its min drops by 20
        // and its size becomes 100.
        float excess = v.size[a] - out.size[a];
        if (excess > 0.f) {
            out.min[a] -= excess * c->pivot()[a];
            out.size[a] = v.size[a];
        }
    }
    return out;
}

UiRect ScrollRect::view_bounds() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {};
    const Transform* cp = c->transform().parent();
    glm::mat4 toParent = cp ? glm::inverse(canvas_matrix_of(*cp)) * v->canvas_matrix() : v->canvas_matrix();
    UiRect r = v->local_rect();
    glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Under rotation any corner can be the extreme one, so all four are mapped and the upright box
    // around them is used.
    for (auto& k : corners) {
        glm::vec2 p = glm::vec2(toParent * glm::vec4(k, 0.f, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

// The delta is a move not yet applied, so callers can test a position before writing it. With a
// view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the left and gives -20.
glm::vec2 ScrollRect::bounds_offset(glm::vec2 delta) const {
    glm::vec2 off(0.f);
    if (movement_type == Movement::Unrestricted || !content) return off;
    UiRect c = content_bounds();
    UiRect v = view_bounds();
    glm::vec2 lo = c.min + delta, hi = c.max() + delta;
    if (horizontal) {
        if (lo.x > v.min.x)
            off.x = v.min.x - lo.x;
        else if (hi.x < v.max().x)
            off.x = v.max().x - hi.x;
    }
    if (vertical) {
        if (hi.y < v.max().y)
            off.y = v.max().y - hi.y;
        else if (lo.y > v.min.y)
            off.y = v.min.y - lo.y;
    }
    return off;
}

glm::vec2 ScrollRect::normalized_position() const {
    glm::vec2 n(0.f);
    if (!content) return n;
    UiRect c = content_bounds();
    UiRect v = view_bounds();
    for (int a = 0; a < 2; ++a) {
        float hidden = c.size[a] - v.size[a];
        // With nothing hidden there is no range to divide by; the side on which the content's min
        // lies decides between 1 and 0.
        if (hidden <= 0.f)
            n[a] = v.min[a] > c.min[a] ? 1.f : 0.f;
        else
            n[a] = (v.min[a] - c.min[a]) / hidden;
    }
    return n;
}

void ScrollRect::set_normalized_position(glm::vec2 n) {
    RectTransform* c = content.get();
    if (!c) return;
    UiRect cb = content_bounds();
    UiRect v = view_bounds();
    glm::vec2 pos = c->anchored_position();
    for (int a = 0; a < 2; ++a) {
        float hidden = cb.size[a] - v.size[a];
        if (hidden <= 0.f) continue;
        // The inverse of normalized_position: with 200 hidden, a view min of 0 and n of 0.25, the
        // content's min belongs at -50. The difference from its present min is then added to the
        // anchored position.
        float wantMin = v.min[a] - std::clamp(n[a], 0.f, 1.f) * hidden;
        pos[a] += wantMin - cb.min[a];
    }
    set_content_position(pos);
    // Leftover glide would carry the content away from the position just set.
    mVelocity = glm::vec2(0.f);
}

glm::vec2 ScrollRect::pointer_in_content_parent(glm::vec2 px) const {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return glm::vec2(0.f);
    auto p = screen_to_local_point(*c->transform().parent(), px);
    return p ? *p : glm::vec2(0.f);
}

void ScrollRect::set_content_position(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 cur = c->anchored_position();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->set_anchored_position(p);
}

// Drag positions are worked out from these two starts, not added up event by event, so a pull past
// the end can be undone by the same way back.
void ScrollRect::on_begin_drag(const PointerData& p) {
    if (!content || !is_active_and_enabled()) return;
    mDragging = true;
    mPointerStart = pointer_in_content_parent(p.position);
    mContentStart = content->anchored_position();
}

void ScrollRect::on_drag(const PointerData& p) {
    RectTransform* c = content.get();
    if (!mDragging || !c) return;
    glm::vec2 pos = mContentStart + (pointer_in_content_parent(p.position) - mPointerStart);
    glm::vec2 off = bounds_offset(pos - c->anchored_position());
    // This puts the content exactly on its edge; the elastic case then lets part of the overshoot
    // back in. Pulled 100 too far in a view of 100, it ends about 35 past the edge.
    pos += off;
    if (movement_type == Movement::Elastic) {
        UiRect v = view_bounds();
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0.f) pos[a] -= rubber_delta(off[a], v.size[a]);
    }
    set_content_position(pos);
}

void ScrollRect::on_end_drag(const PointerData&) { mDragging = false; }

void ScrollRect::step(float dt) {
    RectTransform* c = content.get();
    if (!c || dt <= 0.f) return;
    glm::vec2 off = bounds_offset();
    if (!mDragging && (off != glm::vec2(0.f) || mVelocity != glm::vec2(0.f))) {
        glm::vec2 pos = c->anchored_position();
        for (int a = 0; a < 2; ++a) {
            if (movement_type == Movement::Elastic && off[a] != 0.f) {
                float v = mVelocity[a];
                pos[a] = smooth_damp(pos[a], pos[a] + off[a], v, elasticity, dt);
                mVelocity[a] = std::abs(v) < 1.f ? 0.f : v;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second. The cutoff below ends a decay that
                // would otherwise trail on.
                mVelocity[a] *= std::pow(deceleration_rate, dt);
                if (std::abs(mVelocity[a]) < 1.f) mVelocity[a] = 0.f;
                pos[a] += mVelocity[a] * dt;
            } else {
                mVelocity[a] = 0.f;
            }
        }
        // Corrects the new position before it is written, so a clamped view never shows the
        // glide's overshoot.
        if (movement_type == Movement::Clamped) pos += bounds_offset(pos - c->anchored_position());
        set_content_position(pos);
    }
    glm::vec2 now = c->anchored_position();
    if (mDragging && inertia && mHasPrev) {
        glm::vec2 v = (now - mPrevPosition) / dt;
        // Blending evens out jerky pointer input: a step of 0.02 s takes a fifth of the new speed,
        // one of 0.1 s or longer takes all of it. The result is what the content glides with after
        // release.
        mVelocity = glm::mix(mVelocity, v, std::min(1.f, dt * 10.f));
    }
    if (mHasPrev && now != mPrevPosition) on_value_changed.invoke(normalized_position());
    // `now` was read before the callbacks ran, so a move made by a listener is reported on the
    // next step.
    mPrevPosition = now;
    mHasPrev = true;
}

}  // namespace engine::ui
