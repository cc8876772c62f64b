#pragma once
// The widget builders the battle scene's HUD, its booster buttons and its tutorial share: labels,
// picture buttons, skill buttons with their cooldown, the dimmed popups, and click bindings.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>

namespace GamePlayWidgets {

// A node centred on its anchor point.
engine::ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos);

engine::Entity* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                      const engine::ui::NodeSpec& nodeSpec, float size = 40.f);
engine::Entity* ButtonNode(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const engine::ui::NodeSpec& nodeSpec, const std::string& caption = {});
// A skill button whose cooldown counter sits on its first child (the hero skills) or on itself.
engine::Entity* SkillButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& icon,
                            const engine::ui::NodeSpec& nodeSpec, float cooldown, bool counterOnChild);
// A hidden full-screen popup that dims the field, with a titled "Panel".
engine::Entity* Popup(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title);
// Runs `fn` when the object's button is clicked (nothing for an object without a button).
void Bind(engine::Entity* button, std::function<void()> fn);

}  // namespace GamePlayWidgets
