/*
 * Builds the castle mode's whole user interface in code. The helpers at the top make plates,
 * buttons, bars and dimmed layers; one function per panel combines them, attaches the panel's
 * controller, fills in its fields and connects its buttons. CastlePanels collects the results, and
 * later steps read what earlier ones stored there, so the order in Build matters. Once the panels
 * exist, Build links their controllers to one another. The top bar and main menu are left visible,
 * while the battle panel and the overlays built here start hidden.
 */
#include "game/menus/CastlePanels.h"

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "game/castle/CastleMainMenu.h"
#include "game/castle/EnergyCtrl.h"
#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/FailMenu.h"
#include "game/castle/TroopBtnCtrl.h"
#include "game/castle/WinBattlePopup.h"
#include "game/castle/newShopMng.h"
#include "game/menus/ChestPanel.h"
#include "game/menus/MenuWidgets.h"

namespace {
namespace ui = engine::ui;
using MenuWidgets::At;
using MenuWidgets::Hit;
using MenuWidgets::kGold;

// Nearly black blue at 78 percent opacity: the scene behind an overlay stays faintly visible.
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.08f, 0.78f};

using MenuWidgets::Passive::Label;

using MenuWidgets::Passive::Picture;

// A plate with a label: the look of every button of the mode.
ui::Button* Button(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& plate, const std::string& text,
                   const ui::NodeSpec& place, float size) {
    engine::Entity* b = ui::make_node(e, name, parent, place);
    auto* img = b->add_component<ui::Image>(plate);
    // Sliced drawing stretches the middle of the plate but not its border, so one sprite serves
    // buttons of different sizes without bent corners.
    img->type = ui::ImageType::Sliced;
    img->slice_border = MenuWidgets::kSlice;
    // A button that lays out its own content (a caption and a price) takes no label of its own.
    if (!text.empty()) Label(e, "Text", &b->transform(), text, ui::NodeSpec::stretch(8.f), size);
    // The Button component is returned for the caller to attach its click handler; the entity is
    // reached through it.
    return b->add_component<ui::Button>();
}

// The image is returned so that callers can use it as a parent, tint it, or turn raycast_target
// off where the plate is decoration and touches should pass through.
ui::Image* Panel(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                 const ui::NodeSpec& place) {
    engine::Entity* n = ui::make_node(e, name, parent, place);
    auto* img = n->add_component<ui::Image>(sprite);
    img->type = ui::ImageType::Sliced;
    img->slice_border = MenuWidgets::kSlice;
    return img;
}

// A full-screen layer that dims what lies under it and takes its touches.
engine::Entity* Overlay(engine::Engine& e, const std::string& name, engine::Transform* parent) {
    // The root is both the dimming layer and the parent of the panel's content, so switching this
    // one entity off removes the dimming, the content and the blocked touches together.
    engine::Entity* root = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    root->add_component<ui::Image>()->color = kDim;
    return root;
}

ui::Slider* Bar(engine::Engine& e, const std::string& name, engine::Transform* parent, const ui::NodeSpec& place, glm::vec4 color) {
    engine::Entity* bar = ui::make_node(e, name, parent, place);
    auto* bg = bar->add_component<ui::Image>("Sprites/UI/healthbar_bg");
    bg->type = ui::ImageType::Sliced;
    bg->slice_border = {8.f, 8.f, 8.f, 8.f};
    auto* slider = bar->add_component<ui::Slider>();
    // The bar is a display: a touch must not drag its value.
    slider->set_interactable(false);
    // Inset by 6 units, so the frame of the background stays visible around the colour.
    engine::Entity* fill = ui::make_node(e, "Fill", &bar->transform(), ui::NodeSpec::stretch(6.f));
    auto* img = fill->add_component<ui::Image>();
    img->color = color;
    img->raycast_target = false;
    // The slider shows its value by resizing this rectangle, so the fill has to exist before it is
    // assigned.
    slider->fill_rect = fill->get_component<ui::RectTransform>();
    return slider;
}

// The bar is anchored to both upper corners, so it follows the canvas width while its height stays
// at 120. Its plate ignores touches, and the two balance texts are stored in p for whoever updates
// them.
void BuildTopBar(engine::Engine& e, engine::Transform* c, CastlePanels& p) {
    ui::Image* bar = Panel(e, "TopBar", c, "Sprites/UI/panel_dark", {{0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 120.f}, {0.f, 0.f}});
    bar->raycast_target = false;
    Label(e, "CoinCaption", &bar->transform(), "COINS", At({0.f, 0.5f}, {160.f, 80.f}, {100.f, 0.f}), 40.f)->color = kGold;
    p.coinTxt = Label(e, "CoinTxt", &bar->transform(), "0", At({0.f, 0.5f}, {200.f, 80.f}, {295.f, 0.f}), 52.f, ui::TextAnchor::MiddleLeft);
    Label(e, "CashCaption", &bar->transform(), "CASH", At({1.f, 0.5f}, {140.f, 80.f}, {-310.f, 0.f}), 40.f)->color = {0.55f, 0.9f, 1.f,
                                                                                                                      1.f};
    p.cashTxt =
        Label(e, "CashTxt", &bar->transform(), "0", At({1.f, 0.5f}, {200.f, 80.f}, {-130.f, 0.f}), 52.f, ui::TextAnchor::MiddleLeft);
}

// Makes the menu shown between battles. The controller sits on the root, and the texts, markers
// and buttons that other code needs go into p. Its links to the battle panel, shop and energy menu
// are set at the end of Build, since those do not exist yet.
void BuildMainMenu(engine::Engine& e, engine::Transform* c, CastlePanels& p) {
    engine::Entity* root = ui::make_node(e, "ManiMenu", c, ui::NodeSpec::stretch());
    auto* menu = root->add_component<CastleMainMenu>();
    p.mainMenu = menu;
    engine::Transform* r = &root->transform();
    ui::Image* head = Panel(e, "Head", r, "Sprites/UI/panel_blue", At({0.5f, 1.f}, {860.f, 300.f}, {0.f, -290.f}));
    head->raycast_target = false;
    Label(e, "Title", &head->transform(), "CASTLE DEFENCE", At({0.5f, 1.f}, {820.f, 110.f}, {0.f, -75.f}), 76.f)->color = kGold;
    p.stageTxt = Label(e, "StageTxt", &head->transform(), "STAGE 1", At({0.5f, 0.f}, {600.f, 110.f}, {0.f, 95.f}), 88.f);
    // The two markers of what the next stage holds, side by side under the title.
    // The markers of what the next stage holds stand over the field, just above the play button.
    engine::Entity* chest = ui::make_node(e, "ChestBattleIcon", r, At({0.5f, 0.f}, {330.f, 120.f}, {-190.f, 760.f}));
    Panel(e, "Plate", &chest->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch())->raycast_target = false;
    Picture(e, "Icon", &chest->transform(), "Sprites/UI/chest_normal", At({0.f, 0.5f}, {100.f, 100.f}, {65.f, 0.f}));
    Label(e, "Text", &chest->transform(), "CHEST", At({1.f, 0.5f}, {210.f, 80.f}, {-110.f, 0.f}), 46.f)->color = kGold;
    p.chestIcon = chest;
    engine::Entity* boss = ui::make_node(e, "BossBattleIcon", r, At({0.5f, 0.f}, {330.f, 120.f}, {190.f, 760.f}));
    Panel(e, "Plate", &boss->transform(), "Sprites/UI/panel_dark", ui::NodeSpec::stretch())->raycast_target = false;
    // Borrows a troop portrait: the same folder and naming by troop id that TroopButton uses for
    // its icons.
    Picture(e, "Icon", &boss->transform(), "Sprites/Troops/503", At({0.f, 0.5f}, {100.f, 100.f}, {65.f, 0.f}));
    Label(e, "Text", &boss->transform(), "BOSS", At({1.f, 0.5f}, {210.f, 80.f}, {-110.f, 0.f}), 46.f)->color = {1.f, 0.45f, 0.35f, 1.f};
    p.bossIcon = boss;

    p.playBtn = Button(e, "PlayBtn", r, "Sprites/UI/button_green", "PLAY", At({0.5f, 0.f}, {560.f, 190.f}, {0.f, 560.f}), 92.f);
    // ENERGY and SHOP are 400 wide with centres 440 apart, which leaves a gap of 40 between them.
    ui::Button* energy =
        Button(e, "EnergyBtn", r, "Sprites/UI/button_orange", "ENERGY", At({0.5f, 0.f}, {400.f, 150.f}, {-220.f, 370.f}), 60.f);
    ui::Button* shop = Button(e, "ShopBtn", r, "Sprites/UI/button_blue", "SHOP", At({0.5f, 0.f}, {400.f, 150.f}, {220.f, 370.f}), 60.f);
    ui::Button* troops =
        Button(e, "TroopBtn", r, "Sprites/UI/button_blue", "TROOPS", At({0.5f, 0.f}, {400.f, 130.f}, {-220.f, 200.f}), 54.f);
    // Placed in the middle because TROOPS is hidden. The two are 400 wide but just 220 apart, so
    // showing TROOPS again also means moving this one.
    p.mapBtn = Button(e, "MapBtn", r, "Sprites/UI/button_grey", "MAIN MAP", At({0.5f, 0.f}, {400.f, 130.f}, {0.f, 200.f}), 54.f);
    // The troop page is not built yet: its button waits hidden, as the main map's army pages do.
    troops->entity().set_active(false);
    // The click handlers capture a copy of this Ref rather than the raw pointer, and test it, so a
    // click that arrives after the menu is gone does nothing.
    engine::Ref<CastleMainMenu> m(menu);
    p.playBtn->on_click.add([m] {
        if (m) m->OnPlaybattle();
    });
    energy->on_click.add([m] {
        if (m) m->OnOpenEneMune();
    });
    shop->on_click.add([m] {
        if (m) m->OpenShop();
    });
    troops->on_click.add([m] {
        if (m) m->OpenTroopMenu();
    });
    p.mapBtn->on_click.add([m] {
        if (m) m->OnBackToMap();
    });
}

// Builds one card of the troop row. The slot carries the controller and has two children, the
// pressable card and the lock cover. Price, count and reload time are copied from the layout into
// the controller, which also receives the parts it has to change during battle.
TroopBtnCtrl* TroopButton(engine::Engine& e, engine::Transform* row, const CastleSceneLayout::TroopButton& def, float x) {
    engine::Entity* slot = ui::make_node(e, "TroopBtn_" + std::to_string(def.troop), row, At({0.5f, 0.5f}, {140.f, 190.f}, {x, 0.f}));
    auto* ctrl = slot->add_component<TroopBtnCtrl>();
    ctrl->mTroopId = def.troop;
    ctrl->mEnergyRequire = def.price;
    ctrl->mNumOfTroop = def.count;
    ctrl->mReloadTime = def.reload;
    // The card is a child and not the slot itself, so switching the card off leaves the controller
    // and the lock cover active.
    engine::Entity* btn = ui::make_node(e, "Button", &slot->transform(), ui::NodeSpec::stretch());
    auto* plate = btn->add_component<ui::Image>("Sprites/UI/card_bg_blue");
    plate->type = ui::ImageType::Sliced;
    plate->slice_border = MenuWidgets::kSlice;
    // The portrait is found by troop id: troop 503 uses Sprites/Troops/503.
    Picture(e, "Icon", &btn->transform(), "Sprites/Troops/" + std::to_string(def.troop), At({0.5f, 1.f}, {118.f, 118.f}, {0.f, -68.f}));
    // A count of 3 reads "x3".
    std::string count = "x";
    count += std::to_string(def.count);
    Label(e, "Count", &btn->transform(), count, At({1.f, 1.f}, {70.f, 46.f}, {-34.f, -26.f}), 34.f);
    ctrl->mEnergyTxt = Label(e, "Price", &btn->transform(), std::to_string(def.price), At({0.5f, 0.f}, {130.f, 56.f}, {0.f, 34.f}), 44.f);
    ctrl->mEnergyTxt->color = {0.55f, 0.9f, 1.f, 1.f};
    // Added after the portrait and the texts so that it lies over them. It starts hidden and is
    // handed to the controller as mEnergyPanel.
    ui::Image* shortCover = Picture(e, "EnergyCover", &btn->transform(), "", ui::NodeSpec::stretch());
    shortCover->color = {0.05f, 0.05f, 0.12f, 0.62f};
    shortCover->entity().set_active(false);
    ctrl->mEnergyPanel = shortCover;
    ui::Image* shadow = Picture(e, "ReloadCover", &btn->transform(), "Sprites/UI/cooldown_mask", ui::NodeSpec::stretch());
    // The mask has to cover the whole 140 x 190 card, so it is stretched out of its own
    // proportions.
    shadow->preserve_aspect = false;
    // A filled image can be drawn in part, which lets the cover show how much of the reload is
    // left.
    shadow->type = ui::ImageType::Filled;
    shadow->color = {0.f, 0.f, 0.f, 0.6f};
    shadow->entity().set_active(false);
    ctrl->mShadowPanel = shadow;
    auto* press = btn->add_component<ui::Button>();
    // The handler goes through the controller, so a press is a request to OnClick and the card
    // spends nothing by itself.
    engine::Ref<TroopBtnCtrl> c(ctrl);
    press->on_click.add([c] {
        if (c) c->OnClick();
    });
    ctrl->mButtonObj = btn;
    // Made after the card and as large as the slot, so when shown it hides the card completely. It
    // starts hidden, which leaves the troop unlocked until the controller is told otherwise.
    ui::Image* lock = Panel(e, "LockPanel", &slot->transform(), "Sprites/UI/card_bg_green", ui::NodeSpec::stretch());
    lock->color = {0.35f, 0.35f, 0.4f, 1.f};
    Picture(e, "Lock", &lock->transform(), "Sprites/UI/lock", At({0.5f, 0.5f}, {80.f, 80.f}, {0.f, 10.f}));
    lock->entity().set_active(false);
    ctrl->mLockPanel = lock;
    return ctrl;
}

// Builds the battle's display: stage and wave texts above, and below them a panel with the energy
// bar, its upgrade button and the row of troop cards. It must run before BuildEnergyMenu, which
// writes into the EnergyCtrl stored in p here.
void BuildBattlePanel(engine::Engine& e, engine::Transform* c, const CastleSceneLayout& L, CastlePanels& p) {
    engine::Entity* root = ui::make_node(e, "ActionPhaseMenu", c, ui::NodeSpec::stretch());
    p.apMenu = root;
    engine::Transform* r = &root->transform();
    // The stage sits in the top bar between the balances; the wave banner just under it.
    p.lvlTxt = Label(e, "LvlTxt", r, "Stage 1", At({0.5f, 1.f}, {260.f, 90.f}, {0.f, -60.f}), 50.f);
    // Starts without text, so no banner is seen until a wave is announced.
    p.waveTxt = Label(e, "WaveTxt", r, "", At({0.5f, 1.f}, {900.f, 64.f}, {0.f, -165.f}), 42.f);
    p.waveTxt->color = {1.f, 0.65f, 0.45f, 1.f};

    // Anchored to both lower corners: full canvas width, 400 high. The energy block hangs from its
    // upper edge and the troop row stands on its lower one.
    ui::Image* bottom =
        Panel(e, "BottomPanel", r, "Sprites/UI/panel_dark", {{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 400.f}, {0.f, 0.f}});
    engine::Transform* b = &bottom->transform();

    engine::Entity* energyObj = ui::make_node(e, "EnegyCtrl", b, At({0.5f, 1.f}, {1040.f, 150.f}, {0.f, -80.f}));
    auto* energy = energyObj->add_component<EnergyCtrl>();
    p.energy = energy;
    // The caps and upgrade prices come from the layout, so balancing the energy upgrades needs no
    // change here.
    energy->mListMaxlvlValue = L.energy_caps;
    energy->mListRequireUpdateValue = L.energy_prices;
    energy->mEnergySlider =
        Bar(e, "EnergyBar", &energyObj->transform(), At({0.f, 0.5f}, {700.f, 56.f}, {370.f, 10.f}), {0.25f, 0.75f, 1.f, 1.f});
    // A child of the bar made after its fill, so the number is drawn over the colour.
    energy->mCurrentEnTxt = Label(e, "CurrentEn", &energy->mEnergySlider->transform(), "0", ui::NodeSpec::stretch(), 44.f);
    energy->mMaxEnTxt = Label(e, "MaxEn", &energyObj->transform(), "MAX: 100", At({0.f, 0.f}, {340.f, 50.f}, {190.f, 8.f}), 36.f,
                              ui::TextAnchor::MiddleLeft);
    energy->mSpdTxt = Label(e, "Spd", &energyObj->transform(), "Spd: 3.0", At({0.f, 0.f}, {300.f, 50.f}, {560.f, 8.f}), 36.f,
                            ui::TextAnchor::MiddleRight);
    ui::Button* up = Button(e, "UpgradeBtn", &energyObj->transform(), "Sprites/UI/button_orange", "",
                            At({1.f, 0.5f}, {290.f, 130.f}, {-150.f, 0.f}), 40.f);
    Label(e, "Caption", &up->transform(), "UPGRADE", At({0.5f, 1.f}, {270.f, 50.f}, {0.f, -36.f}), 38.f);
    // Kept by the controller, since the price shown here changes from one upgrade to the next.
    energy->mUpdateCost = Label(e, "Cost", &up->transform(), "50", At({0.5f, 0.f}, {270.f, 56.f}, {0.f, 38.f}), 46.f);
    energy->mUpdateCost->color = {0.55f, 0.9f, 1.f, 1.f};
    // Lies over caption and cost to grey the button out. Unlike the covers of the troop cards it
    // is left active here; the controller receives its entity to switch it.
    ui::Image* inactive = Picture(e, "Inactive", &up->transform(), "", ui::NodeSpec::stretch());
    inactive->color = {0.05f, 0.05f, 0.1f, 0.6f};
    energy->mEneUpdateInactive = &inactive->entity();
    engine::Ref<EnergyCtrl> en(energy);
    up->on_click.add([en] {
        if (en) en->UpdateEnergySpawner();
    });

    engine::Entity* row = ui::make_node(e, "ListCharBtn", b, At({0.5f, 0.f}, {1060.f, 200.f}, {0.f, 118.f}));
    p.troopButtons = row;
    // Cards are centred on the row at steps of 150. Three cards stand at -150, 0 and 150, four at
    // -225, -75, 75 and 225. With cards 140 wide, seven take 6 * 150 + 140 = 1040 units and still
    // fit the row's 1060; an eighth would not.
    const auto n = static_cast<float>(L.troop_buttons.size());
    for (std::size_t i = 0; i < L.troop_buttons.size(); ++i)
        TroopButton(e, &row->transform(), L.troop_buttons[i], (static_cast<float>(i) - (n - 1.f) * 0.5f) * 150.f);
    // Hidden until a battle begins; CastleMainMenu gets this entity as its mActionPhaseMenu.
    root->set_active(false);
}

// Builds the victory popup: a dimmed layer, a panel with the coins and cash won, and a chest
// picture. The controller receives the two amounts and the chest group, and the continue button
// leads to its OnExit.
void BuildWinPopup(engine::Engine& e, engine::Transform* c, CastlePanels& p) {
    engine::Entity* root = Overlay(e, "WinPopup", c);
    auto* win = root->add_component<WinBattlePopup>();
    p.win = win;
    ui::Image* panel = Panel(e, "Panel", &root->transform(), "Sprites/UI/panel_cream", At({0.5f, 0.5f}, {880.f, 1020.f}, {0.f, 40.f}));
    engine::Transform* r = &panel->transform();
    ui::Image* ribbon = Panel(e, "Ribbon", r, "Sprites/UI/button_green", At({0.5f, 1.f}, {760.f, 170.f}, {0.f, -20.f}));
    Label(e, "Title", &ribbon->transform(), "VICTORY!", ui::NodeSpec::stretch(10.f), 96.f)->color = kGold;
    Label(e, "CoinCaption", r, "COINS", At({0.5f, 1.f}, {300.f, 70.f}, {-190.f, -260.f}), 48.f)->color = {0.45f, 0.3f, 0.1f, 1.f};
    // The plus sign marks the number as a gain; the defeat menu starts its texts from a plain 0.
    win->mCoin = Label(e, "Coin", r, "+0", At({0.5f, 1.f}, {360.f, 90.f}, {-190.f, -340.f}), 70.f);
    win->mCoin->color = kGold;
    Label(e, "CashCaption", r, "CASH", At({0.5f, 1.f}, {300.f, 70.f}, {190.f, -260.f}), 48.f)->color = {0.1f, 0.35f, 0.5f, 1.f};
    win->mCash = Label(e, "Cash", r, "+0", At({0.5f, 1.f}, {360.f, 90.f}, {190.f, -340.f}), 70.f);
    win->mCash->color = {0.55f, 0.9f, 1.f, 1.f};
    // Icon and caption share this parent, so a win without a chest can hide both with one switch.
    engine::Entity* chest = ui::make_node(e, "ChestImg", r, At({0.5f, 0.5f}, {420.f, 380.f}, {0.f, -90.f}));
    // The sprite name is read from the controller's own field, so the component has to be added
    // before the picture is made.
    Picture(e, "Icon", &chest->transform(), win->mNormalChestSprite, At({0.5f, 1.f}, {300.f, 300.f}, {0.f, -150.f}));
    Label(e, "Caption", &chest->transform(), "CHEST WON", At({0.5f, 0.f}, {420.f, 70.f}, {0.f, 30.f}), 48.f)->color = {0.45f, 0.3f, 0.1f,
                                                                                                                       1.f};
    win->mChestImg = chest;
    ui::Button* ok =
        Button(e, "ContinueBtn", r, "Sprites/UI/button_green", "CONTINUE", At({0.5f, 0.f}, {520.f, 160.f}, {0.f, 120.f}), 70.f);
    engine::Ref<WinBattlePopup> w(win);
    ok->on_click.add([w] {
        if (w) w->OnExit();
    });
    root->set_active(false);
}

// Builds the defeat menu along the same lines as the victory popup, without a chest. The
// controller gets the coin and cash texts, and the back button calls its OnExit.
void BuildFailMenu(engine::Engine& e, engine::Transform* c, CastlePanels& p) {
    engine::Entity* root = Overlay(e, "FailMenu", c);
    auto* fail = root->add_component<FailMenu>();
    p.fail = fail;
    ui::Image* panel = Panel(e, "Panel", &root->transform(), "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {860.f, 800.f}, {0.f, 40.f}));
    engine::Transform* r = &panel->transform();
    ui::Image* ribbon = Panel(e, "Ribbon", r, "Sprites/UI/button_red", At({0.5f, 1.f}, {740.f, 170.f}, {0.f, -20.f}));
    Label(e, "Title", &ribbon->transform(), "DEFEAT", ui::NodeSpec::stretch(10.f), 96.f);
    // The line breaks are set by hand to suit the width of 780 at this text size; longer wording
    // needs new ones.
    Label(e, "Note", r, "Your castle has fallen.\nUpgrade your energy and troops,\nthen try the stage again.",
          At({0.5f, 0.5f}, {780.f, 260.f}, {0.f, 40.f}), 46.f);
    Label(e, "CoinCaption", r, "COINS", At({0.5f, 0.f}, {360.f, 50.f}, {-180.f, 340.f}), 36.f)->color = kGold;
    Label(e, "CashCaption", r, "CASH", At({0.5f, 0.f}, {360.f, 50.f}, {180.f, 340.f}), 36.f)->color = {0.55f, 0.9f, 1.f, 1.f};
    fail->mCoin = Label(e, "Coin", r, "0", At({0.5f, 0.f}, {360.f, 60.f}, {-180.f, 290.f}), 48.f);
    fail->mCoin->color = kGold;
    fail->mCash = Label(e, "Cash", r, "0", At({0.5f, 0.f}, {360.f, 60.f}, {180.f, 290.f}), 48.f);
    fail->mCash->color = {0.55f, 0.9f, 1.f, 1.f};
    ui::Button* back = Button(e, "BackBtn", r, "Sprites/UI/button_orange", "BACK", At({0.5f, 0.f}, {480.f, 150.f}, {0.f, 110.f}), 66.f);
    engine::Ref<FailMenu> f(fail);
    back->on_click.add([f] {
        if (f) f->OnExit();
    });
    root->set_active(false);
}

// Builds the castle's small shop page, which shows the two balances and a note and sells nothing
// itself. Closing goes through newShopMng::OnExit; the way back to the main menu is connected in
// Build.
void BuildShop(engine::Engine& e, engine::Transform* c, CastlePanels& p) {
    engine::Entity* root = Overlay(e, "ShopMenu", c);
    auto* shop = root->add_component<newShopMng>();
    p.shop = shop;
    ui::Image* panel = Panel(e, "Panel", &root->transform(), "Sprites/UI/panel_blue", At({0.5f, 0.5f}, {860.f, 760.f}, {0.f, 40.f}));
    engine::Transform* r = &panel->transform();
    Label(e, "Title", r, "SHOP", At({0.5f, 1.f}, {600.f, 120.f}, {0.f, -90.f}), 84.f)->color = kGold;
    Label(e, "CoinCaption", r, "COINS", At({0.5f, 1.f}, {320.f, 70.f}, {-180.f, -230.f}), 46.f)->color = kGold;
    shop->mCoinTxt = Label(e, "CoinTxt", r, "0", At({0.5f, 1.f}, {320.f, 90.f}, {-180.f, -310.f}), 68.f);
    Label(e, "CashCaption", r, "CASH", At({0.5f, 1.f}, {320.f, 70.f}, {180.f, -230.f}), 46.f)->color = {0.55f, 0.9f, 1.f, 1.f};
    shop->mCashTxt = Label(e, "CashTxt", r, "0", At({0.5f, 1.f}, {320.f, 90.f}, {180.f, -310.f}), 68.f);
    Label(e, "Note", r, "Troop chests and packs are sold\nin the shop of the main map.", At({0.5f, 0.5f}, {780.f, 140.f}, {0.f, -40.f}),
          40.f);
    ui::Button* close = Button(e, "CloseBtn", r, "Sprites/UI/button_grey", "CLOSE", At({0.5f, 0.f}, {420.f, 140.f}, {0.f, 110.f}), 60.f);
    engine::Ref<newShopMng> s(shop);
    close->on_click.add([s] {
        if (s) s->OnExit();
    });
    root->set_active(false);
}

// One upgrade row: the value, and a button whose first child's second child is its price.
ui::Button* UpgradeRow(engine::Engine& e, engine::Transform* r, const std::string& name, const std::string& caption, float y,
                       ui::Text*& value) {
    // Everything in the row is placed from y. With y = -210 the caption is at -210, the value at
    // -290 and the button at -260, between the two.
    Label(e, name + "Caption", r, caption, At({0.5f, 1.f}, {420.f, 70.f}, {-190.f, y}), 44.f);
    // Handed back through the reference parameter, because the return value is already taken by
    // the button.
    value = Label(e, name + "Value", r, "0", At({0.5f, 1.f}, {420.f, 90.f}, {-190.f, y - 80.f}), 70.f);
    value->color = {0.55f, 0.9f, 1.f, 1.f};
    ui::Button* btn = Button(e, name + "Btn", r, "Sprites/UI/button_green", "", At({0.5f, 1.f}, {330.f, 150.f}, {210.f, y - 50.f}), 40.f);
    // Content must stay the first child of the button and Price the second child of Content. A
    // node added ahead of either one would make a lookup by position find the wrong text.
    engine::Entity* content = ui::make_node(e, "Content", &btn->transform(), ui::NodeSpec::stretch());
    Label(e, "Caption", &content->transform(), "UPGRADE", At({0.5f, 1.f}, {300.f, 56.f}, {0.f, -40.f}), 40.f);
    Label(e, "Price", &content->transform(), "50", At({0.5f, 0.f}, {300.f, 60.f}, {0.f, 42.f}), 48.f)->color = kGold;
    return btn;
}

// Builds the page of the two permanent energy upgrades, starting amount and fill rate. The
// controller takes its values per level from the layout, and both rows come from UpgradeRow, so
// they share one structure.
void BuildEnergyMenu(engine::Engine& e, engine::Transform* c, const CastleSceneLayout& L, CastlePanels& p) {
    engine::Entity* root = Overlay(e, "EnergyMenu", c);
    auto* menu = root->add_component<EnergyMenuCtrl>();
    p.energyMenu = menu;
    menu->mListInitValue = L.start_by_level;
    menu->mListSpdValue = L.rate_by_level;
    ui::Image* panel = Panel(e, "Panel", &root->transform(), "Sprites/UI/panel_blue", At({0.5f, 0.5f}, {900.f, 900.f}, {0.f, 40.f}));
    engine::Transform* r = &panel->transform();
    Label(e, "Title", r, "ENERGY", At({0.5f, 1.f}, {600.f, 120.f}, {0.f, -90.f}), 84.f)->color = kGold;
    // UpgradeRow writes to plain Text pointers by reference; these locals receive them before they
    // are copied into the controller's fields.
    ui::Text* initValue = nullptr;
    ui::Text* spdValue = nullptr;
    menu->mInitBtn = UpgradeRow(e, r, "InitRow", "STARTING ENERGY", -210.f, initValue);
    // Placed 260 below the first row, clear of that row's value and button.
    menu->mSpdBtn = UpgradeRow(e, r, "SpdRow", "FILL PER SECOND", -470.f, spdValue);
    menu->mEnInitValueTxt = initValue;
    menu->mEnSpdTxt = spdValue;
    engine::Ref<EnergyMenuCtrl> m(menu);
    menu->mInitBtn->on_click.add([m] {
        if (m) m->OnUpdateInit();
    });
    menu->mSpdBtn->on_click.add([m] {
        if (m) m->OnUpdateSpd();
    });
    ui::Button* close = Button(e, "CloseBtn", r, "Sprites/UI/button_grey", "CLOSE", At({0.5f, 0.f}, {420.f, 140.f}, {0.f, 100.f}), 60.f);
    close->on_click.add([m] {
        if (m) m->OnExit();
    });
    // Gives the battle's energy controller access to the upgrade menu. p.energy is dereferenced
    // without a test, so BuildBattlePanel must have run.
    p.energy->mEneMenu = menu;
    root->set_active(false);
}
}  // namespace

// Entry point of the panels. The canvas comes first as the parent of the rest, then the panels,
// then the links between them. The returned struct holds references to what was made under the
// canvas, for the scene to use.
CastlePanels CastlePanels::Build(engine::Engine& e, const CastleSceneLayout& L) {
    CastlePanels p;
    p.canvas = ui::make_canvas(e, "CastleCanvas");
    engine::Transform* c = &p.canvas->transform();
    BuildTopBar(e, c, p);
    BuildMainMenu(e, c, p);
    BuildBattlePanel(e, c, L, p);
    // Has to follow the battle panel because it fills in p.energy.
    BuildEnergyMenu(e, c, L, p);
    BuildShop(e, c, p);
    BuildWinPopup(e, c, p);
    BuildFailMenu(e, c, p);
    // Made last, so among the canvas's children the chest panel comes after the victory popup that
    // it is linked to below.
    p.chest = ChestPanel::Create(e, c);
    // The links are set once the panels exist, which lets the main menu refer to pages that are
    // built after it.
    p.mainMenu->mActionPhaseMenu = p.apMenu;
    p.mainMenu->mShop = p.shop;
    p.mainMenu->mEnergyMenu = p.energyMenu;
    p.win->mChestmenu = p.chest;
    engine::Ref<CastleMainMenu> m(p.mainMenu);
    // The shop reports its closing as an event and needs no knowledge of the main menu; this
    // handler brings the menu back through OnEnter.
    p.shop->closed.add([m] {
        if (m) m->OnEnter();
    });
    return p;
}
