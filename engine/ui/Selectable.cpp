/*
 * Keeps the state of buttons, toggles and sliders, and shows it on their graphics. Pointer events
 * set the hovered and pressed flags; state() combines these with interactability, and refresh_tint
 * turns the result into a colour. A widget is registered with the UiSystem while enabled. Toggle
 * and Slider store a new value first, then update their visuals, then run callbacks, so a listener
 * finds the widget already consistent.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// --- Selectable ---

void Selectable::set_interactable(bool on) {
    mInteractable = on;
    refresh_tint();
}

bool Selectable::is_interactable() const { return mInteractable && group_state_of(entity()).interactable; }

// The order matters: disabled wins over the pointer flags. A press also needs the pointer over the
// widget, so sliding off while held shows Normal and sliding back shows Pressed again.
SelectionState Selectable::state() const {
    if (!is_interactable()) return SelectionState::Disabled;
    if (mPressed && mHovered) return SelectionState::Pressed;
    if (mHovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::refresh_tint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = target_graphic.get();
    if (!g) {
        // The image added after the button, too; a miss holds until a component is added.
        const std::uint32_t v = entity().component_version() + 1;
        // No component was added since the last failed search, so searching again would find
        // nothing.
        if (mNoGraphicAt == v) return;
        g = entity().get_component<Graphic>();
        if (!g) {
            mNoGraphicAt = v;
            return;
        }
    }
    glm::vec4 c = colors.normal;
    switch (state()) {
        case SelectionState::Normal:
            c = colors.normal;
            break;
        case SelectionState::Highlighted:
            c = colors.highlighted;
            break;
        case SelectionState::Pressed:
            c = colors.pressed;
            break;
        case SelectionState::Disabled:
            c = colors.disabled;
            break;
    }
    // The multiplier scales alpha as well: a disabled alpha of 0.5 with a multiplier of 2 becomes
    // 1.
    g->set_tint(c * colors.multiplier);
}

void Selectable::on_create() {
    if (!target_graphic) target_graphic = entity().get_component<Graphic>();
}

void Selectable::on_enable() {
    engine().service<UiSystem>().add_selectable(this);
    refresh_tint();
}

void Selectable::on_disable() {
    // Cleared so that a widget enabled again does not start out hovered or pressed by an old
    // pointer.
    mHovered = mPressed = false;
    if (auto* s = engine().find_service<UiSystem>()) s->remove_selectable(this);
    refresh_tint();
}

// The UiSystem was handed a plain `this`, which must not stay registered once the object is gone.
void Selectable::on_destroy() {
    if (auto* s = engine().find_service<UiSystem>()) s->remove_selectable(this);
}

// --- Button ---

void Button::set_grey_level(float g) { mGrey = std::clamp(std::isnan(g) ? 1.f : g, 0.f, 1.f); }

// Clicks and game code both come through here, so the same checks hold for either.
void Button::press() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_click.invoke();
}

void Button::on_pointer_click(const PointerData&) { press(); }

// --- Toggle ---

void Toggle::set_is_on(bool on) {
    // Also ends the loop when a listener sets the same value again, since mOn is stored before the
    // callbacks run.
    if (on == mOn) return;
    mOn = on;
    update_graphic();
    on_value_changed.invoke(mOn);
}

// Has no early return, so it brings the graphic in line even when the value stays the same.
void Toggle::set_is_on_without_notify(bool on) {
    mOn = on;
    update_graphic();
}

void Toggle::update_graphic() {
    if (Graphic* g = graphic.get()) g->set_enabled(mOn);
}

void Toggle::on_pointer_click(const PointerData&) {
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!mOn);
}

// --- Slider ---

float Slider::clamp_value(float v) const {
    if (std::isnan(v)) v = mMin;
    // The bounds may be given in reverse, and std::clamp requires its low bound not to exceed the
    // high one.
    float lo = std::min(mMin, mMax), hi = std::max(mMin, mMax);
    v = std::clamp(v, lo, hi);
    if (mWhole) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float nv = clamp_value(v);
    if (nv == mValue) return;
    mValue = nv;
    update_visuals();
    if (notify) on_value_changed.invoke(mValue);
}

void Slider::set_value(float v) { set(v, true); }

void Slider::set_value_without_notify(float v) {
    set(v, false);
    // set() returns early on an unchanged value, so the visuals are refreshed here regardless.
    update_visuals();
}

void Slider::set_min_value(float v) {
    mMin = v;
    set(mValue, true);
    update_visuals();
}

void Slider::set_max_value(float v) {
    mMax = v;
    set(mValue, true);
    // The value can stay while its share of the range changes: at value 1, raising the maximum
    // from 1 to 2 moves the handle from the end to the middle.
    update_visuals();
}

void Slider::set_whole_numbers(bool w) {
    mWhole = w;
    set(mValue, true);
    update_visuals();
}

float Slider::normalized_value() const {
    // An empty range has no fraction to give, and dividing by it would be undefined.
    if (std::abs(mMax - mMin) < 1e-6f) return 0.f;
    // Reversed bounds work too, as both differences change sign: from 10 to 0, a value of 2.5
    // gives 0.75.
    return std::clamp((mValue - mMin) / (mMax - mMin), 0.f, 1.f);
}

void Slider::set_normalized_value(float n) { set_value(mMin + (mMax - mMin) * std::clamp(n, 0.f, 1.f)); }

// Positions are written as anchors, fractions of the parent's rect, so they follow when the parent
// is resized. At 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans
// 0.7 to 1 and the handle sits at 0.7. The other axis keeps the full 0 to 1.
void Slider::update_visuals() {
    float n = normalized_value();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fill_rect.get()) {
        glm::vec2 lo(0.f), hi(1.f);
        if (reversed)
            lo[axis] = 1.f - n;
        else
            hi[axis] = n;
        f->set_anchors(lo, hi);
    }
    if (RectTransform* h = handle_rect.get()) {
        glm::vec2 lo(0.f), hi(1.f);
        lo[axis] = hi[axis] = reversed ? 1.f - n : n;
        h->set_anchors(lo, hi);
    }
}

void Slider::set_from_pointer(const PointerData& p) {
    // The area the handle or fill slides in; the slider's own rect without either.
    const Transform* area = &transform();
    // The parent is measured because the anchors set by update_visuals are fractions of it; the
    // handle's parent is preferred over the fill's.
    if (RectTransform* h = handle_rect.get(); h && h->transform().parent())
        area = h->transform().parent();
    else if (RectTransform* f = fill_rect.get(); f && f->transform().parent())
        area = f->transform().parent();
    const RectTransform* art = RectTransform::of(area->entity());
    if (!art) return;
    auto local = screen_to_local_point(*area, p.position);
    if (!local) return;
    UiRect r = art->local_rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0.f) return;
    // In an area starting at -100 and 200 long, a pointer at 50 gives 0.75, or 0.25 after the
    // reversal below. Pointers outside the area hold the nearer end.
    float n = std::clamp(((*local)[axis] - r.min[axis]) / r.size[axis], 0.f, 1.f);
    set_normalized_value(reversed ? 1.f - n : n);
}

void Slider::on_pointer_down(const PointerData& p) {
    // The base class records the press, without which state() would not report Pressed.
    Selectable::on_pointer_down(p);
    if (is_interactable()) set_from_pointer(p);
}

// Interactability is checked on every drag event, so a slider disabled in the middle of a drag
// stops following the pointer.
void Slider::on_drag(const PointerData& p) {
    if (is_interactable()) set_from_pointer(p);
}

}  // namespace engine::ui
