/*
 * Builds a dimmed panel that shows one list at a time, leaderboard rows or achievement rows.
 * Create makes the fixed parts once: the title, the close button, two tabs and an empty list. Show
 * stores the page, opens the panel if it is inactive and then calls Fill, which throws the old
 * rows away and builds new ones from SocialManager, so a tab press and a first opening share one
 * path. OnExit slides the panel out and hides it once the slide has ended.
 */
#include "game/menus/GameServicesMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/services/SocialManager.h"

namespace ui = engine::ui;
using GameFeatures::SocialManager;
using MenuWidgets::At;
using MenuWidgets::Hit;

namespace {
// What the achievements screen lists: the services' id setting, its name and what earns it.
struct AchievementInfo {
    // A key for SocialManager::GetServiceId, not the service id itself: Fill turns it into the id
    // before it asks for the progress.
    std::string_view setting;
    const char* name;
    const char* detail;
};
// Fill makes one row per entry, in this order, so a further achievement needs only another line
// here.
constexpr AchievementInfo kAchievements[] = {
    {SocialManager::ACHIEVEMENT_THE_BOSS_KILLER, "The Boss Killer", "Collect 10 stars in the campaign"},
};

// The children are copied out first because detaching a row changes the list being walked.
// Detaching before destroy takes each old row out of the list at once, so the rows Fill adds next
// do not share the layout with it.
void ClearRows(engine::Entity& list) {
    std::vector<engine::Entity*> old;
    for (engine::Transform* t : list.transform().children()) old.push_back(&t->entity());
    for (engine::Entity* e : old) {
        e->transform().set_parent(nullptr, false);
        e->destroy();
    }
}
}  // namespace

void GameServicesMenu::Show(Page page) {
    mPage = page;
    // An open panel skips this block, so pressing a tab swaps the rows without sliding the panel
    // in again.
    if (!entity().active_self()) {
        if (auto* c = entity().get_component<MenuUIComponent>()) {
            c->OnEnter();
        } else {
            // A menu without the component is switched on directly; OnExit makes the same choice
            // when it hides the menu.
            entity().set_active(true);
        }
        MenuMng::PlayMenuTransition(mPopupNode ? mPopupNode.get() : &entity(), E_ANIM_VERTICAL_LTR, E_JUMP_IN, nullptr);
    }
    // Runs on an open panel too, and after mPage is set, since Fill picks the title and the rows
    // from it.
    Fill();
}

void GameServicesMenu::Fill() {
    if (mTitle) mTitle->set_text(mPage == Page::Leaderboard ? "LEADERBOARD" : "ACHIEVEMENTS");
    if (!mList) return;
    ClearRows(*mList);
    engine::Engine& e = engine();
    engine::Transform* list = &mList->transform();
    e.build([&] {
        if (mPage == Page::Leaderboard) {
            // Ranks follow the order in which the entries are returned: the first gets 1, the
            // second 2, and equal scores still get different ranks.
            int rank = 0;
            for (const GameFeatures::LeaderboardEntry& entry : SocialManager::GetLeaderboard(SocialManager::leaderboard_star_challenge())) {
                ++rank;
                // The player's own row gets the blue plate. The position stays at zero because the
                // list's layout group places the rows.
                ui::Image* row = MenuWidgets::Picture(e, "Row" + std::to_string(rank), list,
                                                      entry.mIsPlayer ? "Sprites/UI/panel_blue" : "Sprites/UI/panel_dark",
                                                      At({0.5f, 1.f}, {860.f, 120.f}, {0.f, 0.f}), true, Hit::Passes);
                engine::Transform* r = &row->transform();
                MenuWidgets::Label(e, "Rank", r, std::to_string(rank), At({0.f, 0.5f}, {100.f, 80.f}, {70.f, 0.f}), 52.f,
                                   ui::TextAnchor::MiddleCenter, Hit::Passes)
                    ->color = MenuWidgets::kGold;
                MenuWidgets::Label(e, "Name", r, entry.mName, At({0.f, 0.5f}, {480.f, 80.f}, {370.f, 0.f}), 46.f,
                                   ui::TextAnchor::MiddleLeft, Hit::Passes);
                MenuWidgets::Picture(e, "Star", r, "Sprites/UI/star_on", At({1.f, 0.5f}, {70.f, 70.f}, {-210.f, 0.f}), false, Hit::Passes);
                MenuWidgets::Label(e, "Stars", r, std::to_string(entry.mScore), At({1.f, 0.5f}, {150.f, 80.f}, {-95.f, 0.f}), 48.f,
                                   ui::TextAnchor::MiddleLeft, Hit::Passes);
            }
        } else {
            for (const AchievementInfo& a : kAchievements) {
                const double progress = SocialManager::GetAchievementProgress(SocialManager::GetServiceId(a.setting));
                // Progress is compared with 100: a value of 100.0 gives the blue plate, the star
                // and "Unlocked", while 99.5 still gives the dark plate, the lock and "Locked".
                const bool done = progress >= 100.0;
                ui::Image* row = MenuWidgets::Picture(e, "Achievement", list, done ? "Sprites/UI/panel_blue" : "Sprites/UI/panel_dark",
                                                      At({0.5f, 1.f}, {860.f, 170.f}, {0.f, 0.f}), true, Hit::Passes);
                engine::Transform* r = &row->transform();
                MenuWidgets::Picture(e, "Icon", r, done ? "Sprites/UI/star_on" : "Sprites/UI/lock",
                                     At({0.f, 0.5f}, {110.f, 110.f}, {85.f, 0.f}), false, Hit::Passes)
                    ->preserve_aspect = true;
                MenuWidgets::Label(e, "Name", r, a.name, At({0.f, 0.5f}, {560.f, 70.f}, {440.f, 30.f}), 48.f, ui::TextAnchor::MiddleLeft,
                                   Hit::Passes)
                    ->color = MenuWidgets::kGold;
                MenuWidgets::Label(e, "Detail", r, a.detail, At({0.f, 0.5f}, {560.f, 50.f}, {440.f, -30.f}), 34.f,
                                   ui::TextAnchor::MiddleLeft, Hit::Passes);
                MenuWidgets::Label(e, "State", r, done ? "Unlocked" : "Locked", At({1.f, 0.5f}, {160.f, 60.f}, {-95.f, 0.f}), 36.f,
                                   ui::TextAnchor::MiddleCenter, Hit::Passes);
            }
        }
    });
}

void GameServicesMenu::OnExit() {
    // The callback runs when the slide ends, and the menu may be gone by then, so it holds a Ref
    // and checks it instead of using this.
    engine::Ref<GameServicesMenu> self(this);
    MenuMng::PlayMenuTransition(mPopupNode ? mPopupNode.get() : &entity(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [self] {
        GameServicesMenu* menu = self.get();
        if (!menu) return;
        if (auto* c = menu->entity().get_component<MenuUIComponent>()) {
            c->OnExit();
        } else {
            menu->entity().set_active(false);
        }
    });
}

GameServicesMenu* GameServicesMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    GameServicesMenu* menu = nullptr;
    // The lambda captures locals by reference and sets menu, which is returned below, so it has to
    // run before build returns.
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.62f};
        // Over whatever is shown, with no page of its own: the menu manager's pages stay as they are.
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_COUNT;
        menu = root->add_component<GameServicesMenu>();
        ui::Image* panel = MenuWidgets::Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_cream",
                                                At({0.5f, 0.5f}, {960.f, 1500.f}, {0.f, 0.f}), true);
        menu->mPopupNode = &panel->entity();
        engine::Transform* p = &panel->transform();
        menu->mTitle = MenuWidgets::Label(e, "Title", p, "LEADERBOARD", At({0.5f, 1.f}, {700.f, 110.f}, {0.f, -90.f}), 74.f);
        menu->mTitle->color = MenuWidgets::kGold;
        ui::Image* close =
            MenuWidgets::Picture(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-75.f, -75.f}), true);
        MenuWidgets::Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f), false, Hit::Passes);
        close->entity().add_component<ui::Button>()->on_click.add([menu] { menu->OnExit(); });

        // Each tab goes through Show, so pressing the tab of the current page simply fetches its
        // rows again.
        const auto tab = [&](const std::string& name, const char* caption, float x, Page page) {
            ui::Image* plate =
                MenuWidgets::Picture(e, name, p, "Sprites/UI/button_blue", At({0.5f, 1.f}, {400.f, 110.f}, {x, -220.f}), true);
            MenuWidgets::Label(e, "Text", &plate->transform(), caption, ui::NodeSpec::stretch(12.f), 44.f, ui::TextAnchor::MiddleCenter,
                               Hit::Passes);
            plate->entity().add_component<ui::Button>()->on_click.add([menu, page] { menu->Show(page); });
        };
        // With plates 400 wide, centres 420 apart leave a gap of 20 between the tabs.
        tab("LeaderboardTab", "Stars", -210.f, Page::Leaderboard);
        tab("AchievementsTab", "Achievements", 210.f, Page::Achievements);

        // Anchored across the panel's top with its pivot on the upper edge, so the list grows
        // downwards as rows are added.
        engine::Entity* content = ui::make_node(e, "List", p, {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, -310.f}});
        auto* rows = content->add_component<ui::VerticalLayoutGroup>();
        rows->spacing = 18.f;
        rows->child_alignment = 1;
        // The height follows the rows, which differ in number and size between the pages; the 100
        // given above is only a starting value.
        content->add_component<ui::ContentSizeFitter>()->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
        menu->mList = content;
    });
    return menu;
}
