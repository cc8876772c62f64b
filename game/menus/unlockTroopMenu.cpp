/*
 * Announces a newly unlocked troop with a live 3D view, its name and its description. Create
 * builds the panel hidden, and OnEnter points the shared TroopDetail3DCtrl at the troop, fills the
 * texts and shows the panel. That 3D view also serves the troop detail panel, which may be open
 * underneath, so OnExit has to decide whether the view is still needed before switching it off.
 */
#include "game/menus/unlockTroopMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/ArmyConfig.h"
#include "game/menus/FitHeight.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/TroopDetail3DCtrl.h"
#include "game/menus/TroopMenuNames.h"

namespace ui = engine::ui;

void unlockTroopMenu::OnEnter(int troopId) {
    // Without a 3D controller the panel still opens with its texts. When there is one, it is
    // switched on before being told which troop to show.
    if (TroopDetail3DCtrl* v = TroopDetail3DCtrl::Instance()) {
        v->entity().set_active(true);
        v->ShowChar(troopId);
    }
    if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId)) {
        if (mTroopNameTxt) mTroopNameTxt->set_text(cfg->GetName());
        if (mTroopDescTxt) mTroopDescTxt->set_text(cfg->GetDescription());
    }
    entity().set_active(true);
}

void unlockTroopMenu::OnExit() {
    entity().set_active(false);
    engine::Transform* canvas = entity().transform().root();
    engine::Transform* detail = canvas ? canvas->find(TroopMenuNames::DETAIL_PANEL) : nullptr;
    // Turning the shared view off here would blank the troop in the detail panel. The test reads
    // the panel's own active flag; a panel that isn't found counts as closed.
    if (detail && detail->entity().active_self()) return;  // the panel under it goes on showing the troop
    if (TroopDetail3DCtrl* v = TroopDetail3DCtrl::Instance()) {
        // Nobody else needs the view now, so its characters are hidden and the controller is
        // switched off until the next OnEnter activates it.
        v->HideAll();
        v->entity().set_active(false);
    }
}

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;
}  // namespace

unlockTroopMenu* unlockTroopMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    unlockTroopMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.7f};  // dims and blocks what is under it
        menu = root->add_component<unlockTroopMenu>();
        // The panel stays whole on a short screen (a wide window): scaled down to fit.
        engine::Entity* column = ui::make_node(e, "Column", &root->transform(), At({0.5f, 0.5f}, {1080.f, 1240.f}, {0.f, 0.f}));
        // Must equal the column's height; the 1140-unit panel leaves 50 units free above and
        // below.
        column->add_component<FitHeight>()->mDesignHeight = 1240.f;
        ui::Image* panel = MenuWidgets::Picture(e, "Panel", &column->transform(), "Sprites/UI/panel_blue",
                                                At({0.5f, 0.5f}, {860.f, 1140.f}, {0.f, 0.f}), true);
        engine::Transform* p = &panel->transform();
        MenuWidgets::Label(e, "Title", p, "NEW TROOP!", At({0.5f, 1.f}, {700.f, 100.f}, {0.f, -80.f}), 72.f, ui::TextAnchor::MiddleCenter,
                           MenuWidgets::Hit::Passes)
            ->color = kGold;
        engine::Entity* view = ui::make_node(e, "Troop3D", p, At({0.5f, 1.f}, {560.f, 630.f}, {0.f, -465.f}));
        auto* raw = view->add_component<ui::RawImage>();
        // The image is tied to the 3D view by the render texture's name alone, so it shows
        // whatever the controller draws there and needs no update when the troop changes.
        raw->render_texture = std::string(TroopDetail3DCtrl::VIEW_NAME);
        raw->raycast_target = false;
        menu->m3dTroop = raw;
        menu->mTroopNameTxt = MenuWidgets::Label(e, "Name", p, "", At({0.5f, 0.f}, {760.f, 80.f}, {0.f, 330.f}), 60.f,
                                                 ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        menu->mTroopNameTxt->color = kGold;
        menu->mTroopDescTxt = MenuWidgets::Label(e, "Desc", p, "", At({0.5f, 0.f}, {760.f, 110.f}, {0.f, 230.f}), 34.f,
                                                 ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        engine::Entity* ok = ui::make_node(e, "OkBtn", p, At({0.5f, 0.f}, {360.f, 130.f}, {0.f, 100.f}));
        auto* plate = ok->add_component<ui::Image>("Sprites/UI/button_green");
        plate->type = ui::ImageType::Sliced;
        plate->slice_border = kSlice;
        MenuWidgets::Label(e, "Text", &ok->transform(), "GREAT!", ui::NodeSpec::stretch(), 52.f, ui::TextAnchor::MiddleCenter,
                           MenuWidgets::Hit::Passes);
        // The button lies under the root that carries the menu component, so the captured pointer
        // stays valid while the button can be pressed.
        ok->add_component<ui::Button>()->on_click.add([menu] { menu->OnExit(); });
        // Starts hidden; OnEnter shows it when there is a troop to present.
        root->set_active(false);
    });
    return menu;
}
