/*
 * Assembles the tutorial's overlay, its two targets and its text panel, and hands the resulting
 * TutMng back to the caller. Nothing is shown here: both the panel and the overlay's menu are left
 * inactive.
 */
#include "game/menus/FirstOpenTutorial.h"

#include "engine/ui/Ui.h"
#include "game/features/TutMng.h"
#include "game/menus/MenuWidgets.h"

namespace ui = engine::ui;

TutMng* FirstOpenTutorial::Build(engine::Engine& e, engine::Transform* canvas, engine::Entity* playButton, engine::Entity* fightButton) {
    TutMng* tut = nullptr;
    e.build([&] {
        tut = TutMng::BuildOverlay(e, canvas, OBJECT_NAME, TUT_FIRST_OPEN, 0.45f, {1.f, 1.f}, -45.f);
        engine::Entity* menu = tut->mTutMenu.get();
        // The order is the order of the steps: entry 0 is the map's button, entry 1 the popup's.
        tut->mListUIObjStep = {playButton, fightButton};
        // Mid-screen, clear of the PLAY button below and the counters above.
        engine::Entity* panel =
            ui::make_node(e, "TextPanel", &menu->transform(), MenuWidgets::At({0.5f, 0.5f}, {900.f, 180.f}, {0.f, -200.f}));
        auto* panelImg = panel->add_component<ui::Image>("Sprites/UI/panel_cream");
        panelImg->type = ui::ImageType::Sliced;
        panelImg->slice_border = MenuWidgets::kSlice;
        // The panel and its text let taps through to whatever lies beneath them.
        panelImg->raycast_target = false;
        ui::Text* text = MenuWidgets::Label(e, "Text", &panel->transform(), "", ui::NodeSpec::stretch(40.f), 48.f,
                                            ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        text->color = {0.2f, 0.15f, 0.1f, 1.f};
        // The margins leave 820 by 100 units for the text, so a long line shrinks from 48 down to
        // 30 at the least.
        text->best_fit = true;
        text->best_fit_min = 30.f;
        text->best_fit_max = 48.f;
        tut->mText = text;
        panel->set_active(false);
        menu->set_active(false);  // the tutorial shows it when the key says it is needed
    });
    return tut;
}
