#include "game/menus/MenuWidgets.h"

namespace MenuWidgets {

namespace ui = engine::ui;

std::string Grouped(int n) {
    // Through a wider type: the most negative int has no positive twin.
    const long long v = n;
    const std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

ui::Text* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                const ui::NodeSpec& nodeSpec, float size, ui::TextAnchor align, Hit hit) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* t = n->add_component<ui::Text>(text, size);
    t->alignment = align;
    t->bold = true;
    t->outline = kOutline;
    if (hit == Hit::Passes) t->raycast_target = false;
    return t;
}

ui::Image* Picture(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                   const ui::NodeSpec& nodeSpec, bool sliced, Hit hit) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* img = n->add_component<ui::Image>(sprite);
    if (sliced) {
        img->type = ui::ImageType::Sliced;
        img->slice_border = kSlice;
    }
    img->preserve_aspect = !sliced;
    if (hit == Hit::Passes) img->raycast_target = false;
    return img;
}

}  // namespace MenuWidgets
