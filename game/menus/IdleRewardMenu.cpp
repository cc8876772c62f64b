/*
 * Shows what has gathered since the last claim and pays it out, once per opening. OnEnter makes
 * sure a readable start time is stored, copies it to mPreviousTime and starts a repeating refresh;
 * Current works out the amounts from that time, the player's stars and the present moment.
 * ClaimReward pays them, restarts the clock and closes the panel after a short delay, and the
 * video button reaches it through ClaimByPlayAds and OnAdsEnded. mClaiming blocks a second claim
 * and the refresh until the next OnEnter.
 */
#include "game/menus/IdleRewardMenu.h"

#include "engine/core/Calendar.h"
#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/Fx_Collect.h"
#include "game/menus/MapPanel.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"

namespace ui = engine::ui;
using GameFeatures::AdsMng;
using GameFeatures::IdleAmounts;

namespace {
// Gives "null" when nothing is stored yet. ParseTime has to refuse that text, since this is how
// OnEnter recognises a first opening and starts the clock.
std::string StoredTime() { return engine::prefs().get_string(GlobalDefine::PREF_IDLE_REWARD_TIME, "null"); }
}  // namespace

IdleAmounts IdleRewardMenu::Current() const {
    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    // Before the first OnEnter mPreviousTime is empty, so the stored preference is read instead
    // and Current also works while the panel has not been opened.
    const auto last = IdleReward::ParseTime(mPreviousTime.empty() ? StoredTime() : mPreviousTime);
    // An unreadable time gathers nothing until the next claim writes a good one.
    if (!last) return {};
    return IdleReward::AccruedBetween(stars, *last, engine::Calendar::unix_now());
}

void IdleRewardMenu::OnEnter() {
    // The first opening starts the clock; an unreadable stored time (a damaged preference) starts
    // it again rather than leaving the chest empty for good.
    if (!IdleReward::ParseTime(StoredTime()))
        engine::prefs().set_string(GlobalDefine::PREF_IDLE_REWARD_TIME, IdleReward::FormatTime(engine::Calendar::unix_now()));
    // A claim leaves this flag set while the panel closes, so it is cleared here for the new
    // opening.
    mClaiming = false;
    MapPanel::Enter(entity(), mPopupNode.get(), E_ANIM_VERTICAL_LTR);

    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    if (mTotalStar) mTotalStar->set_text(std::to_string(stars));
    // Has to follow the check of the stored time above and come before Current, which counts from
    // this copy.
    mPreviousTime = StoredTime();
    if (mCoinEarnTxt) mCoinEarnTxt->set_text(IdleReward::CoinRateText(stars));
    if (mCashEarnTxt) mCashEarnTxt->set_text(IdleReward::CashRateText(stars));
    const IdleAmounts a = Current();
    ShowAmounts(a);
    // With nothing gathered there is nothing to pay, so both claim buttons are disabled.
    if (mClaimBtn) mClaimBtn->set_interactable(a.Any());
    if (mx4Btn) {
        mx4Btn->set_interactable(a.Any());
        // OnAdsEnded hides this button, so each opening brings it back.
        mx4Btn->entity().set_active(true);
    }
    // Cancelling first keeps a second OnEnter without an OnExit from leaving two refreshes
    // running. The new one fires after 5 seconds and then every 10: at 5, 15, 25 and so on.
    cancel_call(&IdleRewardMenu::LiveUpdate);
    call_repeating(&IdleRewardMenu::LiveUpdate, LIVE_UPDATE_DELAY, LIVE_UPDATE_REPEAT);
}

// Writes the amounts only, as "x12" for 12; the rates and the star count are set once in OnEnter.
void IdleRewardMenu::ShowAmounts(const IdleAmounts& a) {
    // Appended rather than "x" + text: GCC 12 warns falsely about that form at -O2.
    const auto times = [](int n) { return std::string("x").append(std::to_string(n)); };
    if (mCoinRewar) mCoinRewar->set_text(times(a.mCoins));
    if (mCashRewar) mCashRewar->set_text(times(a.mCash));
}

void IdleRewardMenu::LiveUpdate() {
    // After a claim the amounts have been set to zero, and a refresh during the closing delay
    // would start showing the new gathering.
    if (!mClaiming) ShowAmounts(Current());
}

void IdleRewardMenu::ClaimReward(bool isAdsReward) {
    if (mClaiming) return;
    // Worked out afresh rather than taken from the labels, so it includes what has gathered since
    // the last refresh, the length of a video included.
    IdleAmounts a = Current();
    if (!a.Any()) return;
    // With 30 coins and 2 cash gathered, a watched video pays 60 and 4; the totals, the inventory
    // and the analytics event below all use the doubled amounts.
    if (isAdsReward) a = IdleReward::Doubled(a);
    // Stays set until the next OnEnter, so another press, or a video that ends after a plain
    // claim, pays nothing more.
    mClaiming = true;
    mTotalCoin = a.mCoins;
    mTotalCash = a.mCash;
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(ITEM_COIND, a.mCoins);
    profile.GetInventoryProfile().AddItem(ITEM_CASH, a.mCash);
    AnalyticsMng::Instance().LogEvent("IdleReward", "RewardCoin", a.mCoins);
    profile.SaveProfile();
    ShowAmounts({});
    // The clock restarts at the moment of the claim. Both copies are needed: Current counts from
    // the member, and the next opening reads the preference.
    mPreviousTime = IdleReward::FormatTime(engine::Calendar::unix_now());
    engine::prefs().set_string(GlobalDefine::PREF_IDLE_REWARD_TIME, mPreviousTime);
    if (mClaimBtn) mClaimBtn->set_interactable(false);
    if (mx4Btn) mx4Btn->set_interactable(false);
    // An effect plays only for a kind that was really paid, so a claim of coins alone sends no
    // cash flying.
    if (a.mCash > 0 && mFx_Cash) mFx_Cash->PlayEffect();
    if (a.mCoins > 0 && mFx_Coin) mFx_Coin->PlayEffect();
    // The counters on the map follow the inventory by themselves.
    call_after(&IdleRewardMenu::CloseAfterClaim, CLOSE_AFTER_CLAIM);
}

void IdleRewardMenu::CloseAfterClaim() { OnExit(); }

void IdleRewardMenu::ClaimByPlayAds() {
    AdsMng* ads = AdsMng::Instance();
    // A missing ads manager and a video that is not ready get the same message, and the panel
    // stays open for a plain claim.
    if (!ads || !ads->mIsRewardVideoReady) {
        if (PopupMng* popups = PopupMng::Instance())
            popups->ShowPopup("No Ads available now. Please check later.", POPUP_CONFIRM, nullptr, nullptr);
        return;
    }
    // The video can outlast this menu, so its callback holds a Ref and does nothing once the menu
    // is gone.
    engine::Ref<IdleRewardMenu> self(this);
    ads->ShowRewardVideo([self](bool status, int) {
        if (IdleRewardMenu* menu = self.get()) {
            menu->mAdsWatched = status;
            menu->OnAdsEnded();
        }
    });
}

void IdleRewardMenu::OnAdsEnded() {
    // The status decides: true claims the doubled amount, false pays nothing and leaves the plain
    // claim open.
    if (mAdsWatched) ClaimReward(true);
    mAdsWatched = false;
    // Hidden after either result, so one opening offers the video until it has been shown once.
    if (mx4Btn) mx4Btn->entity().set_active(false);
}

void IdleRewardMenu::OnExit() {
    // Also drops a pending CloseAfterClaim: a player who closes the panel within the 2 seconds and
    // opens it again does not see it shut by the old call.
    cancel_all_calls();  // stops the live update
    MapPanel::Exit(entity(), mPopupNode.get(), E_ANIM_VERTICAL_LTR);
}

// --- the panel

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;

ui::Button* PlateButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                        const ui::NodeSpec& place, const std::string& caption, float size) {
    ui::Image* img = MenuWidgets::Picture(e, name, parent, sprite, place, true);
    auto* b = img->entity().add_component<ui::Button>();
    // An empty caption makes no label, and size then has no effect; the close button uses this and
    // gets an icon as its child instead.
    if (!caption.empty()) {
        ui::Text* t = MenuWidgets::Label(e, "Text", &img->transform(), caption, ui::NodeSpec::stretch(16.f), size,
                                         ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        t->best_fit = true;
        // The caption may shrink to 60 percent of its size to fit the plate: 56 goes down to 33.6
        // at the least.
        t->best_fit_min = size * 0.6f;
        t->best_fit_max = size;
    }
    return b;
}

// One reward row: its icon, the amount gathered and the rate under it.
void RewardRow(engine::Engine& e, engine::Transform* parent, const std::string& name, eITEM_ID item, float y, ui::Text** amount,
               ui::Text** rate) {
    // The plate, the icon and both labels let touches pass, as the row is for display only. The
    // two labels go back through amount and rate, which are written without a check and must not
    // be null.
    ui::Image* plate = MenuWidgets::Picture(e, name, parent, "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {760.f, 200.f}, {0.f, y}), true,
                                            MenuWidgets::Hit::Passes);
    MenuWidgets::Picture(e, "Icon", &plate->transform(), GlobalDefine::GetIconPathByID(item), At({0.f, 0.5f}, {150.f, 150.f}, {110.f, 0.f}),
                         false, MenuWidgets::Hit::Passes)
        ->preserve_aspect = true;
    *amount = MenuWidgets::Label(e, "Amount", &plate->transform(), "x0", At({0.f, 0.5f}, {500.f, 90.f}, {470.f, 30.f}), 70.f,
                                 ui::TextAnchor::MiddleLeft, MenuWidgets::Hit::Passes);
    (*amount)->color = kGold;
    *rate = MenuWidgets::Label(e, "Rate", &plate->transform(), "", At({0.f, 0.5f}, {500.f, 60.f}, {470.f, -50.f}), 40.f,
                               ui::TextAnchor::MiddleLeft, MenuWidgets::Hit::Passes);
}
}  // namespace

IdleRewardMenu* IdleRewardMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    IdleRewardMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.62f};
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_IDLE_REWARD;
        menu = root->add_component<IdleRewardMenu>();
        ui::Image* panel = MenuWidgets::Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_cream",
                                                At({0.5f, 0.5f}, {920.f, 1180.f}, {0.f, 0.f}), true);
        menu->mPopupNode = &panel->entity();
        engine::Transform* p = &panel->transform();
        MenuWidgets::Label(e, "Title", p, "IDLE CHEST", At({0.5f, 1.f}, {700.f, 110.f}, {0.f, -90.f}), 78.f)->color = kGold;
        ui::Button* close = PlateButton(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-75.f, -75.f}), "", 10.f);
        MenuWidgets::Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f), false,
                             MenuWidgets::Hit::Passes);
        close->on_click.add([menu] { menu->OnExit(); });

        MenuWidgets::Label(e, "Note", p, "Your army gathers treasure while you are away. More stars, more treasure.",
                           At({0.5f, 1.f}, {780.f, 120.f}, {0.f, -210.f}), 38.f)
            ->color = {0.25f, 0.2f, 0.15f, 1.f};
        ui::Image* stars = MenuWidgets::Picture(e, "Stars", p, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {420.f, 110.f}, {0.f, -340.f}),
                                                true, MenuWidgets::Hit::Passes);
        MenuWidgets::Picture(e, "Star", &stars->transform(), "Sprites/UI/star_on", At({0.f, 0.5f}, {100.f, 100.f}, {70.f, 2.f}), false,
                             MenuWidgets::Hit::Passes);
        menu->mTotalStar = MenuWidgets::Label(e, "Total", &stars->transform(), "0", At({0.5f, 0.5f}, {260.f, 90.f}, {40.f, 0.f}), 60.f,
                                              ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);

        // RewardRow writes to plain pointers while the menu's fields are Refs, so the labels pass
        // through these locals.
        ui::Text *coins = nullptr, *coinRate = nullptr, *cash = nullptr, *cashRate = nullptr;
        // Rows 200 high with centres 220 apart leave a gap of 20.
        RewardRow(e, p, "Coins", ITEM_COIND, 20.f, &coins, &coinRate);
        RewardRow(e, p, "Cash", ITEM_CASH, -200.f, &cash, &cashRate);
        // The effects are attached by looking the rows up by name, so the rows must exist already
        // and the names must match those given to RewardRow.
        menu->mFx_Coin = Fx_Collect::Create(e, p->find("Coins"), "Fx_Coin", 0);
        menu->mFx_Cash = Fx_Collect::Create(e, p->find("Cash"), "Fx_Cash", 1);
        menu->mCoinRewar = coins;
        menu->mCoinEarnTxt = coinRate;
        menu->mCashRewar = cash;
        menu->mCashEarnTxt = cashRate;

        ui::Button* claim =
            PlateButton(e, "ClaimBtn", p, "Sprites/UI/button_green", At({0.5f, 0.f}, {360.f, 140.f}, {-200.f, 130.f}), "CLAIM", 56.f);
        // False pays the amounts as they are; the button beside it has to go through the video
        // before ClaimReward gets true.
        claim->on_click.add([menu] { menu->ClaimReward(false); });
        menu->mClaimBtn = claim;
        ui::Button* x2 =
            PlateButton(e, "x2Btn", p, "Sprites/UI/button_blue", At({0.5f, 0.f}, {360.f, 140.f}, {200.f, 130.f}), "x2 WATCH AD", 48.f);
        x2->on_click.add([menu] { menu->ClaimByPlayAds(); });
        menu->mx4Btn = x2;
    });
    return menu;
}
