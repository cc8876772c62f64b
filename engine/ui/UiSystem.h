#pragma once
// The UI service: keeps the canvases, runs the layout pass and routes pointer input.
//
// Each frame, in the engine's input phase (after the pointer events of the frame were applied, and
// before any behaviour ticks): layout, then every pointer event goes to the TOP-MOST raycast target
// under it. Top-most means drawn last: canvases by sort order (world canvases below screen ones),
// then hierarchy order, later siblings on top. So a panel over a button takes the touch even where
// the panel has no button of its own. A click is a press and a release on the same handler without a
// drag in between. None of this reads scaled time, so menus work while the game is paused.
// The layout pass runs again after late tick, so draws see this frame's changes. Each pass lays out
// only the trees in which something changed since they were last laid out (a node moved, resized,
// re-anchored, added, removed, shown or hidden, a text changed, the screen resized), so a tree that
// changed between frames is laid out before input, one that changed during the frame before it is
// drawn, and a still one costs nothing. A pass that moves something leaves its tree marked, so the
// next pass looks at it again until nothing moves.
//
//   auto& ui = engine.service<engine::ui::UiSystem>();
//   if (input.pointer_down() && !ui.is_pointer_over_ui()) StartCameraDrag();
#include "engine/core/Engine.h"
#include "engine/core/TypeMemo.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class TextMeasure;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // root canvas
    float distance = 0.f;      // world canvases: along the camera ray
};

class UiSystem : public Service {
public:
    explicit UiSystem(Engine& e);
    ~UiSystem() override;

    // Pixels a finger must travel before a press becomes a drag (a scroll view takes over from the
    // button under the finger).
    float drag_threshold_pixels = 10.f;

    // Width and height of a text at a font size, from the engine's TextMeasure (the backend's).
    glm::vec2 measure_text(std::string_view text, float size, bool bold) const;

    // Canvases whose batches draw (root canvases and nested ones overriding the sort), in draw order.
    std::vector<Canvas*> draw_order() const;

    // Graphics under a screen point, top-most first.
    std::vector<RaycastHit> raycast_all(glm::vec2 screenPixels) const;
    // The top-most one only (graphic null when none).
    RaycastHit raycast(glm::vec2 screenPixels) const;

    // The pointer (mouse or any held finger) is over a raycast target. Asked when needed rather than
    // tested every frame: most frames nothing asks, and a battle HUD's pointer test is not cheap.
    bool is_pointer_over_ui() const;
    // A press that began on the UI is still held (a drag that left its button still belongs to it).
    bool press_began_over_ui() const;
    bool is_point_over_ui(glm::vec2 screenPixels) const { return raycast(screenPixels).graphic != nullptr; }

    // Layout groups, fitters and anchored positions of every canvas tree that changed. Runs by
    // itself twice a frame; call it after building a tree when its rects are needed before the
    // next frame.
    void update_layout();
    // Trees laid out since the UI system was made (tests and benchmarks of the change tracking).
    std::uint64_t layouts_done() const { return mLayoutsDone; }

    // Used by the widgets themselves.
    void add_canvas(Canvas* c);
    void remove_canvas(Canvas* c);
    void add_selectable(Selectable* s);
    void remove_selectable(Selectable* s);
    Engine& engine() { return mEngine; }

private:
    // draw_order(), optionally only the batches that take pointer input.
    std::vector<Canvas*> batches(bool raycastingOnly) const;
    struct FingerState {
        Ref<Behaviour> press;  // the handler that got the down
        Ref<Behaviour> drag;   // the handler that drags (may be the same)
        Ref<Behaviour> hover;
        Canvas* canvas = nullptr;
        glm::vec2 press_pos{0.f};
        glm::vec2 last_pos{0.f};
        bool down = false;
        bool dragging = false;
        bool eligible_for_click = false;
        bool began_over_ui = false;
    };

    void on_input_phase();
    // Marks the tree `changed` sits in (its top-most canvas) for the next pass.
    static void on_change(void* self, Entity& changed);
    void route(const PointerEvent& ev);
    void update_hover(FingerState& f, const PointerData& d, Behaviour* handler);
    // The objects that carry a canvas, gathered once for a pass over all canvases: a sorted list,
    // which a battle's thousands of health-bar canvases fill far faster than a hash set.
    struct CanvasHosts {
        explicit CanvasHosts(const Engine& e);
        Canvas* root(Canvas* c) const;  // what c->root() answers
        bool carries(const Entity* e) const { return std::binary_search(hosts.begin(), hosts.end(), e); }
        std::vector<const Entity*> hosts;
    };
    // What the layout pass does with a component, as bits: it is the node's rect, a fitter, a group,
    // or a component whose open settings the layout reads (a text's size, a layout element).
    enum LayoutRole : unsigned char { RoleNone = 0, RoleRect = 1, RoleFitter = 2, RoleGroup = 4, RoleRead = 8 };
    // What a pass read from a component whose settings are open fields (texts, groups, fitters,
    // layout elements): compared at each later pass, so a field written directly, without a setter
    // to report it, still has its tree laid out again.
    struct Watch {
        enum class Kind : unsigned char { Text, Element, Fitter, Row, Grid, Other };
        Ref<Behaviour> component;
        Behaviour* raw = nullptr;  // read through `kind` while `component` is alive
        Kind kind = Kind::Other;
        std::string text;
        std::array<float, 14> values{};
    };
    Watch::Kind kind_of(Behaviour& b);
    engine::detail::TypeMemo<Watch::Kind> mKinds;
    // The settings as numbers (a text's string kept apart).
    static void read_settings(const Watch& w, std::array<float, 14>& out);
    bool watches_changed(const Canvas* c) const;
    unsigned char role_of(Behaviour& b);
    // `top`: the root canvas when t is its object (the start of the walk), else null.
    void layout_tree(Transform& t, const UiRect& parentRect, const Canvas* top);
    engine::detail::TypeMemo<unsigned char> mRoles;

    Engine& mEngine;
    mutable TextMeasure* mTextMeasure = nullptr;  // found on the first measure
    std::vector<Canvas*> mCanvases;
    std::vector<Selectable*> mSelectables;
    std::map<int, FingerState> mFingers;
    int mInputHook = 0;
    int mLateHook = 0;
    glm::ivec2 mLaidOutScreen{-1, -1};                               // the screen size of the last pass
    std::unordered_map<const Canvas*, std::vector<Watch>> mWatches;  // per root canvas, from its last layout
    std::vector<Watch>* mCollecting = nullptr;                       // the list of the tree being laid out
    std::uint64_t mLayoutsDone = 0;
};

// A screen point in a node's own space (pivot at the origin): through the canvas scale for screen
// canvases, where the camera ray meets the node's plane for world canvases. Empty when the ray
// misses the plane or the node is not under a canvas.
std::optional<glm::vec2> screen_to_local_point(const Transform& t, glm::vec2 screenPixels);

// The handler up the tree from a hit object: the first enabled component that handles presses (or
// drags), stopping at the canvas root.
Behaviour* find_press_handler(Entity& from);
Behaviour* find_drag_handler(Entity& from);

}  // namespace engine::ui
