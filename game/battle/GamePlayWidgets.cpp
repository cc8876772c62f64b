#include "game/battle/GamePlayWidgets.h"

#include "game/battle/CountDownBtnCtrl.h"

#include <utility>

namespace GamePlayWidgets {

namespace ui = engine::ui;

ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) { return {anchor, anchor, {0.5f, 0.5f}, size, pos}; }

engine::Entity* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                      const ui::NodeSpec& nodeSpec, float size) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* t = n->add_component<ui::Text>(text, size);
    t->alignment = ui::TextAnchor::MiddleCenter;
    return n;
}

engine::Entity* ButtonNode(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const ui::NodeSpec& nodeSpec, const std::string& caption) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    n->add_component<ui::Image>(sprite);
    n->add_component<ui::Button>();
    if (!caption.empty()) Label(e, "Text", &n->transform(), caption, ui::NodeSpec::stretch(8.f), 38.f);
    return n;
}

engine::Entity* SkillButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& icon,
                            const ui::NodeSpec& nodeSpec, float cooldown, bool counterOnChild) {
    engine::Entity* n = ButtonNode(e, name, parent, icon, nodeSpec);
    engine::Entity* holder = n;
    if (counterOnChild) holder = ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    // The radial fill that grows back while the skill cools down.
    engine::Entity* fillNode = counterOnChild ? holder : ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    auto* fill = fillNode->add_component<ui::Image>("Sprites/UI/cooldown_mask");
    fill->type = ui::ImageType::Filled;
    fill->raycast_target = false;
    fill->set_fill_amount(1.f);
    auto* cd = holder->add_component<CountDownBtnCtrl>();
    cd->mDuration = cooldown;
    cd->mFill = fill;
    return n;
}

engine::Entity* Popup(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title) {
    engine::Entity* p = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    p->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.6f};  // dims and blocks the field behind
    engine::Entity* panel = ui::make_node(e, "Panel", &p->transform(), At({0.5f, 0.5f}, {820.f, 760.f}, {0.f, 0.f}));
    panel->add_component<ui::Image>("Sprites/UI/panel_blue");
    Label(e, "Title", &panel->transform(), title, At({0.5f, 1.f}, {640.f, 90.f}, {0.f, -150.f}), 58.f);
    p->set_active(false);
    return p;
}

void Bind(engine::Entity* button, std::function<void()> fn) {
    if (button)
        if (auto* b = button->get_component<ui::Button>()) b->on_click.add(std::move(fn));
}

}  // namespace GamePlayWidgets
