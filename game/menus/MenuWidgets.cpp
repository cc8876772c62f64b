/*
 * Builds the labels, pictures and top bar shared by the menu pages. Label and Picture each make a
 * node and put one styled graphic on it, and BackAndCash assembles its corners from them.
 */
#include "game/menus/MenuWidgets.h"

#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/MenuMng.h"
#include "game/menus/UpdateInventory.h"

namespace MenuWidgets {

namespace ui = engine::ui;

std::string Grouped(int n) {
    // Through a wider type: the most negative int has no positive twin.
    const long long v = n;
    const std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out = v < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three, but not before the first.
        // For 60000 that is at i = 2, with 5 - 2 = 3 left, giving "60,000"; the sign is already in
        // place, so -1234 gives "-1,234".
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
    // A sliced panel must fill its whole rectangle, so only unsliced pictures keep their
    // proportions.
    img->preserve_aspect = !sliced;
    if (hit == Hit::Passes) img->raycast_target = false;
    return img;
}

void BackAndCash(engine::Engine& e, engine::Transform* page) {
    ui::Image* backImg = Picture(e, "Back", page, "Sprites/UI/button_orange", At({0.f, 1.f}, {130.f, 130.f}, {100.f, -80.f}), true);
    auto* back = backImg->entity().add_component<ui::Button>();
    Passive::Picture(e, "Icon", &back->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f));
    // The manager is looked up at each press, so the button holds no pointer to it and does
    // nothing when there is none.
    back->on_click.add([] {
        if (MenuMng* menus = MenuMng::Instance()) menus->OnBackToMain();
    });
    engine::Entity* bar = ui::make_node(e, "PlayerInventory", page, At({1.f, 1.f}, {330.f, 96.f}, {-200.f, -80.f}));
    bar->set_tag(std::string(UpdateInventory::TAG));
    auto* inv = bar->add_component<UpdateInventory>();
    Passive::Picture(e, "Plate", &bar->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
    Passive::Picture(e, "Icon", &bar->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.f, 0.5f}, {104.f, 104.f}, {20.f, 4.f}));
    // The "0" is a placeholder; handing the label to the inventory component is what ties it to
    // the counter.
    inv->TxGem = Passive::Label(e, "Value", &bar->transform(), "0", At({0.5f, 0.5f}, {220.f, 80.f}, {40.f, 0.f}), 50.f);
}

}  // namespace MenuWidgets
