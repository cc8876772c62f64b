/*
 * Lays a full-screen panel over the map and fills its scrolling list with one row per configured
 * mission. Create builds the widgets once and leaves the list empty; OnEnter brings the panel in
 * and calls UpdateUI, which throws the old rows away and makes new ones from the mission config.
 * Each row gets two callbacks that lead back here: OnRefresh for another rebuild and
 * PlayCollectVFX for the reward effect.
 */
#include "game/menus/DailyMissionMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/Fx_Collect.h"
#include "game/menus/MapPanel.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/MissionItem.h"

namespace ui = engine::ui;
using GameFeatures::DailyMission;

// The three conditions exclude each other and together cover every case, so an index lands in the
// result exactly once. With mission 0 claimed, 1 in progress, 2 complete but unclaimed and 3 in
// progress, the result is 2, 1, 3, 0.
std::vector<std::size_t> DailyMissionMenu::DisplayOrder(const std::vector<DailyMission>& missions) {
    std::vector<std::size_t> order;
    const auto pass = [&](auto wanted) {
        for (std::size_t i = 0; i < missions.size(); ++i)
            if (wanted(missions[i])) order.push_back(i);
    };
    pass([](const DailyMission& m) { return m.IsComplete() && !m.mClaimed; });
    pass([](const DailyMission& m) { return !m.IsComplete(); });
    pass([](const DailyMission& m) { return m.IsComplete() && m.mClaimed; });
    return order;
}

void DailyMissionMenu::OnEnter() {
    MapPanel::Enter(entity(), mPopupNode.get(), E_ANIM_VERTICAL_RTL);
    UpdateUI();
}

void DailyMissionMenu::OnExit() { MapPanel::Exit(entity(), mPopupNode.get(), E_ANIM_VERTICAL_RTL); }

void DailyMissionMenu::UpdateUI() {
    if (!scrollListObj) return;
    // Rows go at once rather than at the end of the frame, so the new list is the only one seen.
    std::vector<engine::Entity*> old;
    // The children are copied first because detaching a row changes the very list this loop would
    // be walking.
    for (engine::Transform* t : scrollListObj->transform().children()) old.push_back(&t->entity());
    for (engine::Entity* e : old) {
        // Detaching takes the old row out of the layout and out of what Rows() reports, even while
        // the entity itself still waits to be destroyed.
        e->transform().set_parent(nullptr, false);
        e->destroy();
    }
    const auto& missions = GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission;
    for (std::size_t i : DisplayOrder(missions)) {
        MissionItem* row = MissionItem::Create(engine(), &scrollListObj->transform());
        // The callbacks hold a Ref and test it, so a row that calls after the menu is gone does
        // nothing.
        const engine::Ref<DailyMissionMenu> self(this);
        row->InnitMission(
            missions[i],
            [self] {
                if (self) self->OnRefresh();
            },
            [self](int item) {
                if (self) self->PlayCollectVFX(item);
            });
    }
}

void DailyMissionMenu::OnRefresh() { UpdateUI(); }

// An id other than the two currencies, or an effect that was not set, ends in a null pointer and
// plays nothing.
void DailyMissionMenu::PlayCollectVFX(int id) {
    Fx_Collect* fx = id == ITEM_CASH ? mCashCollectVFX.get() : id == ITEM_COIND ? mCoinCollectVFX.get() : nullptr;
    if (fx) fx->PlayEffect();
}

std::vector<MissionItem*> DailyMissionMenu::Rows() const {
    std::vector<MissionItem*> rows;
    if (!scrollListObj) return rows;
    for (engine::Transform* t : scrollListObj->transform().children())
        if (auto* row = t->entity().get_component<MissionItem>()) rows.push_back(row);
    return rows;
}

DailyMissionMenu* DailyMissionMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    using MenuWidgets::At;
    DailyMissionMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->set_tag(std::string(TAG));
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.62f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_DAILY_MISSION;
        menu = root->add_component<DailyMissionMenu>();
        ui::Image* panel =
            MenuWidgets::Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_cream", ui::NodeSpec::stretch(30.f), true);
        menu->mPopupNode = &panel->entity();
        engine::Transform* p = &panel->transform();
        MenuWidgets::Label(e, "Title", p, "DAILY MISSIONS", At({0.5f, 1.f}, {760.f, 110.f}, {0.f, -90.f}), 74.f)->color =
            MenuWidgets::kGold;
        ui::Image* closePlate =
            MenuWidgets::Picture(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-75.f, -75.f}), true);
        // The cross lets hits pass, so a tap on it reaches the red plate that carries the button.
        MenuWidgets::Picture(e, "Icon", &closePlate->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f), false,
                             MenuWidgets::Hit::Passes);
        closePlate->entity().add_component<ui::Button>()->on_click.add([menu] { menu->OnExit(); });
        MenuWidgets::Label(e, "Note", p, "New missions every day", At({0.5f, 1.f}, {760.f, 60.f}, {0.f, -180.f}), 40.f)->color = {
            0.25f, 0.2f, 0.15f, 1.f};

        // With stretched anchors, the negative size and the offset leave 250 units free at the top
        // for title and note, 50 at the bottom and 30 at each side.
        engine::Entity* view = ui::make_node(e, "Viewport", p, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-60.f, -300.f}, {0.f, -100.f}});
        view->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};
        view->add_component<ui::RectMask>();
        auto* scroll = view->add_component<ui::ScrollRect>();
        scroll->horizontal = false;
        // Anchored and pivoted at the top edge, so the height set by the fitter grows downwards
        // and the first row starts at the top.
        engine::Entity* content =
            ui::make_node(e, "Content", &view->transform(), {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, 0.f}});
        auto* rows = content->add_component<ui::VerticalLayoutGroup>();
        rows->spacing = 24.f;
        rows->child_alignment = 1;
        rows->padding.top = 10.f;
        content->add_component<ui::ContentSizeFitter>()->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
        scroll->content = ui::RectTransform::of(*content);
        menu->scrollListObj = content;
        menu->mCoinCollectVFX = Fx_Collect::Create(e, p, "CoinCollectVFX", 0);
        menu->mCashCollectVFX = Fx_Collect::Create(e, p, "CashCollectVFX", 1);
    });
    return menu;
}
