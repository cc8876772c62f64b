#pragma once
// The widget builders the battle scene's HUD, its booster buttons and its tutorial share: labels,
// picture buttons, skill buttons with their cooldown, the dimmed popups, and click bindings.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>

namespace GamePlayWidgets {

// The unstretched rim of the panel and button pictures, in canvas units: a panel or a button of any
// size keeps its rim as drawn, where a whole 96-pixel picture blown up to a popup's size blurs.
inline constexpr glm::vec4 SLICE{24.f, 24.f, 24.f, 24.f};
// The look of a caption over a button or a panel: bold with a dark rim, as every screen has it.
inline constexpr glm::vec4 CAPTION_OUTLINE{0.f, 0.f, 0.f, 0.6f};

// A node centred on its anchor point.
engine::ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos);

engine::Entity* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                      const engine::ui::NodeSpec& nodeSpec, float size = 40.f);
// A bold label with the caption's dark rim.
engine::Entity* Caption(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                        const engine::ui::NodeSpec& nodeSpec, float size);
// A panel picture drawn with its rim kept (SLICE).
engine::ui::Image* Panel(engine::Entity& node, const std::string& sprite);
// A picture button; with a caption it is a text button, its picture sliced and its caption bold.
engine::Entity* ButtonNode(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const engine::ui::NodeSpec& nodeSpec, const std::string& caption = {}, float captionSize = 46.f);
// A skill button whose cooldown counter sits on its first child (the hero skills) or on itself.
engine::Entity* SkillButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& icon,
                            const engine::ui::NodeSpec& nodeSpec, float cooldown, bool counterOnChild);
// A hidden full-screen popup that dims the field, with a titled "Panel" of the given size.
engine::Entity* Popup(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title, glm::vec2 size);
// Runs `fn` when the object's button is clicked (nothing for an object without a button).
void Bind(engine::Entity* button, std::function<void()> fn);

}  // namespace GamePlayWidgets
