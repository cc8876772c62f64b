/*
 * Presents one troop in a modal panel and gives the screen back to the main page when it is
 * closed. Create builds the panel once, hidden, and wires its button to OnExit. OnEnter fills it
 * from ArmyConfig and shows it, so the same widgets serve one troop after another. OnExit finds
 * the main page by name from the root of the panel's own hierarchy, so both must hang under the
 * same root.
 */
#include "game/menus/newTroopDetailMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/ArmyConfig.h"
#include "game/menus/FitHeight.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/TroopMenuNames.h"

namespace ui = engine::ui;

void newTroopDetailMenu::OnEnter(int troopId) {
    // An id without a config leaves the widgets as they were, and the panel is still shown.
    if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId)) {
        if (mTroopImage) mTroopImage->sprite = cfg->GetSpritePath();
        if (mTroopNameTxt) mTroopNameTxt->set_text(cfg->GetName());
        if (mTroopDescTxt) mTroopDescTxt->set_text(cfg->GetDescription());
    }
    entity().set_active(true);
}

void newTroopDetailMenu::OnExit() {
    entity().set_active(false);
    // If the main page isn't found under the root, the panel is hidden and nothing else happens.
    engine::Transform* canvas = entity().transform().root();
    if (engine::Transform* main = canvas ? canvas->find(TroopMenuNames::MAIN_PAGE) : nullptr) main->entity().set_active(true);
}

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;
}  // namespace

newTroopDetailMenu* newTroopDetailMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    newTroopDetailMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        // A dark, half-transparent layer over the whole canvas sets the panel off from the page
        // behind it.
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.7f};
        menu = root->add_component<newTroopDetailMenu>();
        // The panel stays whole on a short screen (a wide window): scaled down to fit.
        engine::Entity* column = ui::make_node(e, "Column", &root->transform(), At({0.5f, 0.5f}, {1080.f, 1000.f}, {0.f, 0.f}));
        // Must equal the column's height; the 900-unit panel leaves 50 units free above and below.
        column->add_component<FitHeight>()->mDesignHeight = 1000.f;
        ui::Image* panel = MenuWidgets::Picture(e, "Panel", &column->transform(), "Sprites/UI/panel_blue",
                                                At({0.5f, 0.5f}, {860.f, 900.f}, {0.f, 0.f}), true);
        engine::Transform* p = &panel->transform();
        ui::Image* frame = MenuWidgets::Picture(e, "Frame", p, "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {360.f, 360.f}, {0.f, -240.f}));
        menu->mTroopImage =
            MenuWidgets::Picture(e, "Picture", &frame->transform(), "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(30.f));
        menu->mTroopImage->preserve_aspect = true;
        // Name and description stay empty until OnEnter writes them.
        menu->mTroopNameTxt = MenuWidgets::Label(e, "Name", p, "", At({0.5f, 1.f}, {760.f, 80.f}, {0.f, -480.f}), 60.f);
        menu->mTroopNameTxt->color = kGold;
        menu->mTroopDescTxt = MenuWidgets::Label(e, "Desc", p, "", At({0.5f, 1.f}, {760.f, 110.f}, {0.f, -580.f}), 34.f);
        engine::Entity* ok = ui::make_node(e, "OkBtn", p, At({0.5f, 0.f}, {360.f, 130.f}, {0.f, 100.f}));
        auto* plate = ok->add_component<ui::Image>("Sprites/UI/button_green");
        plate->type = ui::ImageType::Sliced;
        plate->slice_border = kSlice;
        MenuWidgets::Label(e, "Text", &ok->transform(), "OK", ui::NodeSpec::stretch(), 52.f);
        ok->add_component<ui::Button>()->on_click.add([menu] { menu->OnExit(); });
        // Hidden last, once the widgets are wired; OnEnter turns it on.
        root->set_active(false);
    });
    return menu;
}
