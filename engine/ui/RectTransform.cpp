/*
 * Turns anchors, pivot and size delta into rects and matrices, and keeps the pivot position in the
 * entity's transform. A rect is found by climbing the parents until a root canvas or the top of
 * the tree supplies a starting rect. The overloads that take a parent rect or frame skip that
 * climb, and rely on the caller to pass the current one. Position writes also record the anchor
 * reference they used, which keep_anchored_position later compares with the new one to see how far
 * the node must move.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::ui {

// Rects that do not meet give a zero size, not a negative one: 0 to 10 against 20 to 30 gives min
// 20, size 0.
UiRect UiRect::intersect(const UiRect& a, const UiRect& b) {
    glm::vec2 lo = glm::max(a.min, b.min);
    glm::vec2 hi = glm::min(a.max(), b.max());
    UiRect r;
    r.min = lo;
    r.size = glm::max(hi - lo, glm::vec2(0.f));
    return r;
}

// Applied to a point from right to left: scale, then rotation, then translation.
glm::mat4 local_matrix(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
           glm::scale(glm::mat4(1.f), t.local_scale());
}

namespace {

// The root canvas of a transform's tree, when the transform itself carries it.
const Canvas* own_root_canvas(const Transform& t) {
    // A nested canvas yields null here, so its node is laid out by its anchors like any other.
    const Canvas* c = t.entity().get_component<Canvas>();
    return (c && c->is_root()) ? c : nullptr;
}

// A screen canvas is the whole canvas about its centre; a world canvas keeps its node's own size.
UiRect root_canvas_rect(const Canvas& c, const RectTransform* rt) {
    // Only the size delta counts here; the anchors of a world canvas's node have no effect on its
    // rect.
    if (c.render_mode == RenderMode::WorldSpace) {
        if (!rt) return {};
        return {-rt->size_delta() * rt->pivot(), rt->size_delta()};
    }
    glm::vec2 size = c.canvas_size();
    return {-size * 0.5f, size};
}

// The canvas space has its origin at the bottom-left corner; the root's pivot is its centre.
glm::mat4 root_canvas_matrix(const Canvas& c) {
    if (c.render_mode == RenderMode::WorldSpace) return glm::mat4(1.f);
    // Moves the centred rect so its lower-left corner is the origin: for a width of 1080, x = -540
    // maps to 0.
    return glm::translate(glm::mat4(1.f), glm::vec3(c.canvas_size() * 0.5f, 0.f));
}

UiRect rect_of_transform(const Transform& t) {
    // The canvas test comes first because a root canvas's rect does not come from its node's
    // anchors.
    if (const Canvas* c = own_root_canvas(t)) return root_canvas_rect(*c, RectTransform::of(t.entity()));
    if (const RectTransform* rt = RectTransform::of(t.entity())) return rt->local_rect();
    return {};  // a plain object is a point at its pivot
}

}  // namespace

// Recursion stops at the root canvas, whose own local transform is left out, or at a transform
// without a parent. The parent's matrix stands on the left, so a point passes through the child's
// transform first.
glm::mat4 canvas_matrix_of(const Transform& t) {
    if (const Canvas* c = own_root_canvas(t)) return root_canvas_matrix(*c);
    if (!t.parent()) return local_matrix(t);
    return canvas_matrix_of(*t.parent()) * local_matrix(t);
}

NodeFrame node_frame(const Transform& t) { return {canvas_matrix_of(t), rect_of_transform(t)}; }

// The frame passed in must belong to the child's direct parent. It is ignored when the child has
// no parent or carries a root canvas, since both start a space of their own.
NodeFrame node_frame(const Transform& child, const NodeFrame& parent) {
    if (!child.parent()) return node_frame(child);
    const RectTransform* rt = RectTransform::of(child.entity());
    if (const Canvas* c = own_root_canvas(child)) return {root_canvas_matrix(*c), root_canvas_rect(*c, rt)};
    return {parent.matrix * local_matrix(child), rt ? rt->rect_in(parent.rect) : UiRect{}};
}

RectTransform* RectTransform::of(const Entity& e) { return e.get_component<RectTransform>(); }

void RectTransform::on_create() { transform().set_ui_node(); }

// Reached from the size, anchor and pivot setters when a value differs. set_anchored_position does
// not come here; it only writes the transform.
void RectTransform::changed() {
    // The node may be written to before its object is whole (a template being built): the tree
    // is laid out anyway once the node joins it.
    transform().set_ui_node();
    engine().ui_changed(entity());
}

void RectTransform::set_size_delta(glm::vec2 s) {
    if (Transform::same_bits(s, mSizeDelta)) return;
    mSizeDelta = s;
    changed();
}

Canvas* RectTransform::canvas() const { return entity().get_component_in_parent<Canvas>(); }

Canvas* RectTransform::root_canvas() const {
    Canvas* c = canvas();
    return c ? c->root() : nullptr;
}

// Climbs through parent_rect(), which asks the parent for its local_rect() in turn, so the cost
// grows with depth.
UiRect RectTransform::local_rect() const {
    if (const Canvas* c = own_root_canvas(transform())) return root_canvas_rect(*c, this);
    return rect_in(parent_rect());
}

// In a parent 400 wide, anchors 0.25 to 0.75 and a delta of 20 give 200 + 20 = 220; a centred
// pivot puts min at -110.
UiRect RectTransform::rect_in(const UiRect& pr) const {
    glm::vec2 size = pr.size * (mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-size * mPivot, size};
}

UiRect RectTransform::root_rect(const Canvas& c, const RectTransform* node) { return root_canvas_rect(c, node); }

// Without a parent the rect is empty, so a node's size is then its size delta alone.
UiRect RectTransform::parent_rect() const {
    const Transform* p = transform().parent();
    return p ? rect_of_transform(*p) : UiRect{};
}

glm::vec2 RectTransform::anchor_reference() const { return anchor_reference(parent_rect()); }

glm::vec2 RectTransform::anchor_reference(const UiRect& pr) const {
    glm::vec2 a = pr.min + pr.size * mAnchorMin;
    glm::vec2 b = pr.min + pr.size * mAnchorMax;
    return a + (b - a) * mPivot;
}

glm::vec2 RectTransform::anchored_position() const { return glm::vec2(transform().local_position()) - anchor_reference(); }

void RectTransform::set_anchored_position(glm::vec2 p) { set_anchored_position(p, parent_rect()); }

// Keeps z. Recording the reference and parent matters: with an old reference left in place, the
// next keep_anchored_position would shift the node a second time.
void RectTransform::set_anchored_position(glm::vec2 p, const UiRect& parentRect) {
    glm::vec2 ref = anchor_reference(parentRect);
    glm::vec3 lp = transform().local_position();
    transform().set_local_position({ref.x + p.x, ref.y + p.y, lp.z});
    mLastRef = ref;
    mLastParent = transform().parent();
    mHasRef = true;
}

void RectTransform::set_anchor_min(glm::vec2 a) { set_anchors(a, mAnchorMax); }
void RectTransform::set_anchor_max(glm::vec2 a) { set_anchors(mAnchorMin, a); }

// The parent's rect is the same before and after a node's own anchors or pivot change: found once
// for both ends (a spawn bar's fill is re-anchored every frame, and each look-up climbs the tree).
void RectTransform::set_anchors(glm::vec2 min, glm::vec2 max) {
    const UiRect pr = parent_rect();
    // Measured before the fields change, as the reference depends on them. Moving both anchors
    // from 0.5 to 0 in a centred parent 400 wide moves the reference from 0 to -200, so a local x
    // of 30 becomes -170.
    glm::vec2 keep = glm::vec2(transform().local_position()) - anchor_reference(pr);
    const bool same = Transform::same_bits(min, mAnchorMin) && Transform::same_bits(max, mAnchorMax);
    mAnchorMin = min;
    mAnchorMax = max;
    set_anchored_position(keep, pr);
    if (!same) changed();
}

// With both anchors on one point the reference ignores the pivot, so the local position stays and
// the rect moves around it.
void RectTransform::set_pivot(glm::vec2 p) {
    const UiRect pr = parent_rect();
    glm::vec2 keep = glm::vec2(transform().local_position()) - anchor_reference(pr);
    const bool same = Transform::same_bits(p, mPivot);
    mPivot = p;
    set_anchored_position(keep, pr);
    if (!same) changed();
}

void RectTransform::set_size(glm::vec2 size) {
    UiRect pr = parent_rect();
    // Holds for the parent's present size only: under stretched anchors a size of 300 in a parent
    // of 400 stores -100, and a parent of 500 then gives 400.
    set_size_delta(size - pr.size * (mAnchorMax - mAnchorMin));
}

void RectTransform::keep_anchored_position() {
    if (own_root_canvas(transform())) return;
    keep_anchored_position(parent_rect());
}

void RectTransform::keep_anchored_position(const UiRect& parentRect) {
    glm::vec2 ref = anchor_reference(parentRect);
    const Transform* parent = transform().parent();
    // A first call or a new parent only records the reference, since there is no earlier one in
    // the same space to compare with. Otherwise the node moves by the difference: anchored to the
    // right edge of a centred parent growing from 400 to 500, it moves by 50.
    if (mHasRef && parent == mLastParent && ref != mLastRef) {
        glm::vec3 lp = transform().local_position();
        glm::vec2 d = ref - mLastRef;
        transform().set_local_position({lp.x + d.x, lp.y + d.y, lp.z});
    }
    mLastRef = ref;
    mLastParent = parent;
    mHasRef = true;
}

glm::mat4 RectTransform::canvas_matrix() const { return canvas_matrix_of(transform()); }

UiRect RectTransform::canvas_rect() const { return canvas_rect(canvas_matrix(), local_rect()); }

UiRect RectTransform::canvas_rect(const glm::mat4& m, const UiRect& r) {
    glm::vec2 corners[4] = {r.min, {r.min.x + r.size.x, r.min.y}, r.max(), {r.min.x, r.min.y + r.size.y}};
    // Start values beyond any expected coordinate, so the first corner replaces both.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& c : corners) {
        glm::vec2 p = glm::vec2(m * glm::vec4(c, 0.f, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

UiRect RectTransform::screen_rect() const {
    UiRect c = canvas_rect();
    Canvas* root = root_canvas();
    float s = root ? root->scale_factor() : 1.f;
    float screenH = static_cast<float>(engine().screen_size().y);
    const float left = root && !root->is_world_space() ? Canvas::left_for(engine().screen_size()) : 0.f;
    // Flipping y makes the upper edge the new min: with scale 2 and a screen 1920 high, a rect
    // from y 100 to 150 starts at 1920 - 300 = 1620 and is 100 high.
    return {{c.min.x * s + left, screenH - c.max().y * s}, c.size * s};
}

}  // namespace engine::ui
