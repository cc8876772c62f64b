#pragma once
// The layout of one UI node: anchors in the parent's rect, a pivot, a size delta and an anchored
// position, as a retained UI lays out a portrait canvas.
//
// Coordinates: canvas units, x right, y UP (the game's anchored offsets are written that way: a
// floating number rises by +100, a page slides in from x = -1080). A node's own local space has its
// pivot at the origin; its rect in that space is [-size * pivot, size * (1 - pivot)].
//
// The entity's transform is the storage of the pivot position: local_position().xy is the pivot
// relative to the parent's pivot, so tweens and game code that move a widget's local position or
// scale it keep working. The anchored position is derived from it:
//     anchor reference = lerp(parent point at anchor_min, parent point at anchor_max, pivot)
//     local_position.xy = anchor reference + anchored_position
//     size = (parent point at anchor_max - parent point at anchor_min) + size_delta
// When the parent's rect changes (a taller phone, a layout resizing a panel) the UI pass shifts the
// local position so the anchored position stays what it was, as the anchors promise.
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>

namespace engine::ui {

class Canvas;

struct UiRect {
    glm::vec2 min{0.f};  // lower-left in y-up spaces, upper-left in y-down ones
    glm::vec2 size{0.f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool overlaps(const UiRect& o) const {
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y && o.min.y < min.y + size.y;
    }
    static UiRect intersect(const UiRect& a, const UiRect& b);
    bool operator==(const UiRect& o) const { return min == o.min && size == o.size; }
};

class RectTransform : public Behaviour {
public:
    RectTransform() = default;

    // The node of an entity (nullptr when it has none).
    static RectTransform* of(const Entity& e);

    // Changing anchors or pivot keeps the anchored position and size delta (the rect moves).
    glm::vec2 anchor_min() const { return mAnchorMin; }
    glm::vec2 anchor_max() const { return mAnchorMax; }
    glm::vec2 pivot() const { return mPivot; }
    glm::vec2 size_delta() const { return mSizeDelta; }
    void set_anchor_min(glm::vec2 a);
    void set_anchor_max(glm::vec2 a);
    void set_anchors(glm::vec2 min, glm::vec2 max);
    void set_pivot(glm::vec2 p);
    void set_size_delta(glm::vec2 s);

    glm::vec2 anchored_position() const;
    void set_anchored_position(glm::vec2 p);
    void set_anchored_x(float x) { set_anchored_position({x, anchored_position().y}); }
    void set_anchored_y(float y) { set_anchored_position({anchored_position().x, y}); }

    // Sets the size along the anchors (the size delta that gives this size with the current parent).
    void set_size(glm::vec2 size);
    glm::vec2 size() const { return local_rect().size; }

    // Rect in the node's own space (pivot at the origin), scale not applied.
    UiRect local_rect() const;
    // Rect of the parent node in the parent's own space (the canvas rect for a canvas's children).
    UiRect parent_rect() const;

    // The canvas the node belongs to (nearest Canvas up the tree, itself included).
    Canvas* canvas() const;
    Canvas* root_canvas() const;
    // Maps the node's own space into the root canvas's space: for a screen canvas, canvas units with
    // the origin at the canvas's bottom-left corner; for a world canvas, the canvas root's own space.
    glm::mat4 canvas_matrix() const;
    // The node's rect in root canvas space, with scales applied; rotation ignored (axis-aligned box
    // of the four corners).
    UiRect canvas_rect() const;
    // canvas_rect() from the node's canvas_matrix() and local_rect() already at hand.
    static UiRect canvas_rect(const glm::mat4& canvasMatrix, const UiRect& localRect);
    // Screen pixels, origin top-left, y down (what pointer events report). Screen canvases only.
    UiRect screen_rect() const;

    // For the passes that walk a tree from its canvas down and so know each parent's rect:
    // local_rect() for a parent rect already known (a node that carries no root canvas).
    UiRect rect_in(const UiRect& parentRect) const;
    // The rect a root canvas offers its children (its node may be null), as parent_rect() reads it.
    static UiRect root_rect(const Canvas& c, const RectTransform* node);

protected:
    void on_create() override;

private:
    friend class UiSystem;
    // Its tree is laid out again at the next pass.
    void changed();
    // Called by the UI pass: keeps the anchored position when the parent's rect changed. The pass
    // walks each tree from its canvas down and hands every node its parent's rect, so a node does
    // not climb its ancestors again to find it.
    void keep_anchored_position();
    void keep_anchored_position(const UiRect& parentRect);
    glm::vec2 anchor_reference() const;
    glm::vec2 anchor_reference(const UiRect& parentRect) const;
    // set_anchored_position with the parent's rect already at hand.
    void set_anchored_position(glm::vec2 p, const UiRect& parentRect);

    glm::vec2 mAnchorMin{0.5f};
    glm::vec2 mAnchorMax{0.5f};
    glm::vec2 mPivot{0.5f};
    glm::vec2 mSizeDelta{100.f};
    // The anchor reference last applied, and under which parent.
    glm::vec2 mLastRef{0.f};
    const Transform* mLastParent = nullptr;
    bool mHasRef = false;
};

// Local TRS matrix of a transform (without its parents).
glm::mat4 local_matrix(const Transform& t);
// The same mapping as RectTransform::canvas_matrix for any transform under a canvas (a plain child
// without a node is a point at its local position). Outside any canvas: the world matrix.
glm::mat4 canvas_matrix_of(const Transform& t);

// What canvas_matrix_of(t) and, for a node with a rect transform, local_rect() answer; for a plain
// object the rect its children are laid out in (its root canvas's, else none). For walks down a
// tree: a child's frame comes from its parent's with the same arithmetic, where asking every node
// climbs all its ancestors again.
struct NodeFrame {
    glm::mat4 matrix{1.f};
    UiRect rect;
};
NodeFrame node_frame(const Transform& t);
NodeFrame node_frame(const Transform& child, const NodeFrame& parent);

}  // namespace engine::ui
