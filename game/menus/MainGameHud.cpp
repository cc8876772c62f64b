/*
 * Builds the main map's whole canvas in code: small helpers make buttons, overlays and locks,
 * template makers describe the repeated entries, and panel builders put pages together and fill in
 * their controllers' fields. RegisterTemplates publishes the entries by name, and the controllers
 * are given those names to make copies from. Build then creates the canvas, the map page and the
 * panels in turn, and links them through MainMenu, MenuMng and the returned struct. Later siblings
 * are drawn over earlier ones, so the order of the calls in Build decides which panel covers
 * which.
 */
#include "game/menus/MainGameHud.h"

#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Ui.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/IdleChestCtrl.h"
#include "game/features/RewardPathSystem.h"
#include "game/infinity/InfinityDisplay.h"
#include "game/menus/ChestPanel.h"
#include "game/menus/CommanderMenu.h"
#include "game/menus/DailyMissionMenu.h"
#include "game/menus/FirstOpenTutorial.h"
#include "game/menus/FitHeight.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/GameServicesMenu.h"
#include "game/menus/IdleRewardMenu.h"
#include "game/menus/InfinityPopupPage.h"
#include "game/menus/LevelIconCtrl.h"
#include "game/menus/LevelMenu.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MainGameWorld.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainSceneCanvasCtr.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PortalCtrl.h"
#include "game/menus/PortalPopup.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "game/menus/RouletteMenu.h"
#include "game/menus/SettingMenu.h"
#include "game/menus/ShopMenu.h"
#include "game/menus/SideMenu.h"
#include "game/menus/TroopDetail3DCtrl.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/TroopsMenu.h"
#include "game/menus/UpdateInventory.h"
#include "game/menus/newTroopDetailMenu.h"
#include "game/menus/unlockTroopMenu.h"

namespace ui = engine::ui;

namespace {
using namespace MenuWidgets;
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.62f};

// The plate picture is also the button's tap area. A caption becomes a child named "Text", inset
// by 10; an empty caption makes no child at all, which lets a caller add its own icon or label and
// fix the child order itself, as the upgrade button of the portal popup does.
ui::Button* MakeButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                       const ui::NodeSpec& nodeSpec, const std::string& caption = {}, float size = 44.f) {
    ui::Image* img = Picture(e, name, parent, sprite, nodeSpec, true);
    auto* b = img->entity().add_component<ui::Button>();
    if (!caption.empty()) Label(e, "Text", &img->transform(), caption, ui::NodeSpec::stretch(10.f), size);
    return b;
}

// A round side button: an icon on a blue plate with a caption under it and a badge on its corner.
ui::Button* SideButton(engine::Engine& e, const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                       const std::string& icon, const std::string& caption, engine::Entity** badgeOut = nullptr) {
    ui::Button* b = MakeButton(e, name, parent, "Sprites/UI/button_blue", At(anchor, {150.f, 150.f}, pos));
    // Icon and badge picture give up their raycasts, so a tap on either lands on the button
    // beneath.
    Picture(e, "Icon", &b->transform(), icon, ui::NodeSpec::stretch(22.f))->raycast_target = false;
    Label(e, "Caption", &b->transform(), caption, At({0.5f, 0.f}, {220.f, 50.f}, {0.f, -24.f}), 32.f);
    // Sits on the upper right corner. Each side button gets a badge, hidden from the start; a
    // caller that passes `badgeOut` receives it to switch on later, and without that pointer the
    // badge just stays hidden.
    engine::Entity* badge = ui::make_node(e, "Badge", &b->transform(), At({1.f, 1.f}, {62.f, 62.f}, {-8.f, -8.f}));
    auto* dot = badge->add_component<ui::Image>("Sprites/UI/button_red");
    dot->type = ui::ImageType::Sliced;
    dot->slice_border = {20.f, 20.f, 20.f, 20.f};
    dot->raycast_target = false;
    Label(e, "Text", &badge->transform(), "!", ui::NodeSpec::stretch(), 34.f);
    badge->set_active(false);
    if (badgeOut) *badgeOut = badge;
    return b;
}

// A null button is skipped, so callers need no check. Handlers are added and do not replace one
// another: a button bound twice runs both on one tap.
void Bind(ui::Button* b, std::function<void()> fn) {
    if (b) b->on_click.add(std::move(fn));
}

// A full-screen panel: dims and blocks the map behind, carries its page identity, hidden at start.
engine::Entity* Overlay(engine::Engine& e, const std::string& name, engine::Transform* parent, eMenuDef def) {
    engine::Entity* root = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    root->add_component<ui::Image>()->color = kDim;
    root->add_component<MenuUIComponent>()->mMenuDef = def;
    return root;
}

// A slot's lock: an overlay over the whole slot that takes its taps while it is locked (the slot's
// own button is not clickable then) and answers them, with a padlock where `padlock` puts it.
engine::Entity* LockOverlay(engine::Engine& e, engine::Transform* slot, const ui::NodeSpec& padlock) {
    // Callers make the lock after the slot's other content, so once shown it lies on top and gets
    // the tap first. The LockedSlot added here has no condition yet: until one is set, a tap
    // shakes the slot but shows no hint.
    engine::Entity* lock = ui::make_node(e, "Lock", slot, ui::NodeSpec::stretch());
    lock->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};  // catches the tap, shows nothing
    Picture(e, "Padlock", &lock->transform(), "Sprites/UI/lock", padlock, false, Hit::Passes);
    lock->add_component<LockedSlot>();
    lock->set_active(false);
    return lock;
}

// --- templates

engine::Entity* StageIcon(engine::Engine& e) {
    engine::Entity* icon = ui::make_node(e, "StageIcon", nullptr, At({0.f, 0.5f}, {124.f, 124.f}, {0.f, 0.f}));
    auto* ring = icon->add_component<ui::Image>("Sprites/UI/portrait_frame");
    ring->preserve_aspect = true;
    auto* b = icon->add_component<ui::Button>();
    b->colors.disabled = {0.8f, 0.8f, 0.8f, 1.f};  // a locked stage keeps its red, only darker
    Label(e, "LvlText", &icon->transform(), "1", ui::NodeSpec::stretch(), 50.f);
    engine::Entity* stars = ui::make_node(e, "Star", &icon->transform(), At({0.5f, 1.f}, {132.f, 44.f}, {0.f, 10.f}));
    // The slots stand 42 apart around the centre, at x -42, 0 and 42. Each shows the dark star and
    // holds the lit one as its child, switched off in the template.
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.f) * 42.f;
        const float y = i == 1 ? 10.f : 0.f;  // the middle star rides a little higher
        ui::Image* slot =
            Picture(e, "Slot" + std::to_string(i), &stars->transform(), "Sprites/UI/star_off", At({0.5f, 0.5f}, {46.f, 46.f}, {x, y}));
        slot->raycast_target = false;
        ui::Image* lit = Picture(e, "Lit", &slot->transform(), "Sprites/UI/star_on", ui::NodeSpec::stretch());
        lit->raycast_target = false;
        lit->entity().set_active(false);
    }
    // On the ring's lower right, clear of the number.
    LockOverlay(e, &icon->transform(), At({1.f, 0.f}, {52.f, 52.f}, {-14.f, 14.f}));
    return icon;
}

engine::Entity* EnemyEntry(engine::Engine& e) {
    // Heights of 128 for the portrait and 40 for the level add up to 168 of the entry's 170, so
    // making either larger needs a taller entry.
    engine::Entity* n = ui::make_node(e, "Enemy", nullptr, At({0.5f, 0.5f}, {150.f, 170.f}, {0.f, 0.f}));
    // The portrait and the level below it share the entry's height without touching.
    ui::Image* mask = Picture(e, "Mask", &n->transform(), "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {128.f, 128.f}, {0.f, -64.f}));
    mask->raycast_target = false;
    Picture(e, "Character", &mask->transform(), "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(12.f))->raycast_target = false;
    Label(e, "Text", &n->transform(), "1", At({0.5f, 0.f}, {150.f, 40.f}, {0.f, 20.f}), 36.f)->color = kGold;
    return n;
}

engine::Entity* RewardEntry(engine::Engine& e) {
    engine::Entity* n = ui::make_node(e, "Reward", nullptr, At({0.5f, 0.5f}, {190.f, 170.f}, {0.f, 0.f}));
    ui::Image* plate = Picture(e, "Plate", &n->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
    plate->raycast_target = false;
    Picture(e, "Icon", &n->transform(), "UI/ItemsIcon/icon_gold", At({0.5f, 1.f}, {100.f, 100.f}, {0.f, -62.f}))->raycast_target = false;
    Label(e, "Text_Value", &n->transform(), "0", At({0.5f, 0.f}, {180.f, 50.f}, {0.f, 32.f}), 40.f);
    return n;
}

// Three buttons to match LevelMenu::ROW_SIZE, which picks a stage's button by its child index: add
// or reorder children here and stages land on other buttons. At 250 apart and 200 wide they leave
// gaps of 50 and take 700 of the row's 760.
engine::Entity* LevelRow(engine::Engine& e) {
    engine::Entity* row = ui::make_node(e, "Row", nullptr, At({0.5f, 1.f}, {760.f, 200.f}, {0.f, 0.f}));
    for (int i = 0; i < 3; ++i) {
        ui::Button* b = MakeButton(e, "Level" + std::to_string(i), &row->transform(), "Sprites/UI/button_grey",
                                   At({0.5f, 0.5f}, {200.f, 170.f}, {(static_cast<float>(i) - 1.f) * 250.f, 0.f}));
        // The look says the state; the disabled tint would only grey the grey plate further.
        b->colors.disabled = {1.f, 1.f, 1.f, 1.f};
        // LevelMenu finds the number by the name "Text_1" directly under the button, so neither
        // the name nor the depth may change.
        engine::Transform* t = &b->transform();
        // The number in the upper part, the state's mark (stars, play mark, padlock) under it.
        Label(e, "Text_1", t, "1", At({0.5f, 1.f}, {180.f, 80.f}, {0.f, -58.f}), 60.f, ui::TextAnchor::MiddleCenter, Hit::Passes);
        auto* icon = b->entity().add_component<LevelIconCtrl>();
        icon->mWonSprite = "Sprites/UI/button_blue";
        icon->mNextSprite = "Sprites/UI/button_green";
        icon->mLockedSprite = "Sprites/UI/button_grey";
        engine::Entity* stars = ui::make_node(e, "Star", t, At({0.5f, 0.f}, {150.f, 50.f}, {0.f, 42.f}));
        // LevelIconCtrl::ShowState counts on this shape: one child per star, in order, with the
        // lit picture as child 0 of its slot.
        for (int k = 0; k < 3; ++k) {
            ui::Image* slot =
                Picture(e, "Slot" + std::to_string(k), &stars->transform(), "Sprites/UI/star_off",
                        At({0.5f, 0.5f}, {48.f, 48.f}, {(static_cast<float>(k) - 1.f) * 46.f, k == 1 ? 4.f : 0.f}), false, Hit::Passes);
            Picture(e, "Lit", &slot->transform(), "Sprites/UI/star_on", ui::NodeSpec::stretch(), false, Hit::Passes)
                ->entity()
                .set_active(false);
        }
        icon->mStars = stars;
        // Star row, play mark and padlock share one place, 42 above the button's lower edge,
        // because ShowState shows just the one that fits the state.
        icon->mNextMark =
            &Picture(e, "NextMark", t, "Sprites/UI/icon_play", At({0.5f, 0.f}, {54.f, 54.f}, {0.f, 42.f}), false, Hit::Passes)->entity();
        icon->mLock = LockOverlay(e, t, At({0.5f, 0.f}, {56.f, 56.f}, {0.f, 42.f}));
    }
    return row;
}

// One maker for both kinds of step: `gold` changes the node's name and the button's picture and
// adds the cover at the end. All other parts hang on the claim button, so they move with it when
// it shakes.
engine::Entity* RewardStep(engine::Engine& e, bool gold) {
    engine::Entity* root = ui::make_node(e, gold ? "GoldStep" : "NormalStep", nullptr, At({0.5f, 1.f}, {300.f, 190.f}, {0.f, 0.f}));
    auto* item = root->add_component<RewardPathItem>();
    item->CoinSprite = "UI/ItemsIcon/icon_gold";
    item->CashSprite = "UI/ItemsIcon/icon_gem";
    ui::Button* claim = MakeButton(e, std::string(RewardPathItem::CLAIM_BUTTON), &root->transform(),
                                   gold ? "Sprites/UI/button_orange" : "Sprites/UI/button_blue", ui::NodeSpec::stretch(8.f));
    RewardPathItem* self = item;
    claim->on_click.add([self] { self->OnClaimed(); });
    item->mItemIcon = Picture(e, "Icon", &claim->transform(), "UI/ItemsIcon/icon_book", At({0.5f, 1.f}, {110.f, 110.f}, {0.f, -66.f}));
    item->mItemIcon->raycast_target = false;
    item->mValueTxt = Label(e, "Value", &claim->transform(), "0", At({0.5f, 0.f}, {260.f, 52.f}, {0.f, 34.f}), 42.f);
    // The lock and the claimed mark lie on the claim button, so they shake with it when a locked
    // step is tapped.
    engine::Entity* lock = ui::make_node(e, "Lock", &claim->transform(), ui::NodeSpec::stretch());
    // Dark but half transparent, so the reward can still be made out. This image keeps its
    // raycasts: while the lock is shown it is the lock, not the claim button, that gets the tap.
    lock->add_component<ui::Image>()->color = {0.05f, 0.05f, 0.1f, 0.55f};
    Picture(e, "Padlock", &lock->transform(), "Sprites/UI/lock", At({1.f, 1.f}, {70.f, 70.f}, {-28.f, -28.f}))->raycast_target = false;
    auto* refusal = lock->add_component<LockedSlot>();
    refusal->mShakeTarget = &claim->entity();
    item->mLockObj = lock;
    engine::Entity* checked = ui::make_node(e, "Checked", &claim->transform(), ui::NodeSpec::stretch());
    auto* checkedDim = checked->add_component<ui::Image>();
    checkedDim->color = {0.f, 0.f, 0.f, 0.35f};
    checkedDim->raycast_target = false;
    // A band across the bottom, where the amount was: the reward's picture above stays in view.
    engine::Entity* band = ui::make_node(e, "Band", &checked->transform(), {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 62.f}, {0.f, 0.f}});
    auto* bandImg = band->add_component<ui::Image>();
    bandImg->color = {0.06f, 0.3f, 0.1f, 0.92f};
    bandImg->raycast_target = false;
    ui::Text* claimedTxt = Label(e, "Text", &band->transform(), "CLAIMED", ui::NodeSpec::stretch(4.f), 38.f);
    claimedTxt->color = {0.6f, 1.f, 0.6f, 1.f};
    claimedTxt->raycast_target = false;
    checked->set_active(false);
    item->mCheckedObj = checked;
    if (gold) {
        // A child of the root made after the claim button, so it lies over the whole step and its
        // image takes the taps meant for the button. The same inset of 8 makes it fit the button
        // exactly.
        engine::Entity* cover = ui::make_node(e, "Cover", &root->transform(), ui::NodeSpec::stretch(8.f));
        cover->add_component<ui::Image>()->color = {0.1f, 0.08f, 0.f, 0.8f};
        Label(e, "Text", &cover->transform(), "GOLD PASS", ui::NodeSpec::stretch(), 36.f)->color = kGold;
        item->mForgroundObj = cover;
    }
    return root;
}

engine::Entity* RewardStar(engine::Engine& e) {
    // As tall as a reward step, 190, so that with the columns' common spacing of 24 the markers
    // stay level with the steps on both sides: entry n starts n * 214 below the first, which is
    // 642 for n = 3.
    engine::Entity* n = ui::make_node(e, "StarMarker", nullptr, At({0.5f, 1.f}, {140.f, 190.f}, {0.f, 0.f}));
    Label(e, "Text", &n->transform(), "0", At({0.5f, 0.5f}, {140.f, 50.f}, {0.f, -44.f}), 40.f);  // child 0
    Picture(e, "Star", &n->transform(), "Sprites/UI/star_on", At({0.5f, 0.5f}, {84.f, 84.f}, {0.f, 20.f}))->raycast_target = false;
    return n;
}

// --- the panels

GameLevelInfo* BuildStagePopup(engine::Engine& e, engine::Transform* canvas) {
    engine::Entity* root = Overlay(e, "LevelInforPopup", canvas, MENU_LEVEL_INFO);
    auto* info = root->add_component<GameLevelInfo>();
    // mPopupNode spans the screen and holds the panel, mPopup is the panel alone: moving the node
    // carries the panel along and leaves the dim background where it is.
    engine::Entity* node = ui::make_node(e, "PopupNode", &root->transform(), ui::NodeSpec::stretch());
    info->mPopupNode = node;
    ui::Image* panel = Picture(e, "Panel", &node->transform(), "Sprites/UI/panel_blue",
                               At({0.5f, 0.5f}, {920.f, GameLevelInfo::Hight_Non_boss}, {0.f, 0.f}), true);
    info->mPopup = &panel->entity();
    engine::Transform* p = &panel->transform();
    info->mLevelTitle = Label(e, "Title", p, "Level 1", At({0.5f, 1.f}, {700.f, 110.f}, {0.f, -75.f}), 70.f);
    info->mLevelTitle->color = kGold;
    ui::Button* close = MakeButton(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-30.f, -30.f}));
    Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f))->raycast_target = false;
    Bind(close, [info] { info->HidePopup(); });

    // The boss block under the title; the panel grows by its height.
    engine::Entity* boss = ui::make_node(e, "Boss", p, At({0.5f, 1.f}, {820.f, 270.f}, {0.f, -290.f}));
    ui::Image* bossPlate = Picture(e, "Plate", &boss->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch(), true);
    bossPlate->raycast_target = false;
    info->mBossImg = Picture(e, "BossImg", &boss->transform(), "", At({0.f, 0.5f}, {230.f, 230.f}, {140.f, 0.f}));
    Label(e, "BossTitle", &boss->transform(), "BOSS", At({0.f, 0.5f}, {420.f, 90.f}, {520.f, 50.f}), 72.f)->color = {1.f, 0.35f, 0.25f,
                                                                                                                     1.f};
    Label(e, "LvLabel", &boss->transform(), "Level", At({0.f, 0.5f}, {200.f, 70.f}, {440.f, -55.f}), 46.f);
    info->mbossLvl = Label(e, "BossLvl", &boss->transform(), "1", At({0.f, 0.5f}, {160.f, 70.f}, {600.f, -55.f}), 56.f);
    info->mbossLvl->color = kGold;
    info->mBossObj = boss;

    // From here on the parts hang from the panel's lower edge, while the title and the boss block
    // hang from the upper one. When the panel is made taller, both groups keep the distance to
    // their own edge and the room for the boss opens between them.
    Label(e, "EnemiesLabel", p, "Enemies", At({0.5f, 0.f}, {600.f, 60.f}, {0.f, 655.f}), 44.f);
    engine::Entity* enemies = ui::make_node(e, "EnemyPanel", p, At({0.5f, 0.f}, {860.f, 170.f}, {0.f, 535.f}));
    auto* row = enemies->add_component<ui::HorizontalLayoutGroup>();
    row->spacing = 14.f;
    row->child_alignment = 4;  // middle centre
    info->mEnemyPanel = enemies;
    // A template's name, not an object: RegisterTemplates must have run before the popup fills
    // this row.
    info->mEnemyPrefab = MainGameHud::ENEMY_ENTRY;

    Label(e, "RewardsLabel", p, "Rewards", At({0.5f, 0.f}, {600.f, 60.f}, {0.f, 410.f}), 44.f);
    engine::Entity* rewards = ui::make_node(e, "RewardContent", p, At({0.5f, 0.f}, {860.f, 170.f}, {0.f, 290.f}));
    auto* rrow = rewards->add_component<ui::HorizontalLayoutGroup>();
    rrow->spacing = 20.f;
    rrow->child_alignment = 4;
    info->mRewardContent = rewards;
    info->mItemRewardPrefab = MainGameHud::REWARD_ENTRY;

    // Build looks this button up by the name "Fight" to hand it to the tutorial, so renaming it
    // here breaks that link.
    ui::Button* fight = MakeButton(e, "Fight", p, "Sprites/UI/button_green", At({0.5f, 0.f}, {420.f, 140.f}, {0.f, 115.f}));
    Label(e, "Text", &fight->transform(), "FIGHT", At({0.5f, 0.5f}, {260.f, 100.f}, {40.f, 0.f}), 64.f);
    Picture(e, "Icon", &fight->transform(), "Sprites/UI/icon_play", At({0.f, 0.5f}, {90.f, 90.f}, {80.f, 0.f}))->raycast_target = false;
    Bind(fight, [info] { info->FightBattle(); });
    return info;
}

// The three columns scroll together as children of one content node, which takes its height from
// them: added steps make a column taller, the fitters pass that up, and the scroll view gains
// range.
RewardPathMenu* BuildRewardPath(engine::Engine& e, engine::Transform* canvas) {
    engine::Entity* root = Overlay(e, std::string(RewardPathMenu::OBJECT_NAME), canvas, MENU_REWARD_PATH);
    auto* menu = root->add_component<RewardPathMenu>();
    ui::Image* panel = Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_cream", ui::NodeSpec::stretch(30.f), true);
    menu->mPopupNode = &panel->entity();
    engine::Transform* p = &panel->transform();
    Label(e, "Title", p, "REWARD PATH", At({0.5f, 1.f}, {760.f, 110.f}, {0.f, -90.f}), 74.f)->color = kGold;
    ui::Button* close = MakeButton(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-75.f, -75.f}));
    Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f))->raycast_target = false;
    Bind(close, [menu] { menu->OnExit(); });
    Label(e, "GoldHead", p, "GOLD", At({0.5f, 1.f}, {300.f, 60.f}, {-330.f, -190.f}), 44.f)->color = kGold;
    Label(e, "StarHead", p, "STARS", At({0.5f, 1.f}, {300.f, 60.f}, {0.f, -190.f}), 44.f);
    Label(e, "NormalHead", p, "FREE", At({0.5f, 1.f}, {300.f, 60.f}, {330.f, -190.f}), 44.f);
    ui::Text* progress = Label(e, "Progress", p, "0/0", At({0.5f, 0.f}, {500.f, 80.f}, {0.f, 70.f}), 56.f);
    menu->mProcessTxt = progress;

    // Stretched to the panel with a negative size and a shift: 370 less height, moved down by 25,
    // leaves 210 free at the top and 160 at the bottom, where the progress text sits. 60 less
    // width is 30 on either side.
    engine::Entity* view = ui::make_node(e, "Viewport", p, {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-60.f, -370.f}, {0.f, -25.f}});
    view->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};  // catches drags between the steps
    // Cuts off steps that scroll out of the viewport; without it they would be drawn over the
    // title and the progress text.
    view->add_component<ui::RectMask>();
    auto* scroll = view->add_component<ui::ScrollRect>();
    scroll->horizontal = false;
    // Anchor and pivot are at the top edge, so the fitter's growth goes downward and the first
    // step stays where it is. The height of 100 is only a start value.
    engine::Entity* content =
        ui::make_node(e, "Content", &view->transform(), {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, 0.f}});
    auto* fit = content->add_component<ui::ContentSizeFitter>();
    fit->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
    auto* cols = content->add_component<ui::HorizontalLayoutGroup>();
    cols->spacing = 30.f;
    cols->child_alignment = 1;  // upper centre
    cols->padding.top = 20.f;
    cols->padding.bottom = 20.f;
    scroll->content = ui::RectTransform::of(*content);
    // Makes an empty column that measures itself with its own fitter. The spacing is set here for
    // the three at once; if one column differed, the star markers would drift away from the steps
    // beside them.
    const auto column = [&](const std::string& name, float width) {
        engine::Entity* c = ui::make_node(e, name, &content->transform(), At({0.f, 1.f}, {width, 100.f}, {0.f, 0.f}));
        auto* v = c->add_component<ui::VerticalLayoutGroup>();
        v->spacing = 24.f;
        v->child_alignment = 1;
        c->add_component<ui::ContentSizeFitter>()->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
        return c;
    };
    // The order of creation is the order from left to right and has to match the GOLD, STARS and
    // FREE heads above.
    menu->mGoldPath = column("GoldPath", 300.f);
    engine::Entity* stars = column("StarPath", 140.f);
    menu->mStarPath = stars;
    menu->mNormalPath = column("NormalPath", 300.f);

    // The star bar runs behind the markers, along the whole column.
    engine::Entity* bar = ui::make_node(e, "StarBar", &stars->transform(), At({0.5f, 1.f}, {36.f, 100.f}, {0.f, 0.f}, {0.5f, 1.f}));
    // Without this the column would stack the bar as its first entry and push the markers down. It
    // is still child 0 of the column, made before any marker: that puts it behind them, and code
    // that picks markers by child index has to allow for it.
    bar->add_component<ui::LayoutElement>()->ignore_layout = true;
    auto* barBg = bar->add_component<ui::Image>("Sprites/UI/healthbar_bg");
    barBg->type = ui::ImageType::Sliced;
    barBg->slice_border = {7.f, 7.f, 7.f, 7.f};
    barBg->raycast_target = false;
    engine::Entity* fill = ui::make_node(e, "Fill", &bar->transform(), ui::NodeSpec::stretch(4.f));
    auto* fillImg = fill->add_component<ui::Image>();
    fillImg->color = kGold;
    fillImg->raycast_target = false;
    auto* slider = bar->add_component<ui::Slider>();
    slider->fill_rect = ui::RectTransform::of(*fill);
    // Fills from the top, in the direction the path runs; with interaction off the slider shows
    // progress and cannot be dragged.
    slider->direction = ui::SliderDirection::TopToBottom;
    slider->set_interactable(false);
    menu->mSliderBar = slider;

    menu->mNormalItemPref = MainGameHud::REWARD_STEP_NORMAL;
    menu->mGoldItemPref = MainGameHud::REWARD_STEP_GOLD;
    menu->mStarPref = MainGameHud::REWARD_STAR;
    return menu;
}

LevelMenu* BuildStageList(engine::Engine& e, engine::Transform* canvas) {
    engine::Entity* root = ui::make_node(e, "StagesMenu", canvas, ui::NodeSpec::stretch());
    // Opaque, unlike the dim of an overlay: the map does not show through this page.
    root->add_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
    root->add_component<MenuUIComponent>()->mMenuDef = MENU_STAGE;
    auto* menu = root->add_component<LevelMenu>();
    Label(e, "Title", &root->transform(), "STAGES", At({0.5f, 1.f}, {700.f, 120.f}, {0.f, -110.f}), 80.f)->color = kGold;
    ui::Button* back =
        MakeButton(e, "Back", &root->transform(), "Sprites/UI/button_orange", At({0.f, 1.f}, {130.f, 130.f}, {100.f, -110.f}));
    Picture(e, "Icon", &back->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f))->raycast_target = false;
    Bind(back, [menu] { menu->BackToMain(); });
    // 320 less height, shifted down by 90, keeps 250 free at the top and 70 at the bottom, with 40
    // on either side. The transparent image added next lets a drag start between the buttons.
    engine::Entity* view =
        ui::make_node(e, "Viewport", &root->transform(), {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-80.f, -320.f}, {0.f, -90.f}});
    view->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};
    view->add_component<ui::RectMask>();
    auto* scroll = view->add_component<ui::ScrollRect>();
    scroll->horizontal = false;
    engine::Entity* content =
        ui::make_node(e, "Content", &view->transform(), {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 100.f}, {0.f, 0.f}});
    auto* rows = content->add_component<ui::VerticalLayoutGroup>();
    rows->spacing = 20.f;
    rows->child_alignment = 1;
    content->add_component<ui::ContentSizeFitter>()->vertical_fit = ui::ContentSizeFitter::Fit::PreferredSize;
    scroll->content = ui::RectTransform::of(*content);
    // Rows must be the only children here and stay in stage order: LevelMenu::GetIcon works out
    // row and button from the stage id.
    menu->mContentView = content;
    menu->mLevelListPrefab = MainGameHud::LEVEL_ROW;
    return menu;
}

// The portals: one button per portal of the profile (the children of "PortalList", in the
// profile's order) and the detail popup over them.
struct PortalPanel {
    engine::Entity* root = nullptr;
    engine::Entity* list = nullptr;
    PortalPopup* popup = nullptr;
};

// Builds the popup under `parent`, which is the portals page and not the canvas, so hiding the
// page hides the popup too.
PortalPopup* BuildPortalPopup(engine::Engine& e, engine::Transform* parent) {
    engine::Entity* root = Overlay(e, std::string(PortalPopup::OBJECT_NAME), parent, MENU_PORTAL_POPUP);
    auto* popup = root->add_component<PortalPopup>();
    ui::Image* panel = Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_blue", At({0.5f, 0.5f}, {860.f, 980.f}, {0.f, 0.f}), true);
    auto* fit = panel->entity().add_component<FitHeight>();
    // Repeats the panel's height given above; change both together.
    fit->mDesignHeight = 980.f;
    fit->mMargin = 20.f;
    engine::Transform* p = &panel->transform();
    popup->mTitleTxt = Label(e, "Title", p, "Portal", At({0.5f, 1.f}, {600.f, 100.f}, {0.f, -80.f}), 66.f);
    popup->mTitleTxt->color = kGold;
    ui::Button* close = MakeButton(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-30.f, -30.f}));
    Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f))->raycast_target = false;
    Bind(close, [popup] { popup->OnExit(); });
    // Glow and ring share one centre, 370 below the top. The glow is made first and is the larger,
    // 420 against 320, so it shows as a rim around the ring.
    engine::Entity* vfx = ui::make_node(e, "Vfx", p, At({0.5f, 1.f}, {420.f, 420.f}, {0.f, -370.f}));
    auto* glow = vfx->add_component<ui::Image>("Sprites/UI/star_on");
    glow->color = {0.5f, 1.f, 0.95f, 0.3f};
    glow->raycast_target = false;
    popup->mVfx = vfx;
    ui::Image* ring = Picture(e, "Portal", p, "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {320.f, 320.f}, {0.f, -370.f}));
    ring->raycast_target = false;
    popup->mIgame = ring;
    popup->mSpeedTxt = Label(e, "Speed", p, "Speed: 6s", At({0.5f, 1.f}, {600.f, 70.f}, {0.f, -600.f}), 50.f);
    engine::Entity* costLine = ui::make_node(e, "CostLine", p, At({0.5f, 1.f}, {600.f, 70.f}, {0.f, -680.f}));
    Label(e, "Caption", &costLine->transform(), "Price:", At({0.5f, 0.5f}, {200.f, 70.f}, {-130.f, 0.f}), 46.f);
    Picture(e, "Icon", &costLine->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.5f, 0.5f}, {70.f, 70.f}, {0.f, 0.f}))
        ->raycast_target = false;
    popup->mCostTxt = Label(e, "Value", &costLine->transform(), "0", At({0.5f, 0.5f}, {220.f, 70.f}, {150.f, 0.f}), 50.f);
    // Made without a caption so that the children come in the order the notes below rely on: text
    // 0, price group 1, shine 2. Anything new belongs after them.
    ui::Button* btn = MakeButton(e, "UpgradeBtn", p, "Sprites/UI/button_green", At({0.5f, 0.f}, {520.f, 150.f}, {0.f, 120.f}));
    popup->mUpgradeTxt = Label(e, "Text", &btn->transform(), "Upgrade", At({0.5f, 0.5f}, {260.f, 90.f}, {-100.f, 0.f}), 50.f);  // child 0
    // Children 1 and 2: the price decorations (cash icon and amount), gone at the last level.
    engine::Entity* group = ui::make_node(e, "Price", &btn->transform(), At({0.5f, 0.5f}, {220.f, 90.f}, {130.f, 0.f}));
    Picture(e, "Icon", &group->transform(), GlobalDefine::GetIconPathByID(ITEM_CASH), At({0.f, 0.5f}, {64.f, 64.f}, {32.f, 0.f}))
        ->raycast_target = false;
    ui::Text* groupValue = Label(e, "Value", &group->transform(), "0", At({0.5f, 0.5f}, {140.f, 80.f}, {40.f, 0.f}), 40.f);
    groupValue->raycast_target = false;
    engine::Entity* shine = ui::make_node(e, "Shine", &btn->transform(), At({0.5f, 1.f}, {460.f, 8.f}, {0.f, -16.f}));
    auto* shineImg = shine->add_component<ui::Image>();
    shineImg->color = {1.f, 1.f, 1.f, 0.3f};
    shineImg->raycast_target = false;
    // Holds the whole price group and not a text, whatever its name says: switching it off removes
    // icon and amount together. The amount's text is mButtonCostTxt.
    popup->upgradeValueTxt = group;
    popup->mButtonCostTxt = groupValue;
    popup->mUpgradeBtn = btn;
    Bind(btn, [popup] { popup->OnUpgrade(); });
    return popup;
}

PortalPanel BuildPortals(engine::Engine& e, engine::Transform* canvas) {
    PortalPanel out;
    engine::Entity* root = Overlay(e, "PortalMenu", canvas, MENU_PORTAL_POPUP);
    // Overlay's dim is swapped for an opaque colour, since this page replaces the view of the map.
    root->get_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
    out.root = root;
    // A fixed area of 1080 by 1280 hung from the top edge; the positions of the title, hint and
    // list are measured in it. mDesignHeight repeats the height, so both change together.
    engine::Entity* content = ui::make_node(e, "Content", &root->transform(), At({0.5f, 1.f}, {1080.f, 1280.f}, {0.f, 0.f}, {0.5f, 1.f}));
    content->add_component<FitHeight>()->mDesignHeight = 1280.f;
    engine::Transform* r = &content->transform();
    Label(e, "Title", r, "PORTALS", At({0.5f, 1.f}, {700.f, 120.f}, {0.f, -110.f}), 80.f)->color = kGold;
    ui::Button* back = MakeButton(e, "Back", r, "Sprites/UI/button_orange", At({0.f, 1.f}, {130.f, 130.f}, {100.f, -110.f}));
    Picture(e, "Icon", &back->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f))->raycast_target = false;
    Label(e, "Hint", r, "Your portals call up your troops in battle.\nUnlock and upgrade them with gems.",
          At({0.5f, 1.f}, {960.f, 120.f}, {0.f, -250.f}), 38.f);
    engine::Entity* list = ui::make_node(e, "PortalList", r, At({0.5f, 1.f}, {960.f, 900.f}, {0.f, -790.f}));
    out.list = list;
    // Made before the buttons, as each of them stores the popup it opens. It still covers them: it
    // is a later child of the root than the content node in which they sit.
    PortalPopup* popup = BuildPortalPopup(e, &root->transform());
    out.popup = popup;
    // A grid of two by two: the parity of i picks the column and its half the row, so 0 is upper
    // left, 1 upper right, 2 lower left at (-240, -220) and 3 lower right. The node names count
    // from 0, the captions from 1.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -240.f : 240.f;
        const float y = (i < 2) ? 220.f : -220.f;
        ui::Button* b = MakeButton(e, "Portal " + std::to_string(i), &list->transform(), "Sprites/UI/panel_dark",
                                   At({0.5f, 0.5f}, {440.f, 420.f}, {x, y}));
        auto* portal = b->entity().add_component<PortalCtrl>();
        ui::Image* ring = Picture(e, "Image", &b->transform(), "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {190.f, 190.f}, {0.f, -175.f}));
        ring->raycast_target = false;
        portal->mPortalImage = ring;
        Label(e, "Name", &b->transform(), "Portal " + std::to_string(i + 1), At({0.5f, 1.f}, {400.f, 60.f}, {0.f, -38.f}), 44.f)->color =
            kGold;
        portal->mLevelTxt = Label(e, "Level", &b->transform(), "Locked", At({0.5f, 0.f}, {400.f, 56.f}, {0.f, 100.f}), 42.f);
        portal->mSpeedTxt = Label(e, "Speed", &b->transform(), "", At({0.5f, 0.f}, {400.f, 56.f}, {0.f, 46.f}), 36.f);
        portal->mDetailPopup = &popup->entity();
        Bind(b, [portal] { portal->OnOpenDetailMenu(); });
    }
    // The popup is closed first: it is a child of the page, and left active it would be there
    // again the next time the page opens.
    Bind(back, [root, popup] {
        popup->entity().set_active(false);
        if (auto* c = root->get_component<MenuUIComponent>()) c->OnExit();
    });
    return out;
}

// The counters at the top of the map: coins and gems.
UpdateInventory* BuildCounters(engine::Engine& e, engine::Transform* page, MainMenu* main) {
    engine::Entity* bar = ui::make_node(e, "PlayerInventory", page, At({0.5f, 1.f}, {1040.f, 120.f}, {0.f, -80.f}));
    bar->set_tag(std::string(UpdateInventory::TAG));
    auto* inv = bar->add_component<UpdateInventory>();
    // Makes one plate with icon and amount and returns just the amount's text, the part that
    // changes. `x` is measured from the middle of the bar.
    const auto counter = [&](const std::string& name, const std::string& icon, float x) {
        ui::Image* plate = Picture(e, name, &bar->transform(), "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {330.f, 96.f}, {x, 0.f}), true);
        Picture(e, "Icon", &plate->transform(), icon, At({0.f, 0.5f}, {104.f, 104.f}, {20.f, 4.f}))->raycast_target = false;
        return Label(e, "Value", &plate->transform(), "0", At({0.5f, 0.5f}, {220.f, 80.f}, {40.f, 0.f}), 50.f);
    };
    ui::Text* gold = counter("Coins", GlobalDefine::GetIconPathByID(ITEM_COIND), -330.f);
    ui::Text* gems = counter("Gems", GlobalDefine::GetIconPathByID(ITEM_CASH), 30.f);
    // UpdateInventory and MainMenu are given the same two texts, so whichever writes last decides
    // what is shown.
    inv->TxGold = gold;
    inv->TxGem = gems;
    main->mCoinTxt = gold;
    main->mCashTxt = gems;
    return inv;
}
}  // namespace

void MainGameHud::RegisterTemplates(engine::Engine& e) {
    // STAGE_ICON stands for the whole set: the templates are registered together, so a second call
    // on the same engine returns here.
    if (e.has_template(STAGE_ICON)) return;
    e.register_template(STAGE_ICON, StageIcon);
    e.register_template(ENEMY_ENTRY, EnemyEntry);
    e.register_template(REWARD_ENTRY, RewardEntry);
    e.register_template(LEVEL_ROW, LevelRow);
    e.register_template(REWARD_STEP_NORMAL, [](engine::Engine& en) { return RewardStep(en, false); });
    e.register_template(REWARD_STEP_GOLD, [](engine::Engine& en) { return RewardStep(en, true); });
    e.register_template(REWARD_STAR, RewardStar);
}

// Builds the canvas from back to front and returns the parts the caller still has to reach or
// bind. The world must exist already, because its camera, root object and idle chest are wired in
// here. Other panels are linked by filling fields of MainMenu and MenuMng as soon as each one is
// made.
MainGameHud MainGameHud::Build(engine::Engine& eng, const MainGameSceneLayout& L, const MainGameWorld& world) {
    MainGameHud hud;
    MainMenu* main = nullptr;
    // --- the main canvas
    engine::Entity* canvas = ui::make_canvas(eng, std::string(MainSceneCanvasCtr::OBJECT_NAME));
    canvas->add_component<MainSceneCanvasCtr>();
    canvas->get_component<ui::Canvas>()->world_camera = world.camera;
    engine::Transform* c = &canvas->transform();
    // Zero size and no picture: a holder that draws nothing and takes no taps. It comes before the
    // pages because the page bar's buttons capture the manager.
    engine::Entity* menuMngObj = ui::make_node(eng, std::string(MenuMng::OBJECT_NAME), c, {.size = {0.f, 0.f}});
    auto* menus = menuMngObj->add_component<MenuMng>();

    // The map is the first page on the canvas and the panels follow as its siblings, so they are
    // drawn over it.
    engine::Entity* page = ui::make_node(eng, std::string(MainMenu::OBJECT_NAME), c, ui::NodeSpec::stretch());
    page->add_component<MenuUIComponent>()->mMenuDef = MENU_MAIN;
    main = page->add_component<MainMenu>();
    main->mWorldObj = world.world;
    main->mBattleIconPrefab = MainGameHud::STAGE_ICON;
    main->mBossSprite = GlobalDefine::GetSpriteFromBossID(0);
    main->mPathAmplitude = L.strip_amplitude;
    main->mPathPeriod = L.strip_period;
    // The chest belongs to the world and not to this canvas, so its callback holds a Ref and does
    // nothing once the menu is gone. world.idleChest has to be set before Build is called.
    world.idleChest->mOpenMenu = [menu = engine::Ref<MainMenu>(main)] {
        if (menu) menu->OnOpenIdleReward();
    };
    engine::Transform* pg = &page->transform();

    // Top: counters, then the reward-path bar.
    BuildCounters(eng, pg, main);
    // The bar is one large button; the star and the slider inside let raycasts through, so a tap
    // on them opens the reward path as well.
    ui::Button* pathBtn = MakeButton(eng, "RewardPathBar", pg, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {760.f, 110.f}, {0.f, -215.f}));
    Picture(eng, "Star", &pathBtn->transform(), "Sprites/UI/star_on", At({0.f, 0.5f}, {110.f, 110.f}, {10.f, 4.f}))->raycast_target = false;
    engine::Entity* barNode = ui::make_node(eng, "Slider", &pathBtn->transform(), At({0.5f, 0.5f}, {560.f, 44.f}, {40.f, -18.f}));
    auto* barBg = barNode->add_component<ui::Image>("Sprites/UI/healthbar_bg");
    barBg->type = ui::ImageType::Sliced;
    barBg->slice_border = {7.f, 7.f, 7.f, 7.f};
    barBg->raycast_target = false;
    engine::Entity* barFill = ui::make_node(eng, "Fill", &barNode->transform(), ui::NodeSpec::stretch(4.f));
    auto* barFillImg = barFill->add_component<ui::Image>();
    barFillImg->color = kGold;
    barFillImg->raycast_target = false;
    auto* pathSlider = barNode->add_component<ui::Slider>();
    pathSlider->fill_rect = ui::RectTransform::of(*barFill);
    pathSlider->set_interactable(false);
    main->mRewardPathSlider = pathSlider;
    main->mRewardPathProcessTxt =
        Label(eng, "Text", &pathBtn->transform(), "Stars: 0/0", At({0.5f, 0.5f}, {560.f, 50.f}, {40.f, 24.f}), 38.f);
    Bind(pathBtn, [main] { main->OpenRewardPassMenu(); });

    // The stage strip: a horizontal scroll view across the middle of the screen.
    engine::Entity* view =
        ui::make_node(eng, "ListBattle", pg, {{0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, L.strip_height}, {0.f, L.strip_y}});
    view->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.f};  // drags anywhere on the strip
    view->add_component<ui::RectMask>();
    auto* scroll = view->add_component<ui::ScrollRect>();
    scroll->vertical = false;
    // Anchor and pivot lie on the viewport's left edge, so widening the strip for more stages
    // extends it to the right and leaves the first icon in place. 1080 is a start width.
    engine::Entity* strip =
        ui::make_node(eng, "Content", &view->transform(), {{0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {1080.f, 0.f}, {0.f, 0.f}});
    scroll->content = ui::RectTransform::of(*strip);
    main->mListBattleObj = ui::RectTransform::of(*strip);
    main->mListBattleContent = strip;
    // The label stands 40 above the strip's upper edge: a strip_y of 100 with a strip_height of
    // 600 would put that edge at 400 and the label at 440.
    Label(eng, "Chapter", pg, "CAMPAIGN", At({0.5f, 0.5f}, {700.f, 90.f}, {0.f, L.strip_y + L.strip_height * 0.5f + 40.f}), 64.f)->color =
        kGold;

    // Side buttons. Panels that this build does not have keep their buttons hidden.
    engine::Entity* side = ui::make_node(eng, "SideMenu", pg, ui::NodeSpec::stretch());
    // The node spans the page but has no graphic, so taps and drags between the buttons still
    // reach the strip behind it. SideMenu receives three of the badges made below.
    auto* sideMenu = side->add_component<SideMenu>();
    engine::Entity* dailyBadge = nullptr;
    engine::Entity* rouletteBadge = nullptr;
    engine::Entity* rankBadge = nullptr;
    ui::Button* daily = SideButton(eng, "DailyMissionBtn", &side->transform(), {0.f, 1.f}, {100.f, -400.f}, "Sprites/UI/chest_normal",
                                   "Missions", &dailyBadge);
    ui::Button* roulette =
        SideButton(eng, "RouletteBtn", &side->transform(), {0.f, 1.f}, {100.f, -600.f}, "Sprites/UI/chest_rare", "Spin", &rouletteBadge);
    ui::Button* rank =
        SideButton(eng, "LeaderBoardBtn", &side->transform(), {1.f, 1.f}, {-100.f, -400.f}, "Sprites/UI/star_on", "Ranking", &rankBadge);
    ui::Button* stages = SideButton(eng, "StagesBtn", &side->transform(), {1.f, 1.f}, {-100.f, -600.f}, "Sprites/UI/icon_play", "Stages");
    // The castle-defence mode opens in a scene of its own; the app shell binds the button.
    hud.castleBtn = SideButton(eng, "CastleBtn", &side->transform(), {1.f, 1.f}, {-100.f, -800.f}, "Sprites/UI/chest_rare", "Castle");
    // Bottom right, beside PLAY and across from Portals: the left column's third place would
    // cover the stage strip's second stage.
    ui::Button* infinityBtn =
        SideButton(eng, "InfinityBtn", &side->transform(), {1.f, 0.f}, {-100.f, 340.f}, InfinityItemIcon(ITEM_INFINITY_GEM), "Infinity");
    ui::Button* settings = MakeButton(eng, "SettingBtn", pg, "Sprites/UI/button_grey", At({1.f, 1.f}, {110.f, 110.f}, {-70.f, -80.f}));
    Picture(eng, "Icon", &settings->transform(), "Sprites/UI/icon_settings", ui::NodeSpec::stretch(16.f))->raycast_target = false;
    sideMenu->DailyNotification = dailyBadge;
    sideMenu->RouletteNotification = rouletteBadge;
    sideMenu->RankingNotification = rankBadge;
    // These handlers hold MainMenu by plain pointer: the buttons are its descendants and go when
    // it goes. The chest's callback above and the settings panel's below belong to objects outside
    // the page, and those use a Ref.
    Bind(daily, [main] { main->OnDailyMissionBtnClick(); });
    Bind(roulette, [main] { main->OnRouletteBtnClick(); });
    Bind(rank, [main] { main->OpenLeaderBoard(); });
    Bind(stages, [main] { main->OpenStagesMenu(true); });
    Bind(infinityBtn, [main] { main->OnOpenInfinityBattlepopup(); });
    Bind(settings, [main] { main->OpenSettingMenu(); });

    // Bottom: the next stage's big button, and the page bar of the army pages.
    ui::Button* play = MakeButton(eng, "PlayNext", pg, "Sprites/UI/button_green", At({0.5f, 0.f}, {480.f, 160.f}, {0.f, 330.f}));
    ui::Text* playText = Label(eng, "Text", &play->transform(), "PLAY", At({0.5f, 0.5f}, {300.f, 110.f}, {45.f, 0.f}), 76.f);
    Picture(eng, "Icon", &play->transform(), "Sprites/UI/icon_play", At({0.f, 0.5f}, {100.f, 100.f}, {90.f, 0.f}))->raycast_target = false;
    (void)playText;
    // The next stage is read at the tap, not when the map is built, so it follows a stage won in
    // between. If no battle has that id, PLAY does nothing.
    Bind(play, [main] {
        const int next = PlayerProfile::Instance().GetCurrentBattleID();
        if (BattleConfigMng::Instance().GetBattleById(next)) main->ShowLevelInfo(next);
    });
    engine::Entity* nav = ui::make_node(eng, "PageBar", pg, At({0.5f, 0.f}, {1080.f, 190.f}, {0.f, 95.f}));
    nav->add_component<ui::Image>("Sprites/UI/panel_dark")->type = ui::ImageType::Sliced;
    nav->get_component<ui::Image>()->slice_border = kSlice;
    // Makes one button of the bar and binds it to its page. HasPage is asked at each tap, so the
    // buttons can be made here although the manager gets its pages only further down. `badge` may
    // be null.
    const auto pageBtn = [&](const std::string& name, const std::string& icon, const std::string& caption, float x, int pageId,
                             engine::Entity** badge) {
        // High enough in the bar that the caption under the button stays on screen.
        ui::Button* b = SideButton(eng, name, &nav->transform(), {0.5f, 0.5f}, {x, 34.f}, icon, caption, badge);
        // The enclosing lambda captures by reference, and Build's locals are gone by the time of a
        // tap; the handler therefore copies the pointers it needs.
        MenuMng* m = menus;
        engine::Entity* self = &b->entity();
        Bind(b, [m, pageId, self] {
            // A page this build has not got yet answers with a shake instead of doing nothing.
            if (!m->HasPage(static_cast<eMenuDef>(pageId))) {
                LockedSlot::Refuse(*self, "Coming soon");
                return;
            }
            m->OpenMenu(pageId);
        });
        return b;
    };
    engine::Entity* troopBadge = nullptr;
    engine::Entity* formBadge = nullptr;
    // Four buttons 240 apart and centred on the bar, from -360 to 360 across its 1080. Heroes and
    // Shop pass no badge pointer, so their badges stay hidden.
    pageBtn("TroopBtn", "Sprites/Troops/1", "Troops", -360.f, MENU_TROOP, &troopBadge);
    pageBtn("FormBtn", "Sprites/Formations/0", "Formations", -120.f, MENU_FORM, &formBadge);
    pageBtn("CommanderBtn", "Sprites/Commanders/0", "Heroes", 120.f, MENU_COMMANDER, nullptr);
    pageBtn("ShopBtn", "Sprites/UI/chest_rare", "Shop", 360.f, MENU_TROOP_SHOP, nullptr);
    // The badges sit on the Troops and Formations buttons, so a tap on one opens its page.
    main->mTroopUpdateAlarm = troopBadge;
    main->mFormUpdateAlarm = formBadge;
    // Mirrors the Infinity button across PLAY: the same height of 340, and 100 from the opposite
    // edge. It is bound only after BuildPortals has made the page it opens.
    ui::Button* portalsBtn =
        SideButton(eng, "PortalsBtn", &side->transform(), {0.f, 0.f}, {100.f, 340.f}, "Sprites/UI/portrait_frame", "Portals");
    hud.portalsButton = portalsBtn;

    // A child of the canvas and not of the map page, so hiding the page does not hide it; panels
    // made later are drawn over it.
    ui::Text* fps = Label(eng, "FPS", c, "", At({0.f, 0.f}, {160.f, 40.f}, {90.f, 24.f}), 26.f, ui::TextAnchor::MiddleLeft);
    fps->color = {1.f, 1.f, 1.f, 0.5f};
    fps->entity().set_active(false);  // until the developer overlay is turned on
    menus->FPS = fps;

    // --- the panels over the page
    // The Stages grid first: the stage popup it opens is drawn over it.
    LevelMenu* grid = BuildStageList(eng, c);
    main->mStagesMenu = &grid->entity();
    // Order matters from here to the end: each panel put on the canvas covers those made before
    // it. A panel that opens from another one has to be made after it.
    GameLevelInfo* info = BuildStagePopup(eng, c);
    grid->mInfoPopup = info;
    hud.stagePopup = info;
    main->mInfoPopup = info;
    main->mRewardpPathMenu = &BuildRewardPath(eng, c)->entity();
    main->mRouletteMenu = &RouletteMenu::Create(eng, c)->entity();
    main->mIdleReward = &IdleRewardMenu::Create(eng, c)->entity();
    main->mDailyMissionMenu = &DailyMissionMenu::Create(eng, c)->entity();
    hud.settings = SettingMenu::Create(eng, c);
    if (hud.settings) {
        main->mSettingMenu = &hud.settings->entity();
        hud.settings->mOnBackToMap = [page = engine::Ref<MainMenu>(main)] {
            if (page) page->BackToMainMenu();
        };
    }
    // Without a settings panel mSettingMenu is empty and the button is hidden, so there is no
    // button that opens nothing.
    settings->entity().set_active(static_cast<bool>(main->mSettingMenu));
    // After the settings: opened from them too, it is drawn over them.
    main->mGameServicesMenu = &GameServicesMenu::Create(eng, c)->entity();

    // The army pages and the shop, reached from the page bar.
    menus->mShopMenu = &ShopMenu::Create(eng, c)->entity();
    // The troops page, its detail panel over it and the new-troop panels over that; the viewer
    // they share is made once and kept.
    menus->mTroopMenu = &TroopsMenu::Create(eng, c)->entity();
    if (!TroopDetail3DCtrl::Instance()) TroopDetail3DCtrl::Create(eng);
    TroopDetailMenu::Create(eng, c);
    unlockTroopMenu::Create(eng, c);
    newTroopDetailMenu::Create(eng, c);
    // The Infinity entry, a page of its own for the menu manager and a popup over the map.
    hud.infinity = InfinityPopupPage::Create(eng, c, main, {});
    main->mInfinityBattlePopup = &hud.infinity->entity();
    menus->mInfinityMenu = &hud.infinity->entity();
    menus->mCommanderMenu = &CommanderMenu::Create(eng, c)->entity();
    menus->mFormMenu = &Forms_Menu::Create(eng, c)->entity();
    const PortalPanel portals = BuildPortals(eng, c);
    hud.portalList = portals.list;
    hud.portalPopup = portals.popup;
    // Opened through its own MenuUIComponent and not through the menu manager; the page's Back
    // button closes it the same way. The root pointer is copied, as `portals` is a local.
    Bind(portalsBtn, [root = portals.root] {
        if (auto* ui = root->get_component<MenuUIComponent>()) ui->OnEnter();
    });
    // The chest opening panel over everything of the canvas: a bought chest opens over the shop.
    hud.chest = ChestPanel::Create(eng, c);
    // Over everything of the map while it runs: it presses PLAY, then the popup's FIGHT.
    engine::Transform* fight = info->transform().find_deep("Fight");
    FirstOpenTutorial::Build(eng, c, &play->entity(), fight ? &fight->entity() : nullptr);

    menus->mMainMenu = page;
    menus->m3DWorld = world.world;
    hud.canvas = canvas;
    hud.main = main;
    hud.menus = menus;
    return hud;
}
