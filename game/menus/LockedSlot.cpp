/*
 * Answers a tap on something locked with a shake of the node and a hint beside it. The static
 * Refuse does the work: it adds a SlotShake on first use, finds or builds the one hint of the root
 * canvas, places it, sets its text and starts a delayed fade that hides it again. Because a canvas
 * has a single hint, a new refusal takes it over from the slot before. Shake and fade run on
 * unscaled time, so a paused game does not stop them.
 */
#include "game/menus/LockedSlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Ui.h"
#include "game/menus/MenuWidgets.h"

namespace ui = engine::ui;

namespace {
constexpr glm::vec2 kHintSize{820.f, 120.f};
constexpr float kHintGap = 40.f;  // between the slot and the hint
constexpr float kScreenMargin = 20.f;

// Shakes its object sideways about where it stood; a shake during a shake starts again from there.
class SlotShake : public engine::Behaviour {
public:
    void Play(float time, float distance) {
        ui::RectTransform* rt = ui::RectTransform::of(entity());
        if (!rt) return;
        // The home position is taken only at rest. Read in mid-shake it would include the current
        // swing, and repeated taps would make the slot wander.
        if (mShaking) {
            engine::tween::kill(*this);
        } else {
            mHome = rt->anchored_position();
        }
        mShaking = true;
        const glm::vec2 home = mHome;
        engine::Ref<ui::RectTransform> node(rt);
        // While t goes from 0 to 1 the sine makes four full swings and (1 - t) shrinks them: with
        // a distance of 14, t = 1/16 gives about 13.1 and t = 1 gives 0.
        engine::tween::value(*this, 0.f, 1.f, time,
                             [node, home, distance](float t) {
                                 // Four swings that die away, ending exactly where it stood.
                                 const float swing = std::sin(t * 8.f * std::numbers::pi_v<float>) * (1.f - t) * distance;
                                 if (ui::RectTransform* r = node.get()) r->set_anchored_position(home + glm::vec2(swing, 0.f));
                             })
            .ease(engine::Ease::Linear)
            .unscaled()
            .on_complete([this, node, home] {
                mShaking = false;
                if (ui::RectTransform* r = node.get()) r->set_anchored_position(home);
            });
    }

private:
    glm::vec2 mHome{0.f};
    bool mShaking = false;
};

ui::Canvas* RootCanvas(const engine::Entity& node) {
    const ui::Canvas* c = node.get_component_in_parent<ui::Canvas>();
    return c ? c->root() : nullptr;
}

glm::vec2 HintPlace(const ui::Canvas& root, const engine::Entity& slot);

// Keeps the hint next to its slot while it shows: a page still sliding in, or scrolled, carries
// the slot along.
class HintFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mSlot;

protected:
    // Placed late in the frame, after the normal ticks have moved the slot. Once the slot is gone
    // the hint stays at its last place until it fades.
    void late_tick() override {
        engine::Entity* slot = mSlot.get();
        ui::Canvas* root = RootCanvas(entity());
        if (!slot || !root) return;
        if (auto* rt = ui::RectTransform::of(entity())) rt->set_anchored_position(HintPlace(*root, *slot));
    }
};

engine::Entity* FindHint(const ui::Canvas& root) {
    engine::Transform* t = root.transform().find(LockedSlot::HINT_NAME);
    return t ? &t->entity() : nullptr;
}

// Builds the hint once per canvas; afterwards it is only hidden and shown. FindHint knows it by
// its name under the canvas, and LockedSlot::Hint looks for its child "Text", so both names must
// stay.
engine::Entity* MakeHint(engine::Engine& e, ui::Canvas& root) {
    engine::Entity* hint = nullptr;
    e.build([&] {
        hint =
            ui::make_node(e, std::string(LockedSlot::HINT_NAME), &root.transform(), MenuWidgets::At({0.5f, 0.5f}, kHintSize, {0.f, 0.f}));
        // A hint never takes a tap: the player taps on through it.
        hint->add_component<ui::CanvasGroup>()->blocks_raycasts = false;
        hint->add_component<HintFollow>();
        MenuWidgets::Picture(e, "Plate", &hint->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true,
                             MenuWidgets::Hit::Passes);
        ui::Text* text = MenuWidgets::Label(e, "Text", &hint->transform(), "", ui::NodeSpec::stretch(18.f), 44.f,
                                            ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        text->color = MenuWidgets::kGold;
        text->best_fit = true;
        text->best_fit_min = 24.f;
        text->best_fit_max = 44.f;
    });
    return hint;
}

// The hint's place in the canvas's centre frame: over the slot, or under it near the top of the
// screen, never past the screen's edges.
glm::vec2 HintPlace(const ui::Canvas& root, const engine::Entity& slot) {
    const glm::vec2 half = root.canvas_size() * 0.5f;
    const glm::vec2 at = glm::vec2(slot.transform().position()) - half;
    const ui::RectTransform* rt = ui::RectTransform::of(slot);
    const float slotHalf = rt ? rt->size().y * 0.5f : 0.f;
    // On a canvas of 1080 by 1920, take a slot 124 high at (-440, 840) from the centre: rise is 62
    // + 40 + 60 = 162, so the hint's top would reach 1062, past the limit of 940, and y flips to
    // 678. Its x is held at -110, because half of the hint's 820 has to fit.
    const float rise = slotHalf + kHintGap + kHintSize.y * 0.5f;
    float y = at.y + rise;
    if (y + kHintSize.y * 0.5f > half.y - kScreenMargin) y = at.y - rise;
    // On a canvas too small for the hint the limit becomes 0, not negative: std::clamp needs a
    // lower bound that is not above the upper one. The hint is then centred.
    const float xMax = std::max(0.f, half.x - kHintSize.x * 0.5f - kScreenMargin);
    const float yMax = std::max(0.f, half.y - kHintSize.y * 0.5f - kScreenMargin);
    return {std::clamp(at.x, -xMax, xMax), std::clamp(y, -yMax, yMax)};
}
}  // namespace

void LockedSlot::Refuse() {
    engine::Entity* target = mShakeTarget.get();
    if (!target) target = entity().parent() ? entity().parent() : &entity();
    Refuse(*target, mCondition ? mCondition() : std::string());
}

void LockedSlot::Refuse(engine::Entity& slot, const std::string& condition) {
    auto* shake = slot.get_component<SlotShake>();
    if (!shake) shake = slot.add_component<SlotShake>();
    shake->Play(SHAKE_TIME, SHAKE_DISTANCE);
    // No condition means a shake without a hint, which is also what a LockedSlot with no
    // mCondition gives.
    if (condition.empty()) return;

    ui::Canvas* root = RootCanvas(slot);
    if (!root) {
        engine::log::warn("locked slot \"", slot.name(), "\": no canvas to say \"", condition, "\" on");
        return;
    }
    engine::Entity* hint = FindHint(*root);
    if (!hint) hint = MakeHint(slot.engine(), *root);
    hint->set_active(true);
    hint->transform().set_as_last_sibling();  // over every page of the canvas
    if (auto* rt = ui::RectTransform::of(*hint)) rt->set_anchored_position(HintPlace(*root, slot));
    if (auto* follow = hint->get_component<HintFollow>()) follow->mSlot = &slot;
    if (ui::Text* text = Hint(slot)) text->set_text(condition);

    auto* group = hint->get_component<ui::CanvasGroup>();
    // A fade left running from the last refusal would dim or hide the hint under its new text.
    engine::tween::kill(*group);
    group->alpha = 1.f;
    engine::Ref<engine::Entity> node(hint);
    engine::Ref<ui::CanvasGroup> fade(group);
    engine::tween::value(*group, 1.f, 0.f, HINT_FADE,
                         [fade](float a) {
                             if (ui::CanvasGroup* g = fade.get()) g->alpha = a;
                         })
        .delay(HINT_TIME)
        .unscaled()
        .on_complete([node] {
            if (engine::Entity* h = node.get()) h->set_active(false);
        });
}

ui::Text* LockedSlot::Hint(const engine::Entity& anyNode) {
    const ui::Canvas* root = RootCanvas(anyNode);
    engine::Entity* hint = root ? FindHint(*root) : nullptr;
    engine::Transform* t = hint ? hint->transform().find("Text") : nullptr;
    return t ? t->entity().get_component<ui::Text>() : nullptr;
}

bool LockedSlot::HintShown(const engine::Entity& anyNode) {
    const ui::Text* text = Hint(anyNode);
    return text && text->entity().active_in_hierarchy();
}
