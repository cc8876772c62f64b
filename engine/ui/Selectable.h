#pragma once
// The interactive widgets: buttons, toggles and sliders share an interactable flag and a colour
// tint of their target graphic by state (normal, highlighted under a mouse, pressed, disabled).
// Tints change at once: menus are used while the game is paused, and a fade would need a clock.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine::ui {

class Graphic;
class RectTransform;

template <class... Args>
using Callbacks = engine::Event<Args...>;

struct ColorBlock {
    glm::vec4 normal{1.f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.f;
};

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour, public PointerHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> target_graphic;  // empty: the graphic on the same object

    bool interactable() const { return mInteractable; }
    void set_interactable(bool on);
    // Its own flag and every canvas group above it.
    bool is_interactable() const;

    SelectionState state() const;
    // Writes the tint of the current state into the target graphic (the UI pass calls it each frame).
    void refresh_tint();

    bool handles_press() const override { return true; }
    void on_pointer_enter(const PointerData&) override { mHovered = true; }
    void on_pointer_exit(const PointerData&) override { mHovered = false; }
    void on_pointer_down(const PointerData&) override { mPressed = true; }
    void on_pointer_up(const PointerData&) override { mPressed = false; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    bool mInteractable = true;
    // component_version() + 1 of the object when it last had no graphic to tint (0: not known):
    // a health bar's slider has none, and is asked every frame.
    std::uint32_t mNoGraphicAt = 0;
    bool mHovered = false;
    bool mPressed = false;
};

class Button : public Selectable {
public:
    Callbacks<> on_click;

    // 1: fully lit; lower darkens the button and everything on it (0.2 is the "not yet" look of an
    // upgrade button). Only the look: interactable decides clicks.
    float grey_level() const { return mGrey; }
    void set_grey_level(float g);

    // What a tap does; also for game code that presses a button on the player's behalf.
    void press();

    void on_pointer_click(const PointerData&) override;

private:
    float mGrey = 1.f;
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    Callbacks<bool> on_value_changed;

    bool is_on() const { return mOn; }
    void set_is_on(bool on);  // notifies on change
    void set_is_on_without_notify(bool on);

    void on_pointer_click(const PointerData&) override;

private:
    void update_graphic();
    bool mOn = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fill_rect;    // stretched from the start to the value
    Ref<RectTransform> handle_rect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    Callbacks<float> on_value_changed;

    float min_value() const { return mMin; }
    float max_value() const { return mMax; }
    bool whole_numbers() const { return mWhole; }
    // Changing a bound or the rounding re-clamps the value (and notifies when that changes it).
    void set_min_value(float v);
    void set_max_value(float v);
    void set_whole_numbers(bool w);

    float value() const { return mValue; }
    // Clamped to min..max (rounded with whole numbers); callbacks run once, only when it changed.
    void set_value(float v);
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float n);

    bool handles_drag() const override { return true; }
    bool drags_immediately() const override { return true; }
    void on_pointer_down(const PointerData& p) override;
    void on_drag(const PointerData& p) override;

private:
    void set(float v, bool notify);
    float clamp_value(float v) const;
    void update_visuals();
    void set_from_pointer(const PointerData& p);

    float mMin = 0.f;
    float mMax = 1.f;
    bool mWhole = false;
    float mValue = 0.f;
};

}  // namespace engine::ui
