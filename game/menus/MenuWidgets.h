#pragma once
// The pieces the menu builders lay their pages out with: one look for every page's labels (bold,
// outlined) and pictures (nine-sliced panels, aspect-kept icons), so the pages read as one game.
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Ui.h"

namespace MenuWidgets {

inline constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};
inline constexpr glm::vec4 kOutline{0.f, 0.f, 0.f, 0.75f};
inline constexpr glm::vec4 kGold{1.f, 0.86f, 0.35f, 1.f};

// Which graphics take the pointer: on a page of buttons, labels and icons that never do keep the
// pointer test short and never steal a tap from the button under them.
enum class Hit { Takes, Passes };

inline engine::ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, glm::vec2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, size, pos};
}

// "60,000": prices and amounts are read at a glance.
std::string Grouped(int n);

engine::ui::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                        const engine::ui::NodeSpec& nodeSpec, float size,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter, Hit hit = Hit::Takes);

engine::ui::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const engine::ui::NodeSpec& nodeSpec, bool sliced = false, Hit hit = Hit::Takes);

// The top corners of a page that spends cash: the back button (to the main map) on the left, the
// cash counter on the right, kept up to date by the inventory's updates.
void BackAndCash(engine::Engine& e, engine::Transform* page);

// The same for the parts of a page that never take the pointer (labels and icons over buttons and
// panels): a tap goes through them to what is under.
namespace Passive {
inline engine::ui::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                               const engine::ui::NodeSpec& nodeSpec, float size,
                               engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter) {
    return MenuWidgets::Label(e, name, parent, text, nodeSpec, size, align, Hit::Passes);
}
inline engine::ui::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                                  const engine::ui::NodeSpec& nodeSpec, bool sliced = false) {
    return MenuWidgets::Picture(e, name, parent, sprite, nodeSpec, sliced, Hit::Passes);
}
}  // namespace Passive

}  // namespace MenuWidgets
