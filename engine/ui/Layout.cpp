/*
 * Measures and places the children of layout groups, and sizes nodes to their content. Measuring
 * recurses: preferred_size_of asks a node's group, which asks preferred_size_of for its own
 * children, so one call can walk a whole subtree. Placing goes one level at a time: arrange()
 * reads the group's current rect and writes the anchors, sizes and positions of its direct
 * children through place(). A nested group therefore has to be arranged after the group that
 * resizes it. No result is cached here, so each call works from the tree as it stands.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Disabled elements are passed over, so the first enabled one decides; null when there is none.
const LayoutElement* element_of(const Entity& e) {
    for (LayoutElement* le : e.get_components<LayoutElement>())
        if (le->enabled()) return le;
    return nullptr;
}

const LayoutGroup* group_of(const Entity& e) {
    for (LayoutGroup* g : e.get_components<LayoutGroup>())
        if (g->enabled()) return g;
    return nullptr;
}

// Places a child by its top-left corner inside its parent (y measured down from the parent's top).
void place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size, bool setW, bool setH) {
    // With both anchors on one point the parent's size drops out, so the child's size delta is its
    // size. The test skips set_anchors, which looks up the parent's rect and rewrites the position
    // even when the anchors stay the same.
    if (child.anchor_min() != glm::vec2(0.f, 1.f) || child.anchor_max() != glm::vec2(0.f, 1.f)) child.set_anchors({0.f, 1.f}, {0.f, 1.f});
    glm::vec2 sd = child.size_delta();
    if (setW) sd.x = size.x;
    if (setH) sd.y = size.y;
    child.set_size_delta(sd);
    // Read after the size delta is written, because the pivot offset below needs the new size.
    glm::vec2 s = child.local_rect().size;
    glm::vec2 p = child.pivot();
    // The anchored position says where the pivot goes, with y up. A 100 by 50 child at top-left
    // (10, 20) with a centred pivot gets (10 + 50, -(20 + 25)) = (60, -45).
    child.set_anchored_position({topLeft.x + s.x * p.x, -(topLeft.y + s.y * (1.f - p.y))});
}

}  // namespace

glm::vec2 alignment_fraction(int a) {
    a = std::clamp(a, 0, 8);
    // The remainder is the column and the quotient the row, counted from the top: 5 is column 2,
    // row 1, giving (1, 0.5).
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

// Measuring and arranging both take their children from here, so a child left out neither takes up
// room nor is moved.
std::vector<RectTransform*> layout_children(const Entity& group) {
    std::vector<RectTransform*> out;
    for (Transform* c : group.transform().children()) {
        Entity& e = c->entity();
        if (!e.active_self() || e.is_destroying() || e.is_detached()) continue;
        RectTransform* rt = RectTransform::of(e);
        if (!rt) continue;
        if (const LayoutElement* le = element_of(e); le && le->ignore_layout) continue;
        out.push_back(rt);
    }
    return out;
}

// Starts from the current size, lets an enabled group replace it or, failing that, an enabled
// text, then applies the element axis by axis. An element that sets only a width leaves the
// measured height alone.
glm::vec2 preferred_size_of(const RectTransform& rt) {
    const Entity& e = rt.entity();
    glm::vec2 s = rt.local_rect().size;
    if (const LayoutGroup* g = group_of(e))
        s = g->preferred_size();
    else if (const Text* t = e.get_component<Text>(); t && t->enabled())
        s = t->preferred_size();
    if (const LayoutElement* le = element_of(e)) {
        if (le->preferred_width >= 0.f) s.x = le->preferred_width;
        if (le->preferred_height >= 0.f) s.y = le->preferred_height;
        // The minimum comes last, so it also raises an explicit preferred size: preferred 80 with
        // minimum 120 gives 120. Zero counts as set.
        if (le->min_width >= 0.f) s.x = std::max(s.x, le->min_width);
        if (le->min_height >= 0.f) s.y = std::max(s.y, le->min_height);
    }
    return s;
}

// An axis without a minimum gives 0 whatever the content measures, so a MinSize fit shrinks it to
// nothing.
glm::vec2 min_size_of(const RectTransform& rt) {
    glm::vec2 s(0.f);
    if (const LayoutElement* le = element_of(rt.entity())) {
        if (le->min_width >= 0.f) s.x = le->min_width;
        if (le->min_height >= 0.f) s.y = le->min_height;
    }
    return s;
}

// --- rows and columns ---

glm::vec2 HorizontalOrVerticalLayoutGroup::preferred_size() const {
    // Used as vector indices, 0 for x and 1 for y, so the same code serves rows and columns.
    const int main = mVertical ? 1 : 0, cross = 1 - main;
    auto kids = layout_children(entity());
    glm::vec2 total(0.f);
    for (RectTransform* c : kids) {
        glm::vec2 p = preferred_size_of(*c);
        total[main] += p[main];
        total[cross] = std::max(total[cross], p[cross]);
    }
    // The count is unsigned, so without the test an empty group would wrap to a huge number of
    // gaps. Children of 50 and 70 with spacing 10 give 130 before padding.
    if (!kids.empty()) total[main] += spacing * static_cast<float>(kids.size() - 1);
    total.x += padding.left + padding.right;
    total.y += padding.top + padding.bottom;
    return total;
}

void HorizontalOrVerticalLayoutGroup::arrange() {
    const RectTransform* self = RectTransform::of(entity());
    if (!self) return;
    auto kids = layout_children(entity());
    if (kids.empty()) return;
    if (reverse_arrangement) std::reverse(kids.begin(), kids.end());

    const int main = mVertical ? 1 : 0, cross = 1 - main;
    const bool controlMain = mVertical ? control_child_height : control_child_width;
    const bool controlCross = mVertical ? control_child_width : control_child_height;
    const bool expandMain = mVertical ? child_force_expand_height : child_force_expand_width;
    const bool expandCross = mVertical ? child_force_expand_width : child_force_expand_height;

    glm::vec2 size = self->local_rect().size;
    glm::vec2 padStart{padding.left, padding.top};
    glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    glm::vec2 align = alignment_fraction(child_alignment);

    const std::size_t n = kids.size();
    std::vector<glm::vec2> sizes(n);
    std::vector<float> flex(n, 0.f);
    float used = spacing * static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 cur = kids[i]->local_rect().size;
        glm::vec2 pref = preferred_size_of(*kids[i]);
        sizes[i] = cur;
        if (controlMain) sizes[i][main] = pref[main];
        // Across the row or column a child fills the inner size when expanded; otherwise it keeps
        // its preferred size, capped at the inner size: 260 in 200 becomes 200.
        if (controlCross) sizes[i][cross] = expandCross ? inner[cross] : std::min(pref[cross], std::max(inner[cross], 0.f));
        const LayoutElement* le = element_of(kids[i]->entity());
        float f = le ? (mVertical ? le->flexible_height : le->flexible_width) : -1.f;
        // Without a positive flexible size the group's expand flag decides, so a flexible size of
        // 0 does not opt a child out of it.
        flex[i] = f > 0.f ? f : (expandMain ? 1.f : 0.f);
        used += sizes[i][main];
    }

    // Spare room goes to flexible children: grown when the group controls their size, otherwise a
    // wider slot that the child sits in by the alignment.
    float spare = inner[main] - used;
    float flexSum = 0.f;
    for (float f : flex) flexSum += f;
    std::vector<float> slot(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Children of 50 and 70 with spacing 10 in an inner width of 300 leave 170 spare; with
        // equal flex each gets 85. Negative spare is not shared out, so children are not shrunk to
        // fit.
        float extra = (spare > 0.f && flexSum > 0.f) ? spare * flex[i] / flexSum : 0.f;
        if (controlMain) sizes[i][main] += extra;
        slot[i] = sizes[i][main] + (controlMain ? 0.f : extra);
    }
    float start = padStart[main];
    // When no child takes the spare room, the whole block shifts by the alignment. Negative spare
    // counts too: a centred block 40 too long starts 20 before the padding edge.
    if (!(spare > 0.f && flexSum > 0.f)) start += spare * align[main];

    float pos = start;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 topLeft{0.f};  // both axes are set just below
        // For a controlled child slot and size are equal and the offset is 0. An uncontrolled
        // child of 50 in a slot of 135, centred, moves in by 42.5.
        topLeft[main] = pos + (slot[i] - sizes[i][main]) * align[main];
        topLeft[cross] = padStart[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
        const bool setW = main == 0 ? controlMain : controlCross;
        const bool setH = main == 1 ? controlMain : controlCross;
        place(*kids[i], topLeft, sizes[i], setW, setH);
        pos += slot[i] + spacing;
    }
}

// --- grid ---

glm::ivec2 GridLayoutGroup::grid_shape(int n) const {
    n = std::max(n, 0);
    if (n == 0) return {0, 0};
    // Rounds up so that a partly filled last line still counts: 7 cells in lines of 3 need 3
    // lines.
    auto ceil_div = [](int a, int b) { return b > 0 ? (a + b - 1) / b : a; };
    const int count = std::max(1, constraint_count);
    // A fixed count is not capped at n: 2 children with 4 fixed columns still make a shape 4 wide,
    // and alignment uses that full width.
    if (constraint == Constraint::FixedColumnCount) return {count, ceil_div(n, count)};
    if (constraint == Constraint::FixedRowCount) return {ceil_div(n, count), count};
    const RectTransform* self = RectTransform::of(entity());
    glm::vec2 size = self ? self->local_rect().size : glm::vec2(0.f);
    if (start_axis == Axis::Horizontal) {
        float inner = size.x - padding.left - padding.right;
        // k cells need k * cell + (k - 1) * gap, so adding one gap to the inner width lets a plain
        // division count them: (320 + 10) / (100 + 10) = 3. The small addend keeps rounding from
        // losing a column that fits exactly.
        int cols = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cell_size.x + spacing.x))));
        cols = std::min(cols, n);
        return {cols, ceil_div(n, cols)};
    }
    float inner = size.y - padding.top - padding.bottom;
    int rows = std::max(1, static_cast<int>(std::floor((inner + spacing.y + 0.001f) / (cell_size.y + spacing.y))));
    rows = std::min(rows, n);
    return {ceil_div(n, rows), rows};
}

// With a Flexible constraint the shape comes from the current rect, so the answer changes when the
// group is resized.
glm::vec2 GridLayoutGroup::preferred_size() const {
    int n = static_cast<int>(layout_children(entity()).size());
    glm::ivec2 shape = grid_shape(n);
    auto span = [](int k, float cell, float gap) { return k > 0 ? static_cast<float>(k) * cell + static_cast<float>(k - 1) * gap : 0.f; };
    return {padding.left + padding.right + span(shape.x, cell_size.x, spacing.x),
            padding.top + padding.bottom + span(shape.y, cell_size.y, spacing.y)};
}

void GridLayoutGroup::arrange() {
    const RectTransform* self = RectTransform::of(entity());
    if (!self) return;
    auto kids = layout_children(entity());
    int n = static_cast<int>(kids.size());
    // Must come before the loop's divisions, since the shape for no children is (0, 0).
    if (n == 0) return;
    glm::ivec2 shape = grid_shape(n);
    glm::vec2 size = self->local_rect().size;
    glm::vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    glm::vec2 block{static_cast<float>(shape.x) * cell_size.x + static_cast<float>(shape.x - 1) * spacing.x,
                    static_cast<float>(shape.y) * cell_size.y + static_cast<float>(shape.y - 1) * spacing.y};
    glm::vec2 align = alignment_fraction(child_alignment);
    glm::vec2 start{padding.left + (inner.x - block.x) * align.x, padding.top + (inner.y - block.y) * align.y};
    for (int i = 0; i < n; ++i) {
        // Horizontal fills a row before the next, Vertical a column. In a 3 by 3 shape, child 5 is
        // at column 2, row 1 in the first case and column 1, row 2 in the second.
        int col = start_axis == Axis::Horizontal ? i % shape.x : i / shape.y;
        int row = start_axis == Axis::Horizontal ? i / shape.x : i % shape.y;
        glm::vec2 tl{start.x + static_cast<float>(col) * (cell_size.x + spacing.x),
                     start.y + static_cast<float>(row) * (cell_size.y + spacing.y)};
        place(*kids[static_cast<std::size_t>(i)], tl, cell_size, true, true);
    }
}

// --- fitter ---

void ContentSizeFitter::apply() {
    RectTransform* rt = RectTransform::of(entity());
    if (!rt) return;
    glm::vec2 pref = preferred_size_of(*rt);
    glm::vec2 mins = min_size_of(*rt);
    UiRect pr = rt->parent_rect();
    // The part of the size that stretched anchors already supply. For a target of 250 in a parent
    // of 400 with anchors 0 to 1, the delta is 250 - 400 = -150.
    glm::vec2 span = pr.size * (rt->anchor_max() - rt->anchor_min());
    glm::vec2 sd = rt->size_delta();
    Fit fits[2] = {horizontal_fit, vertical_fit};
    for (int a = 0; a < 2; ++a) {
        if (fits[a] == Fit::Unconstrained) continue;
        float target = fits[a] == Fit::PreferredSize ? pref[a] : mins[a];
        sd[a] = target - span[a];
    }
    // Unconstrained axes write back the delta they had, and set_size_delta returns early if
    // neither axis changed, so a settled node does not request another layout.
    rt->set_size_delta(sd);
}

}  // namespace engine::ui
