/*
 * Walks one canvas batch depth first and calls the visitor with the state each graphic inherits.
 * walk_batch first gathers what the ancestors of the batch impose, then visit_node goes down the
 * tree, folding in each node's own components. The state is passed by value, so what a node
 * changes reaches its descendants but not its siblings.
 */
#include "engine/ui/UiWalk.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeMemo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace engine::ui::detail {

// All four corners are needed because a rotation can make any of them the extreme one. A rect at
// (0, 0) of size (2, 1), turned 90 degrees counter-clockwise, gives min (-1, 0) and size (1, 2).
UiRect transform_rect(const glm::mat4& m, const UiRect& r) {
    glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (auto& k : corners) {
        glm::vec2 p = glm::vec2(m * glm::vec4(k, 0.f, 1.f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

namespace {

// What the walk does with a component, found once per component type: the walk runs over every
// node of every canvas for each pointer test and draw, and five dynamic_casts per component were
// most of its time.
enum class Part : unsigned char { None, Canvas, Group, Button, Mask };
// The graphic flag is kept apart from part, so one type can be a graphic and have a part too.
struct Roles {
    Part part = Part::None;
    bool graphic = false;
};

Roles roles_of(Behaviour& b) {
    // Types do not change while the program runs, so the answers hold for every engine.
    thread_local engine::detail::TypeMemo<Roles> known;
    // The key is the dynamic type of b, and the casts run in order, so a type matching two parts
    // gets the first.
    return known.get(&typeid(b), [&b] {
        Roles r;
        if (dynamic_cast<Canvas*>(&b))
            r.part = Part::Canvas;
        else if (dynamic_cast<CanvasGroup*>(&b))
            r.part = Part::Group;
        else if (dynamic_cast<Button*>(&b))
            r.part = Part::Button;
        else if (dynamic_cast<RectMask*>(&b))
            r.part = Part::Mask;
        r.graphic = dynamic_cast<Graphic*>(&b) != nullptr;
        return r;
    });
}

// The first clip is taken as it is, since the default rect would cut everything away; later ones
// only narrow it. A clip from x 0 to 100 met by one from 50 to 150 leaves 50 to 100.
void add_clip(WalkState& st, const UiRect& r) {
    st.clip = st.has_clip ? UiRect::intersect(st.clip, r) : r;
    st.has_clip = true;
}

void visit_node(Transform& t, WalkState st, bool isBatchRoot, const std::function<void(Graphic&, const WalkState&)>& visit) {
    Entity& e = t.entity();
    // Returning here drops the whole subtree, not just this node.
    if (!e.active_self() || e.is_detached() || e.is_destroying()) return;
    if (!isBatchRoot) st.matrix = st.matrix * local_matrix(t);
    bool mask = false;
    bool anyGraphic = false;
    const Canvas* ownCanvas = nullptr;
    for (auto& comp : e.components()) {
        Behaviour* b = comp.get();
        if (b->is_destroying()) continue;
        const Roles r = roles_of(*b);
        anyGraphic = anyGraphic || r.graphic;
        if (r.part == Part::Canvas) {
            auto* c = dynamic_cast<Canvas*>(b);
            if (!ownCanvas) ownCanvas = c;
            // A nested canvas overriding the sort is drawn as its own batch; a switched-off one hides.
            if (!isBatchRoot && (!c->enabled() || c->override_sorting)) return;
        } else if (r.part == Part::Group) {
            auto* g = dynamic_cast<CanvasGroup*>(b);
            if (!g->enabled()) continue;
            // Only alpha and blocking start over; grey level and clip still come from above.
            // Otherwise alphas multiply: 0.5 inside 0.5 draws at 0.25.
            if (g->ignore_parent_groups) {
                st.alpha = g->alpha;
                st.blocks = g->blocks_raycasts;
            } else {
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocks_raycasts;
            }
        } else if (r.part == Part::Button) {
            auto* btn = dynamic_cast<Button*>(b);
            if (btn->enabled()) st.bright *= btn->grey_level();
        } else if (r.part == Part::Mask) {
            if (dynamic_cast<RectMask*>(b)->enabled()) mask = true;
        }
    }
    // The batch root's rect was found by its own lookup; below it a node's rect follows from its
    // parent's, as RectTransform::local_rect() would find it by climbing.
    if (!isBatchRoot) {
        const RectTransform* rt = RectTransform::of(e);
        if (ownCanvas && !st.canvas_above)
            st.rect = RectTransform::root_rect(*ownCanvas, rt);
        else
            st.rect = rt ? rt->rect_in(st.rect) : UiRect{};
        // Set after the rect is chosen, because that choice asks about ancestors only.
        st.canvas_above = st.canvas_above || ownCanvas;
    }
    // A second loop, so that a group or button listed after a graphic on the same node still
    // affects it.
    if (anyGraphic)
        for (auto& comp : e.components())
            if (!comp->is_destroying() && roles_of(*comp).graphic) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (g->enabled()) visit(*g, st);
            }
    // Added after the node's own graphics were visited, so a mask clips its descendants but not
    // itself.
    if (mask)
        if (RectTransform::of(e)) add_clip(st, transform_rect(st.matrix, st.rect));
    for (Transform* c : t.children()) visit_node(*c, st, false, visit);
}

}  // namespace

void walk_batch(Canvas& batch, const std::function<void(Graphic&, const WalkState&)>& visit) {
    if (!batch.is_active_and_enabled()) return;
    WalkState st;
    st.root = batch.root();
    st.batch = &batch;
    st.matrix = canvas_matrix_of(batch.transform());
    // The climb starts at the parent because visit_node folds in the batch's own components;
    // starting at the batch would apply its alpha and grey level twice.
    if (!batch.is_root()) {
        // What the trees above a nested batch impose on it.
        if (const Transform* p = batch.transform().parent()) {
            GroupState gs = group_state_of(p->entity());
            st.alpha = gs.alpha;
            st.blocks = gs.blocks_raycasts;
        }
        for (const Transform* t = batch.transform().parent(); t; t = t->parent()) {
            const Entity& e = t->entity();
            for (Button* b : e.get_components<Button>())
                if (b->enabled()) st.bright *= b->grey_level();
            for (RectMask* m : e.get_components<RectMask>())
                if (m->enabled())
                    if (const RectTransform* rt = RectTransform::of(e)) add_clip(st, rt->canvas_rect());
            // Tested last, so the root canvas's own buttons and masks are counted before the climb
            // ends.
            if (const Canvas* c = e.get_component<Canvas>(); c && c->is_root()) break;
        }
    }
    const Entity& be = batch.entity();
    for (const Transform* t = batch.transform().parent(); t && !st.canvas_above; t = t->parent())
        st.canvas_above = t->entity().get_component<Canvas>() != nullptr;
    // One full lookup per batch gives the rect from which visit_node derives those below.
    if (const RectTransform* rt = RectTransform::of(be))
        st.rect = rt->local_rect();
    else if (!st.canvas_above)
        if (const Canvas* c = be.get_component<Canvas>()) st.rect = RectTransform::root_rect(*c, nullptr);
    st.canvas_above = st.canvas_above || be.get_component<Canvas>() != nullptr;
    // Passing true keeps visit_node from applying the local matrix again, replacing the rect, or
    // stopping at the batch's own sort override.
    visit_node(batch.transform(), st, true, visit);
}

}  // namespace engine::ui::detail
