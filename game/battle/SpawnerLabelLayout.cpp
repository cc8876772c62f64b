#include "game/battle/SpawnerLabelLayout.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMeasure.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/units/CharSpawner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>
#include <utility>

namespace {

using Box = SpawnerLabelLayout::Box;

// Closer than GAP counts as touching; the hundredth keeps a box laid exactly GAP away from
// touching again through rounding.
bool Touch(const Box& a, const Box& b) {
    constexpr float g = SpawnerLabelLayout::GAP - 0.01f;
    return a.min.x < b.max.x + g && b.min.x < a.max.x + g && a.min.y < b.max.y + g && b.min.y < a.max.y + g;
}

Box Moved(const Box& b, glm::vec2 off) { return {b.min + off, b.max + off}; }

void Grow(Box& into, bool& any, glm::vec2 min, glm::vec2 max) {
    if (!any) {
        into = {min, max};
        any = true;
        return;
    }
    into.min = glm::min(into.min, min);
    into.max = glm::max(into.max, max);
}

// A world point of a label as the screen shows it, in screen canvas units (y down); false when it
// is behind the camera.
bool OnScreen(const engine::Camera::Projection& cam, float scale, glm::vec3 world, glm::vec2& out) {
    const glm::vec3 s = cam.world_to_screen(world);
    if (s.z <= 0.f) return false;
    out = glm::vec2(s) / scale;
    return true;
}

// The object's world matrix, were its local position `at`: the product Transform::local_to_world
// forms, so that a group is measured at its home without moving it there and back every frame (each
// move would drop every kept world matrix of the scene and lay the label's tree out again). `parent`
// is the parent's world matrix (null: no parent), found once for the three uses below.
glm::mat4 WorldAt(const engine::Transform& t, const glm::mat4* parent, glm::vec3 at) {
    const glm::mat4 m =
        glm::translate(glm::mat4(1.f), at) * glm::mat4_cast(t.local_rotation()) * glm::scale(glm::mat4(1.f), t.local_scale());
    return parent ? *parent * m : m;
}

// Transform::position() with the local position `at`.
glm::vec3 PositionAt(const glm::mat4* parent, glm::vec3 at) { return parent ? glm::vec3(*parent * glm::vec4(at, 1.f)) : at; }

// The local position Transform::set_position(world) would store.
glm::vec3 LocalFor(const glm::mat4* parent, glm::vec3 world) {
    return parent ? glm::vec3(glm::inverse(*parent) * glm::vec4(world, 1.f)) : world;
}

}  // namespace

std::vector<glm::vec2> SpawnerLabelLayout::Arrange(const std::vector<Box>& boxes, float screenWidth) {
    ArrangeLists lists;
    std::vector<glm::vec2> out;
    Arrange(boxes, screenWidth, lists, out);
    return out;
}

void SpawnerLabelLayout::Arrange(const std::vector<Box>& boxes, float screenWidth, ArrangeLists& lists, std::vector<glm::vec2>& out) {
    // Left to right by centre, groups with the same centre in their given order: an insertion
    // sort, stable and without the buffer a library sort takes, for the few groups of a side.
    const auto centre = [&](std::size_t i) { return boxes[i].min.x + boxes[i].max.x; };
    std::vector<std::size_t>& order = lists.order;
    order.resize(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && centre(order[j]) < centre(order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    out.assign(boxes.size(), glm::vec2(0.f));
    std::vector<Box>& placed = lists.placed;
    placed.clear();
    for (std::size_t i : order) {
        const Box& b = boxes[i];
        glm::vec2 off{0.f};
        // A group wider than the screen keeps its left side in; any other lies wholly inside.
        if (b.min.x < EDGE_MARGIN || b.max.x - b.min.x > screenWidth - 2.f * EDGE_MARGIN)
            off.x = EDGE_MARGIN - b.min.x;
        else if (b.max.x > screenWidth - EDGE_MARGIN)
            off.x = screenWidth - EDGE_MARGIN - b.max.x;
        // Each lift only goes up, so this ends; the count is a guard against rounding.
        for (std::size_t pass = 0; pass <= placed.size(); ++pass) {
            bool moved = false;
            for (const Box& p : placed)
                if (Touch(Moved(b, off), p)) {
                    off.y = p.min.y - GAP - b.max.y;
                    moved = true;
                }
            if (!moved) break;
        }
        placed.push_back(Moved(b, off));
        out[i] = off;
    }
}

bool SpawnerLabelLayout::ViewOf(engine::Engine& eng, View& out) {
    out.camera = engine::Camera::main();
    out.scale = engine::ui::Canvas::scale_factor_for(eng.screen_size());
    if (!out.camera || out.scale <= 0.f) return false;
    out.projection = out.camera->projection();
    out.measure = eng.find_service<engine::ui::TextMeasure>();
    return true;
}

bool SpawnerLabelLayout::GroupBox(const engine::Entity& canvasObj, Box& out) {
    View view;
    if (!ViewOf(canvasObj.engine(), view)) return false;
    Labels labels;
    if (!Gather(canvasObj, labels)) return false;
    return GroupBoxAt(canvasObj.transform().local_to_world(), view, labels, out);
}

namespace {

// The components of type T on an object, as Entity::get_components finds them.
template <class T, class F>
void EachOn(const engine::Entity& e, F&& f) {
    for (const auto& c : e.components())
        if (!c->is_destroying())
            if (const T* t = engine::detail::component_cast<T>(c.get())) f(t);
}

// Changes below a canvas are reported to the top-most canvas above them: only a canvas that is its
// tree's top hears of all of its own.
bool IsTop(const engine::Entity& canvasObj) {
    for (const engine::Transform* t = canvasObj.transform().parent(); t; t = t->parent())
        if (t->entity().get_component<engine::ui::Canvas>()) return false;
    return true;
}

}  // namespace

// The sliders and texts of the active part of a canvas tree in the order
// get_components_in_children lists them, each with its node's frame carried down the walk.
bool SpawnerLabelLayout::Collect(const engine::Entity& e, const engine::ui::NodeFrame& frame, Labels& out) {
    const std::size_t self = out.nodes.size();
    out.nodes.push_back({&e.transform(), {}, {}, e.ui_changes(), e.component_version(), false});
    bool carries = false;
    EachOn<engine::ui::Slider>(e, [&](const engine::ui::Slider* s) {
        out.sliders.push_back({s, frame});
        carries = true;
    });
    EachOn<engine::ui::Text>(e, [&](const engine::ui::Text* t) {
        out.texts.push_back({t, frame});
        carries = true;
    });
    for (engine::Transform* c : e.transform().children()) {
        const engine::Entity& child = c->entity();
        const bool skip = child.is_detached() || !child.active_in_hierarchy();
        out.nodes[self].children.push_back(c);
        out.nodes[self].skipped.push_back(skip);
        if (!skip && Collect(child, engine::ui::node_frame(*c, frame), out)) carries = true;
    }
    out.nodes[self].carries = carries;
    return carries;
}

bool SpawnerLabelLayout::SameShape(const engine::Transform& t, const Labels& labels, std::size_t& at) {
    if (at >= labels.nodes.size()) return false;
    const Labels::NodeAt& n = labels.nodes[at++];
    const engine::Entity& e = t.entity();
    // A node above a label: any reported change may move or resize it, or add or drop a label.
    // Any other node only matters through what it holds and which of its children are walked.
    if (n.node != &t || e.component_version() != n.componentVersion || (n.carries && e.ui_changes() != n.uiChanges)) return false;
    if (t.children() != n.children) return false;
    for (std::size_t i = 0; i < n.children.size(); ++i) {
        const engine::Entity& child = n.children[i]->entity();
        const bool skip = child.is_detached() || !child.active_in_hierarchy();
        if (skip != n.skipped[i]) return false;
        if (!skip && !SameShape(*n.children[i], labels, at)) return false;
    }
    return true;
}

bool SpawnerLabelLayout::Gather(const engine::Entity& canvasObj, Labels& labels) {
    const auto* canvas = canvasObj.get_component<engine::ui::Canvas>();
    if (!canvas) return false;
    const glm::ivec2 screen = canvasObj.engine().screen_size();
    bool still = labels.kept && labels.canvas == canvas && labels.screen == screen && IsTop(canvasObj) && canvasObj.active_in_hierarchy();
    if (still && labels.changes != canvas->change_count()) {
        // The walk checks the tree from its top down, so no node it reads has been freed.
        std::size_t at = 0;
        still = SameShape(canvasObj.transform(), labels, at) && at == labels.nodes.size();
    }
    // A component destroyed alone is reported only when it is freed at the frame's end.
    for (const auto& s : labels.sliders) still = still && !s.slider->is_destroying();
    for (const auto& t : labels.texts) still = still && !t.text->is_destroying();
    labels.changes = canvas->change_count();
    if (still) return true;
    labels.canvas = canvas;
    labels.screen = screen;
    labels.sliders.clear();
    labels.texts.clear();
    labels.nodes.clear();
    labels.kept = false;
    labels.measured.valid = false;
    // get_components_in_children finds nothing in an inactive tree.
    if (!canvasObj.active_in_hierarchy()) return true;
    Collect(canvasObj, engine::ui::node_frame(canvasObj.transform()), labels);
    // Moves of a node that is no UI node go unreported: such a node above a label keeps nothing.
    labels.kept =
        std::all_of(labels.nodes.begin(), labels.nodes.end(), [](const Labels::NodeAt& n) { return !n.carries || n.node->is_ui_node(); });
    return true;
}

bool SpawnerLabelLayout::GroupBoxAt(const glm::mat4& root, const View& view, const Labels& labels, Box& out) {
    const auto& cam = view.projection;
    const float scale = view.scale;
    // The same points the scene's renderer hangs the bars and labels from.
    const auto world = [&](const glm::mat4& canvasMatrix, glm::vec2 local) {
        return glm::vec3(root * canvasMatrix * glm::vec4(local, 0.f, 1.f));
    };
    bool any = false;
    for (const auto& [s, f] : labels.sliders) {
        if (!s->enabled() || !engine::ui::RectTransform::of(s->entity())) continue;
        glm::vec2 at;
        if (!OnScreen(cam, scale, world(f.matrix, f.rect.center()), at)) continue;
        const glm::vec2 half = engine::ui::RectTransform::canvas_rect(f.matrix, f.rect).size * 0.5f;
        Grow(out, any, at - half, at + half);
    }
    for (const auto& [t, f] : labels.texts) {
        if (!t->enabled() || t->text.empty() || !t->rect_transform()) continue;
        using A = engine::ui::TextAnchor;
        const bool left = t->alignment == A::UpperLeft || t->alignment == A::MiddleLeft || t->alignment == A::LowerLeft;
        const bool right = t->alignment == A::UpperRight || t->alignment == A::MiddleRight || t->alignment == A::LowerRight;
        const engine::ui::UiRect& lr = f.rect;
        const float x = left ? lr.min.x : right ? lr.max().x : lr.center().x;
        glm::vec2 at;
        if (!OnScreen(cam, scale, world(f.matrix, {x, lr.center().y}), at)) continue;
        // The scene's renderer draws every world label in bold, hanging from its point at its
        // own size (never shrunk into its rect): measured the same way, or a side label is let
        // run past the screen's edge by what shrinking would have saved.
        const float drawnSize = t->layout_in(glm::vec2(0.f)).font_size;
        const glm::vec2 size = view.measure ? view.measure->measure(t->text, drawnSize, true) : t->preferred_size();
        const float from = left ? at.x : right ? at.x - size.x : at.x - size.x * 0.5f;
        Grow(out, any, {from, at.y - size.y * 0.5f}, {from + size.x, at.y + size.y * 0.5f});
    }
    return any;
}

namespace {

bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (glm::mat4::length_type i = 0; i < 4; ++i)
        if (!engine::Transform::same_bits(a[i], b[i])) return false;
    return true;
}

bool SameProjection(const engine::Camera::Projection& a, const engine::Camera::Projection& b) {
    return a.screen == b.screen && SameMatrix(a.view, b.view) && SameMatrix(a.projection, b.projection);
}

bool SameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// What GroupBoxAt reads of a text besides its node's frame.
bool Shown(const engine::ui::Text& t) { return t.enabled() && !t.text.empty() && t.rect_transform(); }
float DrawnSize(const engine::ui::Text& t) { return t.layout_in(glm::vec2(0.f)).font_size; }

}  // namespace

bool SpawnerLabelLayout::Unchanged(const engine::Entity& canvasObj, const View& view, const Labels& labels) {
    const Labels::Measured& m = labels.measured;
    // Without a measure a text's size comes from its own fields, which are not compared here.
    if (!m.valid || !view.measure || m.measure != view.measure || m.generation != view.measure->generation()) return false;
    if (!SameFloat(m.scale, view.scale) || !SameProjection(m.projection, view.projection)) return false;
    // The canvas's world matrix at its home: its own rotation and scale and every pose above it.
    const engine::Transform& t = canvasObj.transform();
    if (!engine::Transform::same_bits(t.local_rotation(), m.rotation) || !engine::Transform::same_bits(t.local_scale(), m.localScale))
        return false;
    const engine::Transform* up = t.parent();
    for (const Labels::Link& l : m.chain) {
        if (up != l.parent || !up) return false;
        if (!engine::Transform::same_bits(up->local_position(), l.position) ||
            !engine::Transform::same_bits(up->local_rotation(), l.rotation) || !engine::Transform::same_bits(up->local_scale(), l.scale))
            return false;
        up = up->parent();
    }
    if (up) return false;
    if (m.sliders.size() != labels.sliders.size() || m.texts.size() != labels.texts.size()) return false;
    for (std::size_t i = 0; i < labels.sliders.size(); ++i) {
        const engine::ui::Slider* s = labels.sliders[i].slider;
        if ((s->enabled() && engine::ui::RectTransform::of(s->entity())) != m.sliders[i]) return false;
    }
    for (std::size_t i = 0; i < labels.texts.size(); ++i) {
        const engine::ui::Text& tx = *labels.texts[i].text;
        const Labels::TextSeen& seen = m.texts[i];
        const bool shown = Shown(tx);
        if (shown != seen.shown) return false;
        if (shown && (tx.alignment != seen.alignment || tx.text != seen.text || !SameFloat(DrawnSize(tx), seen.size))) return false;
    }
    return true;
}

void SpawnerLabelLayout::Remember(const engine::Entity& canvasObj, const View& view, const glm::mat4& parentWorld, bool any, const Box& box,
                                  Labels& labels) {
    Labels::Measured& m = labels.measured;
    m.valid = view.measure != nullptr;
    m.projection = view.projection;
    m.scale = view.scale;
    m.measure = view.measure;
    m.generation = view.measure ? view.measure->generation() : 0;
    const engine::Transform& t = canvasObj.transform();
    m.rotation = t.local_rotation();
    m.localScale = t.local_scale();
    m.chain.clear();
    for (const engine::Transform* up = t.parent(); up; up = up->parent())
        m.chain.push_back({up, up->local_position(), up->local_rotation(), up->local_scale()});
    m.sliders.clear();
    for (const auto& s : labels.sliders) m.sliders.push_back(s.slider->enabled() && engine::ui::RectTransform::of(s.slider->entity()));
    m.texts.resize(labels.texts.size());
    for (std::size_t i = 0; i < labels.texts.size(); ++i) {
        const engine::ui::Text& tx = *labels.texts[i].text;
        Labels::TextSeen& seen = m.texts[i];
        seen.shown = Shown(tx);
        seen.alignment = tx.alignment;
        seen.text = tx.text;
        seen.size = seen.shown ? DrawnSize(tx) : 0.f;
    }
    m.parentWorld = parentWorld;
    m.any = any;
    m.box = box;
}

SpawnerLabelLayout::Placed& SpawnerLabelLayout::Home(engine::Entity& canvas) {
    for (Placed& p : mPlaced)
        if (p.canvas.get() == &canvas) return p;
    mPlaced.push_back({engine::Ref<engine::Entity>(&canvas), canvas.transform().local_position(), Labels{}});
    return mPlaced.back();
}

void SpawnerLabelLayout::on_disable() {
    for (Placed& p : mPlaced) p.labels = Labels{};
    mLastEnemy = LastLay{};
    mLastPlayer = LastLay{};
}

void SpawnerLabelLayout::late_tick() {
    std::erase_if(mPlaced, [](const Placed& p) { return !p.canvas; });
    BattlefieldMng* mng = BattlefieldMng::Instance();
    if (!mng) return;
    View view;
    if (!ViewOf(engine(), view)) return;
    Lay(mng->GetEnemySpawners(), view, mLastEnemy);
    Lay(mng->GetPlayerSpawners(), view, mLastPlayer);
}

void SpawnerLabelLayout::Lay(const std::vector<engine::Ref<CharSpawner>>& spawners, const View& view, LastLay& last) {
    mGroups.clear();
    mBoxes.clear();
    // Every group measured from what it was measured from the frame before, in the same order.
    bool same = last.valid;
    for (const auto& s : spawners) {
        if (!s || !s->mCanvas || !s->mCanvas->active_in_hierarchy()) continue;
        engine::Entity& c = *s->mCanvas;
        // Measured where the template put it, not where the last frame moved it.
        Placed& placed = Home(c);
        const glm::vec3 home = placed.home;
        const engine::Transform* parent = c.transform().parent();
        if (!Gather(c, placed.labels)) {
            c.transform().set_local_position(home);
            continue;
        }
        Group g{&c, home, glm::mat4(1.f), parent != nullptr};
        Box b;
        bool any = false;
        if (Unchanged(c, view, placed.labels)) {
            g.parentWorld = placed.labels.measured.parentWorld;
            b = placed.labels.measured.box;
            any = placed.labels.measured.any;
        } else {
            if (parent) g.parentWorld = parent->local_to_world();
            any = GroupBoxAt(WorldAt(c.transform(), g.parentWorldOrNull(), home), view, placed.labels, b);
            Remember(c, view, g.parentWorld, any, b, placed.labels);
            same = false;
        }
        if (!any) {
            c.transform().set_local_position(home);
            continue;
        }
        same = same && mGroups.size() < last.canvases.size() && last.canvases[mGroups.size()] == &c;
        mGroups.push_back(g);
        mBoxes.push_back(b);
    }
    const float width = static_cast<float>(engine().screen_size().x) / view.scale;
    const glm::vec3 right = view.camera->transform().right();
    if (same && mGroups.size() == last.canvases.size() && SameFloat(width, last.width) && engine::Transform::same_bits(right, last.right)) {
        // The same boxes arranged on the same screen: the same offsets, the same places.
        for (std::size_t i = 0; i < mGroups.size(); ++i) mGroups[i].canvas->transform().set_local_position(last.locals[i]);
        ++mKeptLays;
        return;
    }
    const auto& cam = view.projection;
    const float scale = view.scale;
    // Boxes are screen pixels over the canvas scale: the screen spans its width over that scale.
    Arrange(mBoxes, width, mArrangeLists, mOffsets);
    const std::vector<glm::vec2>& offsets = mOffsets;
    const glm::vec3 up{0.f, 1.f, 0.f};
    last.valid = true;
    last.canvases.clear();
    last.locals.clear();
    last.width = width;
    last.right = right;
    for (std::size_t i = 0; i < mGroups.size(); ++i) {
        const Group& g = mGroups[i];
        // Each group is written once, with where it ends: a group that stays where it stood is no
        // move at all.
        glm::vec3 local = g.home;
        const glm::vec2 off = offsets[i];
        if (off != glm::vec2(0.f)) {
            // The screen offset in the world: a step across the view and a step up, as they show here.
            const glm::vec3 at = PositionAt(g.parentWorldOrNull(), g.home);
            glm::vec2 p0, pr, pu;
            if (OnScreen(cam, scale, at, p0) && OnScreen(cam, scale, at + right, pr) && OnScreen(cam, scale, at + up, pu)) {
                const glm::vec2 r = pr - p0, u = pu - p0;
                const float det = r.x * u.y - u.x * r.y;
                if (std::abs(det) >= 1e-6f) {
                    const float a = (off.x * u.y - u.x * off.y) / det;
                    const float b = (r.x * off.y - off.x * r.y) / det;
                    local = LocalFor(g.parentWorldOrNull(), at + a * right + b * up);
                }
            }
        }
        g.canvas->transform().set_local_position(local);
        last.canvases.push_back(g.canvas);
        last.locals.push_back(local);
    }
}
