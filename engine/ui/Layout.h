#pragma once
// Automatic layout: rows, columns and grids of children, and nodes that size themselves to their
// content (a scroll view's strip of stages, a popup's reward rows). The UI pass applies them before
// input is routed and again before drawing, so a row added this frame is in place when drawn.
//
// Layout groups place their active children (those with a node and without ignore_layout) from the
// top-left corner: each child is anchored to its parent's top-left and gets its anchored position
// (and, with the control flags, its size) from the group. A child's preferred size is its
// LayoutElement's when it has one, else its group's content size, else a text's measured size,
// else its current size.
#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

class LayoutElement : public Behaviour {
public:
    bool ignore_layout = false;
    float min_width = -1.f, min_height = -1.f;  // -1: not set
    float preferred_width = -1.f, preferred_height = -1.f;
    float flexible_width = -1.f, flexible_height = -1.f;
};

// Horizontal then vertical fraction of where the content block sits in the spare room.
glm::vec2 alignment_fraction(int textAnchor);

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    int child_alignment = 0;  // a TextAnchor value: UpperLeft = 0 ... LowerRight = 8

    // Size the group's content asks for (padding included).
    virtual glm::vec2 preferred_size() const = 0;
    // Places the children inside the group's current rect.
    virtual void arrange() = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool control_child_width = false;
    bool control_child_height = false;
    bool child_force_expand_width = false;
    bool child_force_expand_height = false;
    bool reverse_arrangement = false;

    glm::vec2 preferred_size() const override;
    void arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mVertical(vertical) {}

private:
    bool mVertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };  // which way the cells fill first

    glm::vec2 cell_size{100.f};
    glm::vec2 spacing{0.f};
    Axis start_axis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraint_count = 2;

    glm::vec2 preferred_size() const override;
    void arrange() override;
    // Columns and rows used for n children in the current rect.
    glm::ivec2 grid_shape(int n) const;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontal_fit = Fit::Unconstrained;
    Fit vertical_fit = Fit::Unconstrained;

    void apply();
};

// Children a group lays out, in sibling order.
std::vector<RectTransform*> layout_children(const Entity& group);
// The size a node asks for from a layout (see the rules at the top).
glm::vec2 preferred_size_of(const RectTransform& rt);
glm::vec2 min_size_of(const RectTransform& rt);

}  // namespace engine::ui
