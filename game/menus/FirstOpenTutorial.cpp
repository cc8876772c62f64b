#include "game/menus/FirstOpenTutorial.h"

#include "engine/ui/Ui.h"
#include "game/features/TutMng.h"
#include "game/menus/MenuWidgets.h"

namespace ui = engine::ui;

TutMng* FirstOpenTutorial::Build(engine::Engine& e, engine::Transform* canvas, engine::Entity* playButton, engine::Entity* fightButton) {
    TutMng* tut = nullptr;
    e.build([&] {
        engine::Entity* obj = ui::make_node(e, OBJECT_NAME, canvas, ui::NodeSpec::stretch());
        tut = obj->add_component<TutMng>();
        tut->mType = TUT_FIRST_OPEN;
        engine::Entity* menu = ui::make_node(e, "TutMenu", &obj->transform(), ui::NodeSpec::stretch());
        menu->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.45f};
        auto* tap = menu->add_component<ui::Button>();
        engine::Ref<TutMng> ref = tut;
        tap->on_click.add([ref] {
            if (ref) ref->OnUserClick();
        });
        tut->mTutMenu = menu;
        tut->mTapArea = tap;
        tut->mListUIObjStep = {playButton, fightButton};

        engine::Entity* hl = ui::make_node(e, "HighLight", &menu->transform());
        auto* hlImg = hl->add_component<ui::Image>("Sprites/UI/portrait_frame");
        hlImg->color = {1.f, 0.85f, 0.2f, 1.f};
        hlImg->raycast_target = false;
        tut->mHighLighUI = hl;
        engine::Entity* hand =
            ui::make_node(e, "Pointer", &menu->transform(), {{0.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {110.f, 110.f}, {0.f, 0.f}});
        auto* handImg = hand->add_component<ui::Image>("Sprites/UI/icon_back");
        handImg->raycast_target = false;
        hand->transform().set_local_euler_angles({0.f, 0.f, -45.f});
        tut->mPointerUI = hand;
        // Mid-screen, clear of the PLAY button below and the counters above.
        engine::Entity* panel =
            ui::make_node(e, "TextPanel", &menu->transform(), MenuWidgets::At({0.5f, 0.5f}, {900.f, 180.f}, {0.f, -200.f}));
        auto* panelImg = panel->add_component<ui::Image>("Sprites/UI/panel_cream");
        panelImg->type = ui::ImageType::Sliced;
        panelImg->slice_border = MenuWidgets::kSlice;
        panelImg->raycast_target = false;
        ui::Text* text = MenuWidgets::Label(e, "Text", &panel->transform(), "", ui::NodeSpec::stretch(40.f), 48.f,
                                            ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        text->color = {0.2f, 0.15f, 0.1f, 1.f};
        text->best_fit = true;
        text->best_fit_min = 30.f;
        text->best_fit_max = 48.f;
        tut->mText = text;
        panel->set_active(false);
        menu->set_active(false);  // the tutorial shows it when the key says it is needed
    });
    return tut;
}
