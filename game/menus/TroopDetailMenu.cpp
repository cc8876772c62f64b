/*
 * Fills and drives the troop detail panel and, in Create, builds its node tree. InitTroopByID is
 * the centre: it redraws stats, card bar, picture, button and 3D model from the profile and the
 * army config. The arrows, the button, the shop unlocks and OnEnter all end there, so a change to
 * the profile must come before that call. mTroopId holds the troop drawn last, and the button, the
 * arrows and the delayed unlock routine work from it. The 3D viewer is a separate object that may
 * be absent, so its users test for null.
 */
#include "game/menus/TroopDetailMenu.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TroopProgress.h"
#include "game/menus/FitHeight.h"
#include "game/menus/MenuPage.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/TroopDetail3DCtrl.h"
#include "game/menus/TroopMenuNames.h"
#include "game/menus/unlockTroopMenu.h"
#include "game/services/AnalyticsMng.h"

namespace ui = engine::ui;

namespace {
// The count is read from the profile on each call, so nothing here has to be kept in step after
// coins are spent.
int Quantity(eITEM_ID id) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(id); }

void SetText(const engine::Ref<ui::Text>& t, const std::string& s) {
    if (ui::Text* txt = t.get()) txt->set_text(s);
}
// Switches the text's whole entity, so a hidden value leaves its cell without its wording being
// cleared.
void Show(const engine::Ref<ui::Text>& t, bool on) {
    if (ui::Text* txt = t.get()) txt->entity().set_active(on);
}
}  // namespace

// Keeps the decimal on whole values: 2 is written "2.0", so the attack speed and the range keep
// one format from level to level.
std::string TroopDetailMenu::OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// The stream's default format drops trailing zeros and keeps six significant digits: 3.0 becomes
// "3" and 2.5 stays "2.5".
std::string TroopDetailMenu::Plain(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The result says whether the profile held an entry before the grant, not whether the save worked.
// A failed save is only logged, and the grant stays in the running profile.
bool TroopDetailMenu::UnlockSpecialTroopInProfile(int id) {
    PlayerProfile& profile = PlayerProfile::Instance();
    AnalyticsMng::Instance().LogUserUnlockTroop(id);
    const bool existed = TroopProgress::GrantTroop(profile, id);
    if (!profile.SaveProfile()) engine::log::error("troop ", id, ": unlocked, but the profile could not be saved");
    return existed;
}

// A troop that had an entry is redrawn at once. One that had none, while the panel is on screen,
// goes through the timed routine instead; with the panel closed it too is redrawn directly. The
// new-troop panel opens only for a troop that was not unlocked before, so granting an owned troop
// again does not announce it twice.
void TroopDetailMenu::UnlockSpecialTroop(int id) {
    // Must be read before the grant below, after which the troop counts as unlocked and the answer
    // would be lost.
    const bool ownedBefore = TroopProgress::IsUnlocked(PlayerProfile::Instance(), id);
    if (!UnlockSpecialTroopInProfile(id)) {
        mTroopId = id;
        if (entity().active_in_hierarchy()) {
            // Only one unlock sequence runs at a time: a second unlock stops the first and starts
            // the delay afresh, for the id just stored in mTroopId.
            if (mUnlockRoutine.running()) stop_routine(mUnlockRoutine);
            mUnlockRoutine = start_routine(UnlockTroopProgress());
            if (!ownedBefore) ShowNewTroop(id);
            return;
        }
    }
    InitTroopByID(id);
    PlayUpgradeEffect();
    if (!ownedBefore) ShowNewTroop(id);
}

// Looks the viewer up on first need and keeps the link; while none exists the lookup is repeated
// on the next call. The result can be null.
TroopDetail3DCtrl* TroopDetailMenu::Viewer() {
    if (!mTroop3D) mTroop3D = TroopDetail3DCtrl::Instance();
    return mTroop3D.get();
}

void TroopDetailMenu::PlayUpgradeEffect() {
    if (TroopDetail3DCtrl* v = Viewer()) v->OnTroopUpgrade();
}

// Finds the announcement panel by name from the top of this panel's own tree. If the canvas, the
// panel or its component is not there, nothing opens and the unlock itself still stands.
void TroopDetailMenu::ShowNewTroop(int id) {
    engine::Transform* canvas = entity().transform().root();
    engine::Transform* panel = canvas ? canvas->find(TroopMenuNames::UNLOCK_PANEL) : nullptr;
    if (auto* menu = panel ? panel->entity().get_component<unlockTroopMenu>() : nullptr) menu->OnEnter(id);
}

void TroopDetailMenu::WriteCurrencies() {
    SetText(mCoinTxt, MenuWidgets::Grouped(Quantity(ITEM_COIND)));
    SetText(mCashTxt, MenuWidgets::Grouped(Quantity(ITEM_CASH)));
}

void TroopDetailMenu::OnEnter(int troopId) {
    // The viewer is switched on before the fill, because OnExit switched it off and InitTroopByID
    // ends by asking it for a model.
    if (TroopDetail3DCtrl* v = Viewer()) v->entity().set_active(true);
    entity().set_active(true);
    InitTroopByID(troopId);
    WriteCurrencies();
}

// `priced` chooses between two layouts: a price with its coin and caption, or one word across the
// whole plate. `lit` sets both the grey level and whether the button takes a press, so the look
// and the behaviour cannot drift apart. The children are found by the names Create gives them, and
// a missing one is skipped.
void TroopDetailMenu::SetButton(bool shown, const std::string& label, bool lit, bool priced) {
    ui::Button* b = mUpdateBtn.get();
    if (!b) return;
    b->entity().set_active(shown);
    b->set_interactable(lit);
    b->set_grey_level(lit ? LIT : DIMMED);  // dimmed: what it asks for is not there yet
    engine::Transform& t = b->transform();
    if (engine::Transform* gold = t.find("Text_Gold")) {
        if (auto* txt = gold->entity().get_component<ui::Text>()) txt->set_text(label);
        // A price sits beside its coin under the caption; a word fills the button.
        if (auto* rt = ui::RectTransform::of(gold->entity())) {
            rt->set_anchored_position(priced ? glm::vec2{60.f, -28.f} : glm::vec2{0.f, 0.f});
            rt->set_size_delta(priced ? glm::vec2{300.f, 70.f} : glm::vec2{440.f, 110.f});
        }
    }
    if (engine::Transform* coin = t.find("Coin")) coin->entity().set_active(priced);
    if (engine::Transform* caption = t.find("Caption")) caption->entity().set_active(priced);
}

// Looks at the button's own active flag, not its parents', so the answer is about the button even
// while the panel is closed.
bool TroopDetailMenu::IsButtonLit() const {
    const ui::Button* b = mUpdateBtn.get();
    return b && b->entity().active_self() && b->interactable();
}

// Safe to call again for the same troop: each part is written anew from the profile. A missing
// config leaves the name, description and stats as they were.
void TroopDetailMenu::InitTroopByID(int id) {
    mTroopId = id;
    const PlayerProfile& profile = PlayerProfile::Instance();
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
    if (cfg) {
        SetText(mName, cfg->GetName());
        SetText(mDescTxt, cfg->GetDescription());
    }
    const ArmyDefine* entry = profile.GetArmyProfile().GetArmyDefineById(id);
    // An entry alone does not mean owned: cards can be collected at level 0, and such a troop is
    // still drawn as locked.
    const bool unlocked = entry && entry->ArmyLevel >= 1;
    const int level = unlocked ? entry->ArmyLevel : 0;
    SetText(mLevelTxt, std::to_string(level));
    // A locked troop shows level 0 but the stats of level 1, which is what unlocking it would
    // give.
    const TroopAttribute* stats = cfg ? cfg->GetConfigBylevel(std::max(level, 1)) : nullptr;
    if (stats) {
        SetText(mHP, std::to_string(stats->mHp));
        SetText(mAtk, std::to_string(stats->mAtk));
        SetText(mDef, std::to_string(stats->mDef));
        SetText(mAtkSpd, OneDecimal(stats->mAtkSpd));
        SetText(mAtkRange, OneDecimal(stats->mAtkRange));
        SetText(mMoveSpd, Plain(stats->mMoveSpd));
    }
    // What the next level brings, beside each stat: the reason to spend.
    const TroopAttribute* next = unlocked && cfg ? cfg->GetConfigBylevel(level + 1) : nullptr;
    const engine::Ref<ui::Text>* nextTexts[] = {&mNextHP, &mNextAtk, &mNextDef, &mNextAtkSpd, &mNextAtkRange, &mNextMoveSpd};
    for (const auto* t : nextTexts) Show(*t, next != nullptr);
    if (next) {
        SetText(mNextHP, "> " + std::to_string(next->mHp));
        SetText(mNextAtk, "> " + std::to_string(next->mAtk));
        SetText(mNextDef, "> " + std::to_string(next->mDef));
        SetText(mNextAtkSpd, "> " + OneDecimal(next->mAtkSpd));
        SetText(mNextAtkRange, "> " + OneDecimal(next->mAtkRange));
        SetText(mNextMoveSpd, "> " + Plain(next->mMoveSpd));
    }

    // Fill and wording are passed separately because the fill is capped while the text shows the
    // real number of cards.
    const auto bar = [&](float max, float value, const std::string& text) {
        if (ui::Slider* s = mCardSlider.get()) {
            s->set_max_value(max);
            s->set_value(value);
        }
        SetText(mCartNumberTxt, text);
    };
    if (unlocked) {
        if (ui::RawImage* img = mTroopImage.get()) {
            // The same picture serves both states, so this branch also puts back the white tint
            // that the locked branch replaces.
            img->render_texture = m3dTexture;
            img->color = glm::vec4(1.f);
        }
        if (auto price = TroopProgress::NextLevelPrice(profile, id)) {
            // With a price of 15 cards and 20 held, the bar stops at 15 of 15 while the text reads
            // "20/15".
            const int held = std::clamp(entry->NumOfCards, 0, price->cards);
            bar(static_cast<float>(price->cards), static_cast<float>(held),
                std::to_string(entry->NumOfCards) + "/" + std::to_string(price->cards));
            // Lit only when the cards and the coins both cover the step.
            SetButton(true, MenuWidgets::Grouped(price->coins), TroopProgress::CanLevelUp(profile, id), true);
        } else {
            // No price means there is no further step: the bar is drawn full and the button
            // disappears.
            bar(1.f, 1.f, "MAX");
            SetButton(false, "Level " + std::to_string(level), false, false);
        }
    } else {
        if (ui::RawImage* img = mTroopImage.get()) {
            // The camera's view is cleared so that the still silhouette takes its place.
            img->render_texture.clear();
            img->texture = (cfg ? cfg->GetSpritePath() : std::string()) + "_shadow";
            img->color = {0.75f, 0.8f, 0.95f, 1.f};
        }
        if (entry) {
            // One card is enough to unlock. With 3 cards the bar is full, the text reads "3/1" and
            // the button offers "Unlock"; with none the button is hidden.
            const int held = std::clamp(entry->NumOfCards, 0, 1);
            bar(1.f, static_cast<float>(held), std::to_string(entry->NumOfCards) + "/1");
            if (held == 1)
                SetButton(true, "Unlock", true, false);
            else
                SetButton(false, "Locked", false, false);  // no card yet: nothing to press
        } else {
            bar(1.f, 0.f, "0/1");
            SetButton(false, "Locked", false, false);
        }
    }
    if (TroopDetail3DCtrl* v = Viewer()) v->ShowChar(id);
}

// Decides between level-up and unlock from the profile at the moment of the press, not from what
// the button last showed. A refusal returns before the save, the redraw and the effect.
void TroopDetailMenu::OnUpgradeTroop() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const int id = mTroopId;
    AnalyticsMng& analytics = AnalyticsMng::Instance();
    // Taken before the profile changes, since the end of the method still has to know which of the
    // two happened.
    const bool unlocking = !TroopProgress::IsUnlocked(profile, id);
    if (!unlocking) {
        // Refused unless the cards and the coins both cover it: nothing is taken then.
        if (!TroopProgress::LevelUp(profile, id)) return;
        // The level is read after the level-up, so the event carries the level just reached.
        analytics.LogEvent("TroopUpdate", "Troop_" + std::to_string(id), profile.GetArmyProfile().GetArmyDefineById(id)->ArmyLevel);
        // Only a level-up costs coins, so only this branch rewrites the counters and tells the
        // castle, if there is one, that the inventory changed.
        WriteCurrencies();
        if (CastleDefenceMng* castle = CastleDefenceMng::Instance()) castle->OnInventoryUpdate();
    } else {
        if (!TroopProgress::Unlock(profile, id)) return;
        analytics.LogUserUnlockTroop(id);
        analytics.LogEvent("TroopUnlock", "troopId", id);
    }
    if (!profile.SaveProfile()) engine::log::error("troop ", id, ": changed, but the profile could not be saved");
    InitTroopByID(id);
    PlayUpgradeEffect();
    if (unlocking) ShowNewTroop(id);
}

// The step wraps: +1 from troop 51 leads to 0, and -1 from 0 leads to 51. Browsing spends nothing,
// so the currencies are left alone.
void TroopDetailMenu::ShowTroop(int continuosValue) { InitTroopByID(TroopProgress::Neighbour(mTroopId, continuosValue)); }

void TroopDetailMenu::OnExit() {
    engine::Transform* canvas = entity().transform().root();
    if (engine::Transform* page = canvas ? canvas->find(TroopMenuNames::TROOP_PAGE) : nullptr)
        if (MenuPage* p = MenuPage::Of(&page->entity())) p->OnEnter();
    entity().set_active(false);
    // The viewer does not sit under the panel and outlives scene loads, so hiding the panel would
    // not stop it. Its models are hidden first, then the viewer itself.
    if (TroopDetail3DCtrl* v = Viewer()) {
        v->HideAll();
        v->entity().set_active(false);
    }
}

// Waits 1.2 seconds, redraws with the flourish, then stays alive one second more so that
// IsUnlockSequenceRunning covers the effect, about 2.2 seconds in all. The troop is read from
// mTroopId after the first wait.
engine::Routine TroopDetailMenu::UnlockTroopProgress() {
    co_await engine::seconds(UNLOCK_REDRAW_DELAY);
    InitTroopByID(mTroopId);
    PlayUpgradeEffect();
    co_await engine::seconds(UNLOCK_EFFECT_TIME);
}

// --- the panel

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;

using MenuWidgets::Passive::Label;
using MenuWidgets::Passive::Picture;
// The button shares its node with a sliced plate, whose borders keep their size when the plate is
// stretched, so one sprite serves buttons of different shapes.
ui::Button* PlateButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                        const ui::NodeSpec& place) {
    engine::Entity* n = ui::make_node(e, name, parent, place);
    auto* plate = n->add_component<ui::Image>(sprite);
    plate->type = ui::ImageType::Sliced;
    plate->slice_border = kSlice;
    return n->add_component<ui::Button>();
}
}  // namespace

// Builds the whole tree in one pass and hands the pieces to the menu's fields as they are made.
// The texts start with placeholders; real values arrive with OnEnter.
TroopDetailMenu* TroopDetailMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    TroopDetailMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.06f, 0.09f, 0.16f, 1.f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_TROOP_DETAIL;
        // Assigned before any button is wired, because the click handlers below copy this pointer
        // when they are created.
        menu = root->add_component<TroopDetailMenu>();
        menu->m3dTexture = std::string(TroopDetail3DCtrl::VIEW_NAME);
        engine::Entity* column = ui::make_node(e, "Column", &root->transform(), At({0.5f, 0.5f}, {1080.f, 1800.f}, {0.f, 0.f}));
        // Positions below are laid out for a column 1800 units high, and FitHeight is given that
        // same height; change the two together.
        column->add_component<FitHeight>()->mDesignHeight = 1800.f;
        engine::Transform* r = &column->transform();

        ui::Button* close = PlateButton(e, "Close", r, "Sprites/UI/button_orange", At({0.f, 1.f}, {130.f, 130.f}, {100.f, -80.f}));
        Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_back", ui::NodeSpec::stretch(20.f));
        // Captured by value: the local variable is gone by the time of a click, while the
        // component lives on the same tree as the button.
        close->on_click.add([menu] { menu->OnExit(); });
        // Returns only the number's text, the one part WriteCurrencies has to reach later. The x
        // offset is measured from the right edge, hence the negative values.
        const auto counter = [&](const std::string& name, eITEM_ID item, float x) {
            ui::Image* plate = Picture(e, name, r, "Sprites/UI/panel_dark", At({1.f, 1.f}, {300.f, 96.f}, {x, -80.f}), true);
            Picture(e, "Icon", &plate->transform(), GlobalDefine::GetIconPathByID(item), At({0.f, 0.5f}, {96.f, 96.f}, {20.f, 4.f}));
            return Label(e, "Value", &plate->transform(), "0", At({0.5f, 0.5f}, {190.f, 80.f}, {35.f, 0.f}), 46.f);
        };
        menu->mCoinTxt = counter("Coins", ITEM_COIND, -520.f);
        menu->mCashTxt = counter("Gems", ITEM_CASH, -190.f);

        menu->mName = Label(e, "Name", r, "Troop", At({0.5f, 1.f}, {760.f, 100.f}, {0.f, -215.f}), 76.f);
        menu->mName->color = kGold;
        Label(e, "LevelCaption", r, "Level", At({0.5f, 1.f}, {200.f, 60.f}, {-90.f, -290.f}), 44.f, ui::TextAnchor::MiddleRight);
        menu->mLevelTxt = Label(e, "Level", r, "0", At({0.5f, 1.f}, {120.f, 60.f}, {80.f, -290.f}), 48.f, ui::TextAnchor::MiddleLeft);

        // The viewer's frame with the arrows either side.
        ui::Image* frame = Picture(e, "ViewFrame", r, "Sprites/UI/panel_blue", At({0.5f, 1.f}, {660.f, 740.f}, {0.f, -700.f}), true);
        engine::Entity* view = ui::make_node(e, "TroopImage", &frame->transform(), ui::NodeSpec::stretch(22.f));
        auto* raw = view->add_component<ui::RawImage>();
        raw->raycast_target = false;
        menu->mTroopImage = raw;
        // `step` goes straight to ShowTroop, so the sign alone makes an arrow lead back or
        // forward.
        const auto arrow = [&](const std::string& name, float x, int step, const char* glyph) {
            ui::Button* b = PlateButton(e, name, r, "Sprites/UI/button_blue", At({0.5f, 1.f}, {130.f, 190.f}, {x, -700.f}));
            Label(e, "Text", &b->transform(), glyph, ui::NodeSpec::stretch(), 90.f);
            b->on_click.add([menu, step] { menu->ShowTroop(step); });
        };
        arrow("PrevBtn", -430.f, -1, "<");
        arrow("NextBtn", 430.f, 1, ">");

        // The stats: two columns of three, each with the next level's value beside it.
        ui::Image* stats = Picture(e, "Stats", r, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {1000.f, 390.f}, {0.f, -1265.f}), true);
        // Fills the two references passed in, which ties each cell to its pair of menu fields.
        // Rows 0, 1 and 2 land at y 120, 0 and -120, and the columns at x -250 and 250.
        const auto stat = [&](const std::string& name, const std::string& caption, int col, int row, engine::Ref<ui::Text>& value,
                              engine::Ref<ui::Text>& next) {
            const float x = col == 0 ? -250.f : 250.f;
            const float y = 120.f - static_cast<float>(row) * 120.f;
            engine::Entity* cell = ui::make_node(e, name, &stats->transform(), At({0.5f, 0.5f}, {470.f, 110.f}, {x, y}));
            Label(e, "Caption", &cell->transform(), caption, At({0.f, 1.f}, {440.f, 40.f}, {230.f, -20.f}), 32.f,
                  ui::TextAnchor::MiddleLeft)
                ->color = {0.75f, 0.82f, 0.95f, 1.f};
            value =
                Label(e, "Value", &cell->transform(), "0", At({0.f, 0.f}, {200.f, 60.f}, {110.f, 32.f}), 48.f, ui::TextAnchor::MiddleLeft);
            next = Label(e, "Next", &cell->transform(), "", At({0.f, 0.f}, {240.f, 60.f}, {330.f, 32.f}), 42.f, ui::TextAnchor::MiddleLeft);
            next->color = {0.45f, 1.f, 0.5f, 1.f};
        };
        stat("HP", "Health", 0, 0, menu->mHP, menu->mNextHP);
        stat("Atk", "Attack", 0, 1, menu->mAtk, menu->mNextAtk);
        stat("Def", "Defence", 0, 2, menu->mDef, menu->mNextDef);
        stat("AtkSpd", "Attack speed", 1, 0, menu->mAtkSpd, menu->mNextAtkSpd);
        stat("AtkRange", "Range", 1, 1, menu->mAtkRange, menu->mNextAtkRange);
        stat("MoveSpd", "Move speed", 1, 2, menu->mMoveSpd, menu->mNextMoveSpd);

        menu->mDescTxt = Label(e, "Desc", r, "", At({0.5f, 1.f}, {960.f, 90.f}, {0.f, -1500.f}), 34.f);

        // The cards toward the next step, then the button that takes it.
        Picture(e, "CardIcon", r, "UI/ItemsIcon/icon_book", At({0.5f, 1.f}, {70.f, 70.f}, {-330.f, -1590.f}));
        engine::Entity* barNode = ui::make_node(e, "CardSlider", r, At({0.5f, 1.f}, {560.f, 56.f}, {20.f, -1590.f}));
        auto* barBg = barNode->add_component<ui::Image>("Sprites/UI/healthbar_bg");
        barBg->type = ui::ImageType::Sliced;
        barBg->slice_border = {7.f, 7.f, 7.f, 7.f};
        barBg->raycast_target = false;
        engine::Entity* fill = ui::make_node(e, "Fill", &barNode->transform(), ui::NodeSpec::stretch(5.f));
        auto* fillImg = fill->add_component<ui::Image>();
        fillImg->color = {0.25f, 0.8f, 0.35f, 1.f};
        fillImg->raycast_target = false;
        // The slider serves as a progress bar: it resizes the fill, and being non-interactable it
        // cannot be dragged by the player.
        auto* slider = barNode->add_component<ui::Slider>();
        slider->fill_rect = ui::RectTransform::of(*fill);
        slider->set_interactable(false);
        menu->mCardSlider = slider;
        menu->mCartNumberTxt = Label(e, "Text", &barNode->transform(), "0/1", ui::NodeSpec::stretch(), 40.f);

        // SetButton finds "Caption", "Coin" and "Text_Gold" by these names. The price text's place
        // and size here equal its priced layout, so a change belongs in both.
        ui::Button* up = PlateButton(e, "UpdateBtn", r, "Sprites/UI/button_green", At({0.5f, 1.f}, {480.f, 150.f}, {0.f, -1715.f}));
        Label(e, "Caption", &up->transform(), "LEVEL UP", At({0.5f, 0.5f}, {400.f, 60.f}, {0.f, 32.f}), 44.f);
        Picture(e, "Coin", &up->transform(), GlobalDefine::GetIconPathByID(ITEM_COIND), At({0.5f, 0.5f}, {64.f, 64.f}, {-130.f, -28.f}));
        Label(e, "Text_Gold", &up->transform(), "0", At({0.5f, 0.5f}, {300.f, 70.f}, {60.f, -28.f}), 46.f);
        up->on_click.add([menu] { menu->OnUpgradeTroop(); });
        menu->mUpdateBtn = up;
        // MenuUIComponent hides the panel when it starts; a troop card opens it.
    });
    return menu;
}
