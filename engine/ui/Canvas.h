#pragma once
// A canvas: the root of a widget tree. Screen canvases lie over the whole screen in a portrait
// layout 1080 units wide; the phone's width decides the scale (pixels per canvas unit =
// screen width / 1080), so a taller phone simply shows more canvas vertically. A screen wider than
// 9:16 is scaled by its height instead (1920 units tall) and the canvas stands centred on it. World canvases hang in
// the 3D scene (a troop's health bar, a spawner's own panel): their root node's size is in canvas
// units and the root's transform (usually a small scale) places them in the world.
//
// A screen canvas root is kept at the canvas centre, in canvas units, with no rotation and unit
// scale, so the world position of any widget under it is its canvas point (origin bottom-left,
// y up). Canvas nodes are drawn and hit in order of sort order, then creation; a nested canvas with
// override_sorting gets its own place in that order (floating texts over the HUD).
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
    int sort_order = 0;
    bool override_sorting = false;  // a nested canvas drawn in its own place in the sort order
    bool raycasts = true;           // pointer input reaches its widgets (off for health bars)
    Ref<Camera> world_camera;       // world canvases: the camera that sees them (main camera if empty)

    bool is_world_space() const { return root()->render_mode == RenderMode::WorldSpace; }
    // The canvas at the top of this one's tree (itself when it is not nested).
    Canvas* root() const;
    bool is_root() const { return root() == this; }
    // Draws as its own batch: a root canvas, or a nested one overriding the sort.
    bool is_batch_root() const { return is_root() || override_sorting; }
    int effective_sort_order() const;

    // Pixels per canvas unit of the screen canvases: screen width / 1080, or screen height / 1920
    // on a screen wider than 9:16.
    float scale_factor() const;
    float canvas_scale() const { return scale_factor(); }
    // Screen canvases: (1080, screen height / scale). World canvases: the root node's size.
    glm::vec2 canvas_size() const;

    // Screen pixels (origin top-left, as pointers report them) to canvas points (origin bottom-left,
    // y up) and back. Meaningful for screen canvases.
    glm::vec2 screen_to_canvas(glm::vec2 pixels) const;
    glm::vec2 canvas_to_screen(glm::vec2 canvasPoint) const;
    // Where a world point appears on this (screen) canvas, seen by `cam` (the main camera when null);
    // empty when the point is behind the camera or there is no camera.
    std::optional<glm::vec2> world_to_canvas(const glm::vec3& world, const Camera* cam = nullptr) const;

    // The camera a world canvas is seen through.
    Camera* camera() const;

    // Something in its tree changed since the UI pass last laid it out (the pass keeps this).
    bool layout_dirty() const { return mLayoutDirty; }
    void mark_layout_dirty() {
        mLayoutDirty = true;
        ++mChanges;
    }
    // Grows with every change reported in the tree whose top-most canvas this is (what marks it
    // for layout): figures worked out from the tree's nodes still hold while it stays the same.
    std::uint64_t change_count() const { return mChanges; }

    // Static helpers for code without a canvas at hand (same scale rule).
    static float scale_factor_for(glm::ivec2 screen);
    static glm::vec2 canvas_size_for(glm::ivec2 screen);
    // Pixels from the screen's left edge to the canvas's (0 unless the screen is wider than 9:16).
    static float left_for(glm::ivec2 screen);

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class UiSystem;
    bool mLayoutDirty = true;
    std::uint64_t mChanges = 0;
};

// Turns its object to face the camera every frame after the camera has moved: the health bars over
// troops stay readable however the camera pans.
class FaceCamera : public Behaviour {
public:
    Ref<Camera> camera;  // empty: the main camera

protected:
    void late_tick() override;
};

}  // namespace engine::ui
