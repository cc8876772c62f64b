/*
 * Builds the troops page and keeps it in step with the player's profile. Create registers the two
 * entry templates, lays out the widgets and stores references to them in the menu. OnEnter then
 * fills them: cards are instantiated on the first visit and redrawn on later ones, while the
 * initial-troop row, its count and the price are redone on each visit. A press in the row comes
 * back through a callback to UpdateInitTroopUI, and the buy button leads to OnUpdateInitTroop.
 * Both paths reread PlayerProfile, so a change must reach the profile before the page is asked to
 * redraw.
 */
#include "game/menus/TroopsMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TroopProgress.h"
#include "game/menus/FitHeight.h"
#include "game/menus/InitialTroopCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/TroopPreview.h"
#include "game/menus/UpdateInventory.h"

namespace ui = engine::ui;

namespace {
using MenuWidgets::At;
using MenuWidgets::Grouped;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;

using MenuWidgets::Passive::Label;
using MenuWidgets::Passive::Picture;
// Accepts null, so the result of a find by name can be passed straight in and a child that is
// absent is skipped.
void SetActive(engine::Transform* t, bool on) {
    if (t) t->entity().set_active(on);
}

// A bar of `size` with a fill, its value text over it.
ui::Slider* CardBar(engine::Engine& e, engine::Transform* parent, const ui::NodeSpec& place, ui::Text** textOut, float textSize) {
    engine::Entity* bar = ui::make_node(e, "CardSlider", parent, place);
    auto* bg = bar->add_component<ui::Image>("Sprites/UI/healthbar_bg");
    bg->type = ui::ImageType::Sliced;
    bg->slice_border = {7.f, 7.f, 7.f, 7.f};
    // Neither image of the bar takes the pointer, so a press over it is left to the card's button.
    bg->raycast_target = false;
    engine::Entity* fill = ui::make_node(e, "Fill", &bar->transform(), ui::NodeSpec::stretch(4.f));
    auto* fillImg = fill->add_component<ui::Image>();
    fillImg->color = {0.25f, 0.8f, 0.35f, 1.f};
    fillImg->raycast_target = false;
    auto* slider = bar->add_component<ui::Slider>();
    // The slider shows its value by driving this rect, so the fill node has to exist before the
    // slider is wired.
    slider->fill_rect = ui::RectTransform::of(*fill);
    slider->set_interactable(false);
    *textOut = Label(e, "Text", &bar->transform(), "0/1", ui::NodeSpec::stretch(), textSize);
    return slider;
}

// Built without a parent because instantiate receives the real one, the grid, in InitTroops. The
// texts here are placeholders: the parts are handed to TroopPreview, which fills them once
// InitByID has told it the troop. At takes an anchor on the parent, a size and an offset from that
// anchor to the node's centre.
engine::Entity* TroopCard(engine::Engine& e) {
    engine::Entity* card = ui::make_node(e, "TroopCard", nullptr, At({0.5f, 0.5f}, {196.f, 300.f}, {0.f, 0.f}));
    auto* plate = card->add_component<ui::Image>("Sprites/UI/card_bg_blue");
    plate->type = ui::ImageType::Sliced;
    plate->slice_border = kSlice;
    auto* button = card->add_component<ui::Button>();
    auto* preview = card->add_component<TroopPreview>();
    // Button and preview sit on the same entity, so the captured pointer lives as long as the
    // click handler that uses it.
    button->on_click.add([preview] { preview->OnClick(); });
    preview->mBottomImage = plate;
    // The plate starts with the locked sprite, matching the blue one it was created with.
    preview->mLockSprite = "Sprites/UI/card_bg_blue";
    preview->mUnlockSprite = "Sprites/UI/card_bg_green";
    preview->mCashSprite = GlobalDefine::GetIconPathByID(ITEM_CASH);
    preview->mCardSprite = "UI/ItemsIcon/icon_book";
    engine::Transform* c = &card->transform();
    ui::Image* frame = Picture(e, "Frame", c, "Sprites/UI/portrait_frame", At({0.5f, 1.f}, {172.f, 172.f}, {0.f, -94.f}));
    preview->mImage = Picture(e, "Picture", &frame->transform(), "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(16.f));
    preview->mImage->preserve_aspect = true;
    preview->mLockIcon =
        &Picture(e, "LockIcon", &frame->transform(), "Sprites/UI/lock", At({0.5f, 0.5f}, {70.f, 70.f}, {0.f, 0.f}))->entity();
    // The level on a round badge over the frame's upper left corner.
    ui::Image* badge = Picture(e, "LevelBadge", c, "Sprites/UI/button_orange", At({0.f, 1.f}, {64.f, 64.f}, {30.f, -28.f}), true);
    preview->mLevel = Label(e, "Level", &badge->transform(), "0", ui::NodeSpec::stretch(6.f), 34.f);
    ui::Image* info = Picture(e, "InfoIcon", c, "Sprites/UI/button_blue", At({1.f, 1.f}, {52.f, 52.f}, {-26.f, -26.f}), true);
    Label(e, "Text", &info->transform(), "i", ui::NodeSpec::stretch(), 34.f);
    preview->mInfoIcon = &info->entity();
    ui::Image* up = Picture(e, "Upgradeable", c, "Sprites/UI/button_green", At({1.f, 1.f}, {76.f, 46.f}, {-40.f, -160.f}), true);
    Label(e, "Text", &up->transform(), "UP", ui::NodeSpec::stretch(4.f), 28.f);
    preview->mUpgradeable = &up->entity();
    // Measured from the card's lower edge, the bar takes 18 to 58, the name 68 to 112 and the
    // frame 120 to 292 of the 300 units. Changing one height means moving its neighbours.
    preview->mName = Label(e, "Name", c, "Troop", At({0.5f, 0.f}, {184.f, 44.f}, {0.f, 90.f}), 30.f);
    preview->mName->color = kGold;
    ui::Text* cost = nullptr;
    preview->mCardSlider = CardBar(e, c, At({0.5f, 0.f}, {140.f, 40.f}, {20.f, 38.f}), &cost, 26.f);
    // CardBar hands its text back through the out parameter, so this has to follow the call above.
    preview->mCost = cost;
    preview->mInvenIcon = Picture(e, "CardIcon", c, "UI/ItemsIcon/icon_book", At({0.f, 0.f}, {46.f, 46.f}, {28.f, 38.f}));
    return card;
}

// The child names are a contract. InitTroopInitial looks up "troopIcon", "choosedImg" and
// "FocusImg" by name and skips what it doesn't find, so a renamed child would stop being updated
// without any warning.
engine::Entity* InitialTroopEntry(engine::Engine& e) {
    engine::Entity* entry = ui::make_node(e, "InitialTroop", nullptr, At({0.5f, 0.5f}, {170.f, 170.f}, {0.f, 0.f}));
    entry->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.35f};
    auto* button = entry->add_component<ui::Button>();
    auto* ctrl = entry->add_component<InitialTroopCtrl>();
    button->on_click.add([ctrl] { ctrl->OnClick(); });
    engine::Transform* t = &entry->transform();
    // The frame is "FocusImg": its tint marks the choice.
    engine::Entity* focusObj = ui::make_node(e, "FocusImg", t, ui::NodeSpec::stretch());
    auto* ring = focusObj->add_component<ui::Image>("Sprites/UI/portrait_frame");
    ring->raycast_target = false;
    Picture(e, "troopIcon", t, "Sprites/UI/troop_unknown", ui::NodeSpec::stretch(20.f))->preserve_aspect = true;
    Picture(e, "choosedImg", t, "Sprites/UI/star_on", At({1.f, 1.f}, {62.f, 62.f}, {-18.f, -18.f}));
    engine::Entity* lock = ui::make_node(e, std::string(InitialTroopCtrl::LOCK_PANEL), t, ui::NodeSpec::stretch(10.f));
    auto* dim = lock->add_component<ui::Image>();
    dim->color = {0.f, 0.f, 0.f, 0.6f};
    // The dimming layer lets the pointer through, so a press on a locked entry can still reach
    // InitialTroopCtrl, which learns at Init whether the troop is unlocked.
    dim->raycast_target = false;
    Picture(e, "Padlock", &lock->transform(), "Sprites/UI/lock", At({0.5f, 0.5f}, {70.f, 70.f}, {0.f, 0.f}));
    return entry;
}
}  // namespace

// The checks make repeated calls harmless and leave a template already registered under the same
// path in place.
void TroopsMenu::RegisterTemplates(engine::Engine& e) {
    if (!e.has_template(TROOP_CARD)) e.register_template(TROOP_CARD, TroopCard);
    if (!e.has_template(INITIAL_TROOP_ENTRY)) e.register_template(INITIAL_TROOP_ENTRY, InitialTroopEntry);
}

// Contents are refreshed first and the page is shown last, so it doesn't appear with values from
// the previous visit.
void TroopsMenu::OnEnter() {
    if (!mIsInitial) {
        InitTroops();
        mIsInitial = true;
    } else if (mListTroopObj) {
        // Passing true includes inactive entities, which matters because the page may still be
        // hidden at this point.
        for (TroopPreview* p : mListTroopObj->get_components_in_children<TroopPreview>(true)) p->UpdateUI();
    }
    // The chooser and the price follow what the detail panel unlocked and what was spent meanwhile.
    InitTroopInitial();
    UpdateCostForUpdateInitTroop();
    // With a MenuUIComponent the showing is left to it; the plain activation serves a page that
    // has none.
    if (auto* c = entity().get_component<MenuUIComponent>()) {
        c->OnEnter();
    } else {
        entity().set_active(true);
    }
}

// Hides the page by the same route OnEnter shows it. Nothing is destroyed here, so the cards stay
// for the next visit to redraw.
void TroopsMenu::OnExit() {
    if (auto* c = entity().get_component<MenuUIComponent>()) {
        c->OnExit();
    } else {
        entity().set_active(false);
    }
}

void TroopsMenu::InitTroops() {
    if (!mListTroopObj) return;
    // The grid places children in the order they are added, five to a row. With the order 0-7, 50,
    // 51 the first row holds 0 to 4 and the second 5, 6, 7, 50 and 51.
    for (int id : TroopProgress::DisplayOrder()) {
        engine::Entity* card = engine().instantiate(mTroopPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mListTroopObj->transform());
        // The cards share one template, so if it is missing the remaining ids would fail too; the
        // loop stops after a single warning.
        if (!card) {
            engine::log::warn("troops page: no template \"", mTroopPrefab, "\"");
            return;
        }
        card->set_name("Troop_" + std::to_string(id));
        if (auto* p = card->get_component<TroopPreview>()) p->InitByID(id);
    }
}

// Reads the count afresh on each call. Both places that rewrite the label use this, which keeps
// the wording the same.
std::string TroopsMenu::InitialTroopText() {
    return "Initial Troops: " + std::to_string(TroopProgress::InitialTroopCount(PlayerProfile::Instance()));
}

void TroopsMenu::InitTroopInitial() {
    if (!mListInitialTroop) return;
    // Detaching is what ends this loop: destroy alone leaves the child in place until the frame
    // ends, so child_count would not drop. The delayed freeing matters as well, because a choice
    // triggers this rebuild from an entry's callback and the entry removed may be the one whose
    // code is still running.
    while (mListInitialTroop->transform().child_count() > 0) {
        engine::Entity& child = mListInitialTroop->transform().child(0)->entity();
        child.transform().set_parent(nullptr, false);  // out of the row now; freed at the frame's end
        child.destroy();
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    // The entries' callbacks hold this reference instead of a bare pointer and check it when
    // called, so a choice arriving after the menu is gone does nothing.
    engine::Ref<TroopsMenu> self(this);
    for (int id : TroopProgress::InitialTroopChoices()) {
        engine::Entity* entry = engine().instantiate(mInitroopPref, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mListInitialTroop->transform());
        if (!entry) {
            engine::log::warn("troops page: no template \"", mInitroopPref, "\"");
            return;
        }
        entry->set_name("InitialTroop_" + std::to_string(id));
        // Unlocked: the troop has a level to field (a level-0 entry holds cards only).
        if (auto* ctrl = entry->get_component<InitialTroopCtrl>())
            ctrl->Init(
                [self](int chosen) {
                    if (TroopsMenu* menu = self.get()) menu->UpdateInitTroopUI(chosen);
                },
                id, TroopProgress::IsUnlocked(profile, id));
        // A troop without a config keeps the unknown-troop picture from the template.
        const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
        if (engine::Transform* icon = entry->transform().find("troopIcon"))
            if (auto* img = icon->entity().get_component<ui::Image>(); img && cfg) img->sprite = cfg->GetSpritePath();
        const bool chosen = id == profile.GetInitTroopID();
        SetActive(entry->transform().find("choosedImg"), chosen);
        // White leaves the frame sprite in its own colours, so the green tint appears on the
        // chosen entry alone.
        if (engine::Transform* focus = entry->transform().find("FocusImg"))
            if (auto* img = focus->entity().get_component<ui::Image>()) img->color = chosen ? CHOSEN_TINT : glm::vec4(1.f);
    }
    // The count depends on the choice too, since a troop that enters alone gives 1, so the label
    // is rewritten with the row.
    if (mCurrentIniforTxt) mCurrentIniforTxt->set_text(InitialTroopText());
}

// The id is ignored. The rebuild asks the profile for the chosen troop, so the choice must already
// be stored there when this runs.
void TroopsMenu::UpdateInitTroopUI(int /*troopID*/) {
    InitTroopInitial();
    UpdatePortalInfo();
}

// Price and button state come from the same profile, so this has to run again after anything that
// changes the coins or the price.
void TroopsMenu::UpdateCostForUpdateInitTroop() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (mInitTroopPriceTxt) mInitTroopPriceTxt->set_text(Grouped(profile.GetNextLvlUpdateInitTroop()));
    if (ui::Button* b = mBuyInitTroopBtn.get()) {
        const bool affordable = TroopProgress::CanBuyInitialTroop(profile);
        b->set_interactable(affordable);
        b->set_grey_level(affordable ? 1.f : 0.2f);  // out of reach: the "not yet" look
    }
}

void TroopsMenu::OnUpdateInitTroop() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // A refused purchase ends here, with nothing saved or redrawn. The check is made again
    // although the button is disabled when the price is out of reach.
    if (!TroopProgress::BuyInitialTroop(profile)) return;
    // A failed save is logged and the method goes on: the purchase stands in memory, and the
    // labels below show it.
    if (!profile.SaveProfile()) engine::log::error("initial troops: bought, but the profile could not be saved");
    if (mCurrentIniforTxt) mCurrentIniforTxt->set_text(InitialTroopText());
    UpdateCostForUpdateInitTroop();
}

// The lambda captures locals by reference and the menu is returned straight afterwards, so it
// relies on build running the lambda before it returns.
TroopsMenu* TroopsMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    RegisterTemplates(e);
    TroopsMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.08f, 0.12f, 0.2f, 1.f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_TROOP;
        menu = root->add_component<TroopsMenu>();
        engine::Entity* column = ui::make_node(e, "Column", &root->transform(), At({0.5f, 0.5f}, {1080.f, 1820.f}, {0.f, 0.f}));
        // Must equal the column's height above, as the scaling is worked out from it. From the
        // top, the counters take 20 to 140, the title 170 to 290, the cards 320 to 960 and the
        // initial troops 1010 to 1570.
        column->add_component<FitHeight>()->mDesignHeight = 1820.f;
        engine::Transform* r = &column->transform();

        // Counters and the way back along the top, as on the shop page.
        engine::Entity* bar = ui::make_node(e, "PlayerInventory", r, At({0.5f, 1.f}, {1040.f, 120.f}, {0.f, -80.f}));
        bar->set_tag(std::string(UpdateInventory::TAG));
        auto* inv = bar->add_component<UpdateInventory>();
        const auto counter = [&](const std::string& name, const std::string& icon, float x) {
            ui::Image* plate =
                Picture(e, name, &bar->transform(), "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {330.f, 96.f}, {x, 0.f}), true);
            Picture(e, "Icon", &plate->transform(), icon, At({0.f, 0.5f}, {104.f, 104.f}, {20.f, 4.f}));
            return Label(e, "Value", &plate->transform(), "0", At({0.5f, 0.5f}, {220.f, 80.f}, {40.f, 0.f}), 50.f);
        };
        // The plates are set right of centre to leave the left end to the back button.
        // TxInifinityGem stays unset, and UpdateInventory skips a counter that has no text.
        inv->TxGold = counter("Coins", GlobalDefine::GetIconPathByID(ITEM_COIND), -60.f);
        inv->TxGem = counter("Gems", GlobalDefine::GetIconPathByID(ITEM_CASH), 300.f);
        engine::Entity* back = ui::make_node(e, "Back", r, At({0.f, 1.f}, {130.f, 130.f}, {100.f, -80.f}));
        auto* backPlate = back->add_component<ui::Image>("Sprites/UI/button_orange");
        backPlate->type = ui::ImageType::Sliced;
        backPlate->slice_border = kSlice;
        Picture(e, "Icon", &back->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f));
        back->add_component<ui::Button>()->on_click.add([] {
            // The manager is looked up at the press, not at build time, so it need not exist yet
            // when the page is created.
            if (MenuMng* menus = MenuMng::Instance()) menus->OnBackToMain();
        });
        Label(e, "Title", r, "TROOPS", At({0.5f, 1.f}, {700.f, 120.f}, {0.f, -230.f}), 84.f)->color = kGold;

        // The cards: two rows of five.
        engine::Entity* grid = ui::make_node(e, "ListTroop", r, At({0.5f, 1.f}, {1060.f, 640.f}, {0.f, -640.f}));
        auto* cells = grid->add_component<ui::GridLayoutGroup>();
        // Five columns take 5 x 196 + 4 x 14 = 1036 of the grid's 1060 units, and two rows take 2
        // x 300 + 24 = 624 of its 640. The cell matches the size TroopCard is designed for.
        cells->cell_size = {196.f, 300.f};
        cells->spacing = {14.f, 24.f};
        cells->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        cells->constraint_count = 5;
        cells->child_alignment = 1;  // upper centre
        menu->mListTroopObj = grid;

        // The initial troops: what a battle opens with, which troop, and one more for coins.
        ui::Image* panel = Picture(e, "InitialTroops", r, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {1020.f, 560.f}, {0.f, -1290.f}), true);
        engine::Transform* p = &panel->transform();
        // The text is a placeholder until OnEnter writes the real count; the price below is
        // handled the same way.
        menu->mCurrentIniforTxt = Label(e, "CurrentInitial", p, "Initial Troops: 5", At({0.5f, 1.f}, {900.f, 80.f}, {0.f, -60.f}), 56.f);
        menu->mCurrentIniforTxt->color = kGold;
        Label(e, "Hint", p, "The troop your army opens each battle with", At({0.5f, 1.f}, {900.f, 50.f}, {0.f, -120.f}), 32.f);
        engine::Entity* row = ui::make_node(e, "ListInitialTroop", p, At({0.5f, 1.f}, {960.f, 180.f}, {0.f, -250.f}));
        auto* h = row->add_component<ui::HorizontalLayoutGroup>();
        // Five entries of 170 with four gaps of 18 take 922 of the row's 960 units.
        h->spacing = 18.f;
        h->child_alignment = 4;  // middle centre
        menu->mListInitialTroop = row;
        engine::Entity* buy = ui::make_node(e, "BuyInitialTroop", p, At({0.5f, 0.f}, {520.f, 130.f}, {0.f, 95.f}));
        auto* buyPlate = buy->add_component<ui::Image>("Sprites/UI/button_green");
        buyPlate->type = ui::ImageType::Sliced;
        buyPlate->slice_border = kSlice;
        auto* buyBtn = buy->add_component<ui::Button>();
        buyBtn->on_click.add([menu] { menu->OnUpdateInitTroop(); });
        menu->mBuyInitTroopBtn = buyBtn;
        Label(e, "Text", &buy->transform(), "+1 Troop", At({0.f, 0.5f}, {220.f, 90.f}, {130.f, 0.f}), 46.f);
        Picture(e, "Coin", &buy->transform(), GlobalDefine::GetIconPathByID(ITEM_COIND), At({0.5f, 0.5f}, {70.f, 70.f}, {30.f, 2.f}));
        menu->mInitTroopPriceTxt = Label(e, "Text_Gold", &buy->transform(), "300", At({1.f, 0.5f}, {170.f, 80.f}, {-100.f, 0.f}), 44.f);
        // MenuUIComponent hides the page when it starts; the menu manager shows it.
    });
    return menu;
}
