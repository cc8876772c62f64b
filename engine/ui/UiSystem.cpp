#include "engine/ui/UiSystem.h"

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::ui {

namespace {

Behaviour* find_handler(Entity& from, bool drag) {
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        Entity& e = t->entity();
        for (auto& comp : e.components()) {
            Behaviour* b = comp.get();
            if (b->is_destroying() || !b->enabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(b); h && (drag ? h->handles_drag() : h->handles_press())) return b;
        }
        if (const Canvas* c = e.get_component<Canvas>(); c && c->is_root()) break;
    }
    return nullptr;
}

PointerHandler* handler(const Ref<Behaviour>& r) {
    Behaviour* b = r.get();
    return b ? dynamic_cast<PointerHandler*>(b) : nullptr;
}

// A camera ray in a node's space: the point where it crosses the node's plane, and how far along.
std::optional<std::pair<glm::vec2, float>> ray_to_plane(const glm::mat4& world, const Ray& ray) {
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.f));
    if (std::abs(d.z) < 1e-8f) return std::nullopt;
    float t = -o.z / d.z;
    if (t < 0.f) return std::nullopt;
    glm::vec3 p = o + d * t;
    return std::make_pair(glm::vec2(p), t);
}

}  // namespace

Behaviour* find_press_handler(Entity& from) { return find_handler(from, false); }
Behaviour* find_drag_handler(Entity& from) { return find_handler(from, true); }

std::optional<glm::vec2> screen_to_local_point(const Transform& t, glm::vec2 px) {
    Canvas* c = t.entity().get_component_in_parent<Canvas>();
    if (!c) return std::nullopt;
    Canvas* root = c->root();
    glm::mat4 m = canvas_matrix_of(t);
    if (root->render_mode == RenderMode::ScreenSpaceOverlay) {
        glm::vec2 cp = root->screen_to_canvas(px);
        return glm::vec2(glm::inverse(m) * glm::vec4(cp, 0.f, 1.f));
    }
    Camera* cam = root->camera();
    if (!cam) return std::nullopt;
    auto hit = ray_to_plane(root->transform().local_to_world() * m, cam->screen_point_to_ray(px));
    if (!hit) return std::nullopt;
    return hit->first;
}

UiSystem::UiSystem(Engine& e) : mEngine(e) {
    mEngine.set_ui_change_listener(&UiSystem::on_change, this);
    mInputHook = mEngine.add_phase_hook(Phase::Input, [this] { on_input_phase(); });
    mLateHook = mEngine.add_phase_hook(Phase::AfterLateTick, [this] {
        update_layout();
        for (Selectable* s : mSelectables) s->refresh_tint();
    });
}

glm::vec2 UiSystem::measure_text(std::string_view text, float size, bool bold) const {
    if (!mTextMeasure) mTextMeasure = &mEngine.service<TextMeasure>();
    return mTextMeasure->measure(text, size, bold);
}

UiSystem::~UiSystem() {
    mEngine.set_ui_change_listener(nullptr, nullptr);
    mEngine.remove_phase_hook(mInputHook);
    mEngine.remove_phase_hook(mLateHook);
}

void UiSystem::add_canvas(Canvas* c) {
    if (std::find(mCanvases.begin(), mCanvases.end(), c) == mCanvases.end()) mCanvases.push_back(c);
}
void UiSystem::remove_canvas(Canvas* c) {
    mCanvases.erase(std::remove(mCanvases.begin(), mCanvases.end(), c), mCanvases.end());
    mWatches.erase(c);
}
void UiSystem::add_selectable(Selectable* s) {
    if (std::find(mSelectables.begin(), mSelectables.end(), s) == mSelectables.end()) mSelectables.push_back(s);
}
void UiSystem::remove_selectable(Selectable* s) {
    mSelectables.erase(std::remove(mSelectables.begin(), mSelectables.end(), s), mSelectables.end());
}

UiSystem::CanvasHosts::CanvasHosts(const Engine& e) {
    const auto& all = e.behaviours_of_type<Canvas>();
    hosts.reserve(all.size());
    for (Behaviour* b : all)
        if (!b->is_destroying()) hosts.push_back(&b->entity());
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
}

Canvas* UiSystem::CanvasHosts::root(Canvas* c) const {
    // Canvas::root() asks every ancestor for a Canvas component; here only ancestors known to
    // carry one are asked, which for a troop's health bar is none.
    Canvas* top = c;
    for (const Transform* t = c->transform().parent(); t; t = t->parent())
        if (carries(&t->entity()))
            if (Canvas* p = t->entity().get_component<Canvas>()) top = p;
    return top;
}

std::vector<Canvas*> UiSystem::draw_order() const { return batches(false); }

std::vector<Canvas*> UiSystem::batches(bool raycastingOnly) const {
    // The sort keys are read once per canvas: finding a canvas's root walks its parents, and a
    // battle has a world canvas over every troop, so a root walk per comparison was most of a frame.
    struct Key {
        Canvas* c;
        bool world;
        int sort;
        std::uint64_t id;
    };
    std::vector<Key> keys;
    keys.reserve(mCanvases.size());
    // Built on first need: a pointer test over a battle asks only about the few canvases that
    // take input, and those are known before any root is looked for.
    std::optional<CanvasHosts> hosts;
    for (Canvas* c : mCanvases) {
        if (!c->is_active_and_enabled()) continue;
        if (raycastingOnly && !c->raycasts) continue;
        if (!hosts) hosts.emplace(mEngine);
        Canvas* root = hosts->root(c);
        if ((root != c && !c->override_sorting) || !root->is_active_and_enabled()) continue;
        if (raycastingOnly && (!c->raycasts || !root->raycasts)) continue;
        keys.push_back({c, root->render_mode == RenderMode::WorldSpace, c->sort_order, c->entity().id()});
    }
    // World canvases lie under the screen ones; then sort order; then creation.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.world != b.world) return a.world;
        if (a.sort != b.sort) return a.sort < b.sort;
        return a.id < b.id;
    });
    std::vector<Canvas*> out;
    out.reserve(keys.size());
    for (const Key& k : keys) out.push_back(k.c);
    return out;
}

std::vector<RaycastHit> UiSystem::raycast_all(glm::vec2 px) const {
    std::vector<std::vector<RaycastHit>> screenBatches;
    std::vector<RaycastHit> worldHits;
    std::vector<int> worldSort;
    // Canvases that take no pointer input cannot be hit: they are left out before the sort.
    for (Canvas* batch : batches(true)) {
        Canvas* root = batch->root();
        const bool world = root->render_mode == RenderMode::WorldSpace;
        glm::vec2 cp = world ? glm::vec2(0.f) : root->screen_to_canvas(px);
        Ray ray;
        glm::mat4 rootWorld(1.f);
        if (world) {
            Camera* cam = root->camera();
            if (!cam) continue;
            ray = cam->screen_point_to_ray(px);
            rootWorld = root->transform().local_to_world();
        }
        std::vector<RaycastHit> hits;
        detail::walk_batch(*batch, [&](Graphic& g, const detail::WalkState& st) {
            if (!g.raycast_target || !st.blocks) return;
            const RectTransform* rt = g.rect_transform();
            if (!rt) return;
            glm::vec2 local;
            float dist = 0.f;
            if (world) {
                auto h = ray_to_plane(rootWorld * st.matrix, ray);
                if (!h) return;
                local = h->first;
                dist = h->second;
            } else {
                if (st.has_clip && !st.clip.contains(cp)) return;
                local = glm::vec2(glm::inverse(st.matrix) * glm::vec4(cp, 0.f, 1.f));
            }
            if (!st.rect.contains(local)) return;
            hits.push_back({&g, root, dist});
        });
        // Later in the walk is drawn later, so on top.
        std::reverse(hits.begin(), hits.end());
        if (world) {
            for (auto& h : hits) {
                worldHits.push_back(h);
                worldSort.push_back(batch->sort_order);
            }
        } else {
            screenBatches.push_back(std::move(hits));
        }
    }
    // Screen batches came in draw order: the last one is on top.
    std::vector<RaycastHit> out;
    for (auto it = screenBatches.rbegin(); it != screenBatches.rend(); ++it) out.insert(out.end(), it->begin(), it->end());
    // World hits: higher sort order first, then nearer, then drawn later.
    std::vector<std::size_t> idx(worldHits.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        if (worldSort[a] != worldSort[b]) return worldSort[a] > worldSort[b];
        return worldHits[a].distance < worldHits[b].distance;
    });
    for (std::size_t i : idx) out.push_back(worldHits[i]);
    return out;
}

RaycastHit UiSystem::raycast(glm::vec2 px) const {
    auto all = raycast_all(px);
    return all.empty() ? RaycastHit{} : all.front();
}

bool UiSystem::press_began_over_ui() const {
    for (auto& [finger, f] : mFingers)
        if (f.down && f.began_over_ui) return true;
    return false;
}

unsigned char UiSystem::role_of(Behaviour& b) {
    // One lookup by the component's dynamic type instead of three dynamic_casts per component of
    // every node: a battle lays out a health bar per troop twice a frame.
    return mRoles.get(&typeid(b), [&b] {
        unsigned char r = dynamic_cast<RectTransform*>(&b) ? RoleRect : RoleNone;
        if (dynamic_cast<ContentSizeFitter*>(&b))
            r |= RoleFitter | RoleRead;
        else if (dynamic_cast<LayoutGroup*>(&b))
            r |= RoleGroup | RoleRead;
        else if (dynamic_cast<Text*>(&b) || dynamic_cast<LayoutElement*>(&b))
            r |= RoleRead;
        return r;
    });
}

UiSystem::Watch::Kind UiSystem::kind_of(Behaviour& b) {
    return mKinds.get(&typeid(b), [&b] {
        if (dynamic_cast<Text*>(&b)) return Watch::Kind::Text;
        if (dynamic_cast<LayoutElement*>(&b)) return Watch::Kind::Element;
        if (dynamic_cast<ContentSizeFitter*>(&b)) return Watch::Kind::Fitter;
        if (dynamic_cast<HorizontalOrVerticalLayoutGroup*>(&b)) return Watch::Kind::Row;
        if (dynamic_cast<GridLayoutGroup*>(&b)) return Watch::Kind::Grid;
        return Watch::Kind::Other;
    });
}

void UiSystem::read_settings(const Watch& w, std::array<float, 14>& v) {
    v.fill(0.f);
    Behaviour& b = *w.raw;
    v[0] = b.enabled() ? 1.f : 0.f;
    auto flag = [](bool f) { return f ? 1.f : 0.f; };
    auto group = [&](const LayoutGroup& g) {
        v[1] = g.padding.left;
        v[2] = g.padding.right;
        v[3] = g.padding.top;
        v[4] = g.padding.bottom;
        v[5] = static_cast<float>(g.child_alignment);
    };
    switch (w.kind) {
        case Watch::Kind::Text: {
            const auto& t = static_cast<const Text&>(b);
            v[1] = t.font_size;
            v[2] = flag(t.bold);
            v[3] = flag(t.best_fit);
            v[4] = t.best_fit_min;
            v[5] = t.best_fit_max;
            break;
        }
        case Watch::Kind::Element: {
            const auto& le = static_cast<const LayoutElement&>(b);
            v[1] = flag(le.ignore_layout);
            v[2] = le.min_width;
            v[3] = le.min_height;
            v[4] = le.preferred_width;
            v[5] = le.preferred_height;
            v[6] = le.flexible_width;
            v[7] = le.flexible_height;
            break;
        }
        case Watch::Kind::Fitter: {
            const auto& f = static_cast<const ContentSizeFitter&>(b);
            v[1] = static_cast<float>(f.horizontal_fit);
            v[2] = static_cast<float>(f.vertical_fit);
            break;
        }
        case Watch::Kind::Row: {
            const auto& hv = static_cast<const HorizontalOrVerticalLayoutGroup&>(b);
            group(hv);
            v[6] = hv.spacing;
            v[7] = flag(hv.control_child_width);
            v[8] = flag(hv.control_child_height);
            v[9] = flag(hv.child_force_expand_width);
            v[10] = flag(hv.child_force_expand_height);
            v[11] = flag(hv.reverse_arrangement);
            break;
        }
        case Watch::Kind::Grid: {
            const auto& gr = static_cast<const GridLayoutGroup&>(b);
            group(gr);
            v[6] = gr.cell_size.x;
            v[7] = gr.cell_size.y;
            v[8] = gr.spacing.x;
            v[9] = gr.spacing.y;
            v[10] = static_cast<float>(gr.start_axis);
            v[11] = static_cast<float>(gr.constraint);
            v[12] = static_cast<float>(gr.constraint_count);
            break;
        }
        case Watch::Kind::Other:
            break;
    }
}

bool UiSystem::watches_changed(const Canvas* c) const {
    auto it = mWatches.find(c);
    if (it == mWatches.end()) return false;
    std::array<float, 14> now;
    for (const Watch& w : it->second) {
        if (!w.component) return true;
        if (w.kind == Watch::Kind::Text && static_cast<const Text*>(w.raw)->text != w.text) return true;
        read_settings(w, now);
        // Bit for bit, as the transforms compare: a setting written with the value it held is no change.
        for (std::size_t i = 0; i < now.size(); ++i)
            if (std::bit_cast<std::uint32_t>(now[i]) != std::bit_cast<std::uint32_t>(w.values[i])) return true;
    }
    return false;
}

void UiSystem::layout_tree(Transform& t, const UiRect& parentRect, const Canvas* top) {
    Entity& e = t.entity();
    if (!e.active_self() || e.is_detached()) return;
    // The node's rect is its first RectTransform; the roles are read once for all the passes below.
    const auto& comps = e.components();
    RectTransform* rt = nullptr;
    unsigned char any = RoleNone;
    for (auto& comp : comps) {
        Behaviour* b = comp.get();
        if (b->is_destroying()) continue;
        const unsigned char r = role_of(*b);
        if ((r & RoleRect) && !rt) rt = static_cast<RectTransform*>(b);
        any |= r;
        if ((r & RoleRead) && mCollecting) {
            Watch& w = mCollecting->emplace_back();
            w.component = Ref<Behaviour>(b);
            w.raw = b;
            w.kind = kind_of(*b);
            if (w.kind == Watch::Kind::Text) w.text = static_cast<const Text*>(b)->text;
            read_settings(w, w.values);
        }
    }
    // The top of the walk is the root canvas, which keeps its own place.
    if (rt && !top) rt->keep_anchored_position(parentRect);
    if (any & (RoleFitter | RoleGroup)) {
        bool hasGroup = false;
        for (auto& comp : comps) {
            Behaviour* b = comp.get();
            if (!b->enabled() || b->is_destroying()) continue;
            const unsigned char r = role_of(*b);
            if (r & RoleFitter) static_cast<ContentSizeFitter*>(b)->apply();
            hasGroup = hasGroup || (r & RoleGroup);
        }
        if (hasGroup)
            for (auto& comp : comps) {
                Behaviour* b = comp.get();
                if (!b->enabled() || b->is_destroying()) continue;
                if (role_of(*b) & RoleGroup) static_cast<LayoutGroup*>(b)->arrange();
            }
    }
    if (t.children().empty()) return;
    // This node's rect after its fitters and groups had their say, as its children's parent rect.
    const UiRect own = top ? RectTransform::root_rect(*top, rt) : rt ? rt->rect_in(parentRect) : UiRect{};
    for (Transform* c : t.children()) layout_tree(*c, own, nullptr);
}

void UiSystem::on_change(void* self, Entity& changed) {
    (void)self;
    // The top-most canvas above the object (itself included) is the tree's; an object under no
    // canvas changes no layout. Most reports come from the widgets themselves, a few levels down.
    Canvas* top = nullptr;
    for (Transform* t = &changed.transform(); t; t = t->parent())
        if (Canvas* c = t->entity().get_component<Canvas>()) top = c;
    if (top) top->mark_layout_dirty();
}

void UiSystem::update_layout() {
    // A new screen size resizes every screen canvas.
    const bool resized = mEngine.screen_size() != mLaidOutScreen;
    mLaidOutScreen = mEngine.screen_size();
    bool any = resized;
    for (Canvas* c : mCanvases) {
        if (!c->mLayoutDirty && watches_changed(c)) c->mLayoutDirty = true;
        any = any || c->mLayoutDirty;
    }
    if (!any) return;
    auto canvases = mCanvases;  // layout code may not add canvases, but stay safe
    const CanvasHosts hosts(mEngine);
    for (Canvas* c : canvases) {
        if (!resized && !c->mLayoutDirty) continue;
        // Cleared first: whatever this pass moves marks the tree again for the next one. A nested
        // canvas is laid out with its tree, whose top canvas takes the marks.
        c->mLayoutDirty = false;
        if (hosts.root(c) != c || !c->entity().active_in_hierarchy()) continue;
        ++mLayoutsDone;
        if (c->render_mode == RenderMode::ScreenSpaceOverlay) {
            // Pinned at the canvas centre so widget world positions are canvas points.
            Transform& t = c->transform();
            t.set_local_scale(glm::vec3(1.f));
            t.set_rotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            t.set_position(glm::vec3(c->canvas_size() * 0.5f, 0.f));
        }
        std::vector<Watch>& watches = mWatches[c];
        watches.clear();
        mCollecting = &watches;
        layout_tree(c->transform(), UiRect{}, c);
        mCollecting = nullptr;
    }
}

void UiSystem::update_hover(FingerState& f, const PointerData& d, Behaviour* now) {
    Behaviour* before = f.hover.get();
    if (before == now) return;
    if (PointerHandler* h = handler(f.hover)) h->on_pointer_exit(d);
    f.hover = Ref<Behaviour>(now);
    if (PointerHandler* h = handler(f.hover)) h->on_pointer_enter(d);
}

void UiSystem::route(const PointerEvent& ev) {
    FingerState& f = mFingers[ev.finger];
    PointerData d;
    d.finger = ev.finger;
    d.position = ev.position;
    d.press_position = f.press_pos;
    d.delta = ev.position - f.last_pos;
    d.canvas = f.canvas;

    switch (ev.type) {
        case PointerEvent::Type::Down: {
            if (f.down) {
                // A second down without an up (a lost release): finish the old press quietly.
                if (PointerHandler* h = handler(f.press)) h->on_pointer_up(d);
                if (f.dragging)
                    if (PointerHandler* h = handler(f.drag)) h->on_end_drag(d);
            }
            Ref<Behaviour> hover = f.hover;
            f = FingerState{};
            f.hover = hover;
            f.down = true;
            f.press_pos = f.last_pos = ev.position;
            d.press_position = ev.position;
            d.delta = glm::vec2(0.f);
            RaycastHit hit = raycast(ev.position);
            Behaviour* press = nullptr;
            Behaviour* drag = nullptr;
            if (hit.graphic) {
                f.began_over_ui = true;
                f.canvas = d.canvas = hit.canvas;
                press = find_press_handler(hit.graphic->entity());
                drag = find_drag_handler(hit.graphic->entity());
            }
            update_hover(f, d, press);
            f.press = Ref<Behaviour>(press);
            f.drag = Ref<Behaviour>(drag);
            if (PointerHandler* h = handler(f.press)) {
                h->on_pointer_down(d);
                f.eligible_for_click = true;
            }
            if (PointerHandler* h = handler(f.drag)) {
                if (f.drag.get() != f.press.get()) h->on_pointer_down(d);
                if (h->drags_immediately()) {
                    f.dragging = true;
                    h->on_begin_drag(d);
                }
            }
            break;
        }
        case PointerEvent::Type::Move:
        case PointerEvent::Type::Up: {
            if (f.down && d.delta != glm::vec2(0.f)) {
                if (!f.dragging && f.drag && glm::length(ev.position - f.press_pos) >= drag_threshold_pixels) {
                    // The drag takes over: a button under a scrolling finger is not clicked.
                    f.dragging = true;
                    if (f.press.get() != f.drag.get()) {
                        if (PointerHandler* h = handler(f.press)) h->on_pointer_up(d);
                        f.press.reset();
                        f.eligible_for_click = false;
                    }
                    if (PointerHandler* h = handler(f.drag)) h->on_begin_drag(d);
                }
                if (f.dragging)
                    if (PointerHandler* h = handler(f.drag)) h->on_drag(d);
            }
            f.last_pos = ev.position;
            if (ev.type == PointerEvent::Type::Move) {
                RaycastHit hit = raycast(ev.position);
                update_hover(f, d, hit.graphic ? find_press_handler(hit.graphic->entity()) : nullptr);
                break;
            }
            if (!f.down) break;
            if (PointerHandler* h = handler(f.press)) {
                h->on_pointer_up(d);
                if (f.eligible_for_click) {
                    RaycastHit hit = raycast(ev.position);
                    Behaviour* under = hit.graphic ? find_press_handler(hit.graphic->entity()) : nullptr;
                    if (under == f.press.get()) h->on_pointer_click(d);
                }
            }
            if (f.dragging)
                if (PointerHandler* h = handler(f.drag)) h->on_end_drag(d);
            // A finger lifted is gone from the screen: nothing stays highlighted under it.
            update_hover(f, d, nullptr);
            mFingers.erase(ev.finger);
            break;
        }
    }
}

void UiSystem::on_input_phase() {
    update_layout();
    const auto events = mEngine.input().frame_events();  // a handler may queue more for next frame
    for (const PointerEvent& ev : events) route(ev);
}

bool UiSystem::is_pointer_over_ui() const {
    if (mCanvases.empty()) return false;
    if (raycast(mEngine.input().pointer_position()).graphic) return true;
    for (const auto& [finger, f] : mFingers)
        if (f.down && raycast(f.last_pos).graphic) return true;
    return false;
}

}  // namespace engine::ui
