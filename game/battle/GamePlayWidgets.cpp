/*
 * Builds the battle interface's widgets in layers, each helper adding to a simpler one. Label
 * makes a node with centred text and Caption restyles it; ButtonNode combines Panel and Caption,
 * SkillButton extends ButtonNode with a cooldown, and Popup sets a titled panel on a dimmed
 * backdrop. The entity builders return the outermost node they made, so callers can attach more to
 * it or pass it to Bind.
 */
#include "game/battle/GamePlayWidgets.h"

#include "game/battle/CountDownBtnCtrl.h"

#include <utility>

namespace GamePlayWidgets {

namespace ui = engine::ui;

// The anchor is given as both minimum and maximum, so the node keeps its fixed size when the
// parent is resized. The pivot of 0.5, 0.5 makes pos the offset of the node's centre.
ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) { return {anchor, anchor, {0.5f, 0.5f}, size, pos}; }

engine::Entity* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                      const ui::NodeSpec& nodeSpec, float size) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* t = n->add_component<ui::Text>(text, size);
    t->alignment = ui::TextAnchor::MiddleCenter;
    return n;
}

engine::Entity* Caption(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                        const ui::NodeSpec& nodeSpec, float size) {
    engine::Entity* n = Label(e, name, parent, text, nodeSpec, size);
    auto* t = n->get_component<ui::Text>();
    t->bold = true;
    t->outline = CAPTION_OUTLINE;
    return n;
}

ui::Image* Panel(engine::Entity& node, const std::string& sprite) {
    auto* img = node.add_component<ui::Image>(sprite);
    img->type = ui::ImageType::Sliced;
    img->slice_border = SLICE;
    return img;
}

// An empty caption selects the icon form, which has no children; otherwise the text goes on a
// child named "Text", inset from the button's edges.
engine::Entity* ButtonNode(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const ui::NodeSpec& nodeSpec, const std::string& caption, float captionSize) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    if (caption.empty()) {
        n->add_component<ui::Image>(sprite);  // an icon: drawn whole
    } else {
        Panel(*n, sprite);
        Caption(e, "Text", &n->transform(), caption, ui::NodeSpec::stretch(12.f), captionSize);
    }
    n->add_component<ui::Button>();
    return n;
}

// In both forms the button gets one child, "Cooldown", which carries the fill image. The flag only
// decides whether the counter component sits on that child or on the button itself.
engine::Entity* SkillButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& icon,
                            const ui::NodeSpec& nodeSpec, float cooldown, bool counterOnChild) {
    // No caption is passed, so the icon is drawn whole and no "Text" child takes the first place
    // before "Cooldown".
    engine::Entity* n = ButtonNode(e, name, parent, icon, nodeSpec);
    engine::Entity* holder = n;
    if (counterOnChild) holder = ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    // The radial fill that grows back while the skill cools down.
    engine::Entity* fillNode = counterOnChild ? holder : ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    auto* fill = fillNode->add_component<ui::Image>("Sprites/UI/cooldown_mask");
    fill->type = ui::ImageType::Filled;
    // The mask covers the whole button, so it must not catch the pointer, or clicks would land on
    // it and not on the button.
    fill->raycast_target = false;
    fill->set_fill_amount(1.f);
    auto* cd = holder->add_component<CountDownBtnCtrl>();
    cd->mDuration = cooldown;
    cd->mFill = fill;
    return n;
}

// Returns the full-screen backdrop, not the panel, so activating the result shows both. Content
// meant for the panel belongs under the child "Panel".
engine::Entity* Popup(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title, glm::vec2 size) {
    engine::Entity* p = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    p->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.6f};  // dims and blocks the field behind
    engine::Entity* panel = ui::make_node(e, "Panel", &p->transform(), At({0.5f, 0.5f}, size, {0.f, 0.f}));
    Panel(*panel, "Sprites/UI/panel_blue");
    // The title leaves 40 units free on each side: a panel 800 wide gets a title 720 wide.
    Caption(e, "Title", &panel->transform(), title, At({0.5f, 1.f}, {size.x - 80.f, 110.f}, {0.f, -95.f}), 76.f);
    // Hidden only after its parts are in place; the caller activates it when it is needed.
    p->set_active(false);
    return p;
}

// A null entity is ignored as well, so a button that was not built can be passed without a check.
void Bind(engine::Entity* button, std::function<void()> fn) {
    if (button)
        if (auto* b = button->get_component<ui::Button>()) b->on_click.add(std::move(fn));
}

}  // namespace GamePlayWidgets
