/*
 * Builds the wheel panel in code and runs a spin from the button press to the paid reward. Spin
 * takes a spin from the roulette's configuration, saves and draws the target; tick then turns the
 * wheel frame by frame until ShowReward opens the popup, and ExitPopupRW pays into the profile.
 * Two flags carry the state: mIsStarted while the wheel turns and mRewardPending from its stop
 * until the reward is collected; both hold back a new spin. A rewarded video takes a separate path
 * through WatchAds and OnAdsEnded to earn a further spin.
 */
#include "game/menus/RouletteMenu.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/RouletteSystem.h"
#include "game/menus/Fx_Collect.h"
#include "game/menus/MapPanel.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/Popup_Reward.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/BgMusicMng.h"

namespace ui = engine::ui;
using GameFeatures::AdsMng;
using GameFeatures::RouletteSector;
using GameFeatures::RouletteSystem;

void RouletteMenu::on_start() { SetUpAmounts(); }

void RouletteMenu::SetUpAmounts() {
    // Fixed for the rest of the process, as the wheel was first shown.
    if (mAmountsSet) return;
    mAmountsSet = true;
    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    for (int i = 0; i < RouletteWheel::SECTOR_COUNT; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // The same number goes into the label and into mAmounts, from which ShowReward takes the
        // prize, so the payment matches what the sector shows.
        mAmounts[s] = RouletteWheel::SectorAmount(BASE_AMOUNTS[s], stars);
        if (mSectorTexts[s]) mSectorTexts[s]->set_text(std::to_string(mAmounts[s]));
    }
}

void RouletteMenu::OnEnter() {
    // The panel may be opened before its first start; the flag makes the later call return at
    // once.
    SetUpAmounts();
    MapPanel::Enter(entity(), mPopupNode.get(), E_ANIM_VERTICAL_RTL);
    RefreshButtons();
}

void RouletteMenu::OnExit() {
    // The wheel must settle and its reward be collected first.
    if (mIsStarted || IsRewardShown()) return;
    MapPanel::Exit(entity(), mPopupNode.get(), E_ANIM_VERTICAL_RTL);
}

// Goes by the popup's visibility, not by mRewardPending, so closing stays blocked through the
// short delay after collecting.
bool RouletteMenu::IsRewardShown() const { return mRewardPopup && mRewardPopup->active_self(); }

void RouletteMenu::RefreshButtons() {
    const GameFeatures::RouletteConfig& c = RouletteSystem::Instance().GetConfig();
    const RouletteWheel::Buttons b = RouletteWheel::ButtonsFor(c);
    if (mSpinText) mSpinText->set_text(b.mFreeLabel ? "FREE SPIN!" : "SPIN!");
    // The two flags are those Spin tests, so the button is disabled while they would make it
    // ignore a press.
    if (mSpinButton) mSpinButton->set_interactable(b.mSpinInteractable && !mIsStarted && !mRewardPending);
    if (mAlarmIcon) mAlarmIcon->set_active(b.mBadgeShown && b.mBadgeCount > 0);
    if (mAlarmText) mAlarmText->set_text(std::to_string(b.mBadgeCount));
    if (mAdsCountText) mAdsCountText->set_text(std::to_string(c.mNumberAdsRemain) + "/" + std::to_string(c.mMaxAds));
    const AdsMng* ads = AdsMng::Instance();
    // Without an ads service, a ready video or a remaining count the button is disabled; WatchAds
    // repeats these tests at the press.
    if (mAdsButton) mAdsButton->set_interactable(ads && ads->mIsRewardVideoReady && c.mNumberAdsRemain > 0 && !mIsStarted);
}

void RouletteMenu::Spin() {
    if (mIsStarted || mRewardPending) return;
    RouletteSystem& roulette = RouletteSystem::Instance();
    // A refused spin returns here with nothing saved and the wheel at rest.
    if (!RouletteWheel::UseSpin(roulette.GetConfig())) return;
    // Saved as the wheel starts: closing the game mid-spin must not give the spin back.
    roulette.SaveData();
    // The sector is drawn before the wheel moves; the animation then runs towards its final angle.
    mChosen = RouletteWheel::DrawSector();
    mFinalAngle = RouletteWheel::FinalAngle(mChosen, RouletteWheel::DrawExtraTurns());
    mRotationTime = 0.f;
    mIsStarted = true;
    RefreshButtons();
}

void RouletteMenu::tick() {
    if (!mIsStarted) {
        RefreshButtons();  // a video may have become ready
        return;
    }
    mRotationTime += engine().clock().delta_time();
    // Clamped to the full time, so the last frame asks Ease for exactly 1 even after a long frame.
    // With a 4 second spin, 3.99 plus 0.05 becomes 4, not 4.04.
    if (mRotationTime >= RouletteWheel::SPIN_SECONDS) {
        mRotationTime = RouletteWheel::SPIN_SECONDS;
        mIsStarted = false;
    }
    // Interpolates from the resting angle to the final one: from 45 to 1845 an eased 0.5 gives 45
    // + 1800 * 0.5 = 945.
    SetWheelAngle(mStartAngle + (mFinalAngle - mStartAngle) * RouletteWheel::Ease(mRotationTime / RouletteWheel::SPIN_SECONDS));
    if (!mIsStarted) {
        // Done after the last SetWheelAngle, which still needs the old start. Whole turns are
        // dropped, so 1845 becomes 45: the picture is the same and the next spin starts from a
        // small number.
        mStartAngle = std::fmod(mFinalAngle, 360.f);
        ShowReward();
    }
}

void RouletteMenu::SetWheelAngle(float degrees) {
    mAngle = degrees;
    if (mCircle) mCircle->transform().set_local_euler_angles({0.f, 0.f, degrees});
}

void RouletteMenu::ShowReward() {
    // The prize is read from where the wheel stopped; a negative result means no sector was found
    // there and the drawn one is used.
    const int sector = RouletteWheel::SectorAtAngle(mStartAngle);
    const int s = sector < 0 ? mChosen : sector;
    mRewardItem = RouletteWheel::Sectors()[static_cast<std::size_t>(s)].mRewardItem;
    mRewardAmount = mAmounts[static_cast<std::size_t>(s)];
    // Set before RefreshButtons below, which keeps the spin button disabled while this is true.
    // The reward is not paid until ExitPopupRW.
    mRewardPending = true;
    if (mRewardTile) {
        mRewardTile->SetIcon(mSectorIcons[static_cast<std::size_t>(s)]);
        mRewardTile->SetNumberRW(std::to_string(mRewardAmount));
    }
    if (mRewardPopup) mRewardPopup->set_active(true);
    RefreshButtons();
}

void RouletteMenu::ExitPopupRW() {
    if (!mRewardPending) return;
    // Cleared before paying, so a second tap on the button during the hide delay pays nothing.
    mRewardPending = false;
    RouletteSystem::Instance().SaveData();
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(mRewardItem, mRewardAmount);
    profile.SaveProfile();
    AnalyticsMng::Instance().LogUserPlayRolette(mRewardItem, mRewardAmount);
    // Cash plays the gem effect, any other item the gold one.
    if (Fx_Collect* fx = (mRewardItem == ITEM_CASH ? Fx_Gem_collect : Fx_Gold_collect).get()) fx->PlayEffect();
    // The effect sits on the popup's card, so the popup stays up a little longer to let it show.
    call_after(&RouletteMenu::HideRewardPopup, COLLECT_HIDE_DELAY);
    RefreshButtons();
}

void RouletteMenu::WatchAds() {
    AdsMng* ads = AdsMng::Instance();
    if (!ads || !ads->mIsRewardVideoReady || mIsStarted) return;
    if (RouletteSystem::Instance().GetConfig().mNumberAdsRemain <= 0) return;
    // The video ends later, perhaps after the menu is gone, so the callback holds a Ref and checks
    // it.
    engine::Ref<RouletteMenu> self(this);
    ads->ShowRewardVideo([self](bool status, int) {
        if (RouletteMenu* menu = self.get()) {
            // The outcome is parked in the field because the delayed call takes no argument.
            menu->mIsAdsRewarded = status;
            menu->call_after(&RouletteMenu::OnAdsEnded, AD_REWARD_DELAY);
        }
    });
}

void RouletteMenu::HideRewardPopup() {
    if (mRewardPopup) mRewardPopup->set_active(false);
}

void RouletteMenu::OnAdsEnded() {
    RouletteSystem& roulette = RouletteSystem::Instance();
    // This runs after a failed video too, and then EarnSpin is not called. Saving happens just
    // when EarnSpin accepts the spin.
    if (mIsAdsRewarded && RouletteWheel::EarnSpin(roulette.GetConfig())) roulette.SaveData();
    // Reset so that this video's result cannot count again on a later call.
    mIsAdsRewarded = false;
    RefreshButtons();
    if (BgMusicMng* music = BgMusicMng::Instance()) music->ResumseSound();
}

// --- the panel

namespace {
using MenuWidgets::At;
using MenuWidgets::kGold;
using MenuWidgets::kSlice;

constexpr float kWheelRadius = 360.f;
constexpr const char* kSectorPlates[] = {"Sprites/UI/card_bg_purple", "Sprites/UI/card_bg_yellow", "Sprites/UI/card_bg_blue",
                                         "Sprites/UI/card_bg_green"};

// Makes a picture into a button with a caption that shrinks to fit, down to 60 percent of its
// size: a caption of 60 may go to 36. The caption lets touches through, so they reach the button's
// picture beneath. captionOut is for callers that change the text later.
ui::Button* PlateButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                        const ui::NodeSpec& place, const std::string& caption, float size, ui::Text** captionOut = nullptr) {
    ui::Image* img = MenuWidgets::Picture(e, name, parent, sprite, place, true);
    auto* b = img->entity().add_component<ui::Button>();
    ui::Text* t = MenuWidgets::Label(e, "Text", &img->transform(), caption, ui::NodeSpec::stretch(16.f), size, ui::TextAnchor::MiddleCenter,
                                     MenuWidgets::Hit::Passes);
    t->best_fit = true;
    t->best_fit_min = size * 0.6f;
    t->best_fit_max = size;
    if (captionOut) *captionOut = t;
    return b;
}
}  // namespace

RouletteMenu* RouletteMenu::Create(engine::Engine& e, engine::Transform* canvas) {
    RouletteMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = ui::make_node(e, std::string(OBJECT_NAME), canvas, ui::NodeSpec::stretch());
        root->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.62f};  // dims and blocks the map
        root->add_component<MenuUIComponent>()->mMenuDef = MENU_ROULETTE;
        menu = root->add_component<RouletteMenu>();
        ui::Image* panel = MenuWidgets::Picture(e, "Panel", &root->transform(), "Sprites/UI/panel_dark",
                                                At({0.5f, 0.5f}, {1000.f, 1500.f}, {0.f, 0.f}), true);
        menu->mPopupNode = &panel->entity();
        engine::Transform* p = &panel->transform();
        MenuWidgets::Label(e, "Title", p, "LUCKY SPIN", At({0.5f, 1.f}, {700.f, 110.f}, {0.f, -90.f}), 78.f)->color = kGold;
        ui::Button* close = PlateButton(e, "Close", p, "Sprites/UI/button_red", At({1.f, 1.f}, {110.f, 110.f}, {-75.f, -75.f}), "", 10.f);
        MenuWidgets::Picture(e, "Icon", &close->transform(), "Sprites/UI/icon_close", ui::NodeSpec::stretch(18.f), false,
                             MenuWidgets::Hit::Passes);
        // The handlers keep a plain pointer to the menu; the buttons are nodes below the menu's
        // own one.
        close->on_click.add([menu] { menu->OnExit(); });

        // The wheel: a rim, then the sectors placed so that turning the wheel by a sector's stop
        // angle brings that sector under the pointer at the top. Interface pictures are drawn
        // upright, so the sectors ride round like cards on a carousel and stay readable.
        engine::Entity* rim =
            ui::make_node(e, "Rim", p, At({0.5f, 0.5f}, {2.f * kWheelRadius + 60.f, 2.f * kWheelRadius + 60.f}, {0.f, 60.f}));
        auto* rimImg = rim->add_component<ui::Image>("Sprites/UI/portrait_frame");
        rimImg->raycast_target = false;
        engine::Entity* circle = ui::make_node(e, "Circle", &rim->transform(), At({0.5f, 0.5f}, {10.f, 10.f}, {0.f, 0.f}));
        // Only this node turns. The hub and the pointer hang on the rim instead, so they keep
        // their place while the sectors go round.
        menu->mCircle = circle;
        for (int i = 0; i < RouletteWheel::SECTOR_COUNT; ++i) {
            const auto s = static_cast<std::size_t>(i);
            const RouletteSector& sector = RouletteWheel::Sectors()[s];
            const float at = -sector.mStopAngle;  // degrees counter-clockwise from the top
            const float rad = glm::radians(at);
            // A stop angle of 90 gives at = -90 and a position of (259.2, 0), right of the centre
            // at 0.72 of the radius; turning the wheel 90 degrees counter-clockwise then lifts it
            // to the top.
            const glm::vec2 pos{-std::sin(rad) * kWheelRadius * 0.72f, std::cos(rad) * kWheelRadius * 0.72f};
            ui::Image* plate = MenuWidgets::Picture(e, "Sector" + std::to_string(i), &circle->transform(), kSectorPlates[i % 4],
                                                    At({0.5f, 0.5f}, {140.f, 170.f}, pos), true, MenuWidgets::Hit::Passes);
            const std::string icon = GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(sector.mRewardItem));
            // Kept for ShowReward, which puts the same icon on the reward tile.
            menu->mSectorIcons[s] = icon;
            MenuWidgets::Picture(e, "Icon", &plate->transform(), icon, At({0.5f, 0.5f}, {90.f, 90.f}, {0.f, 30.f}), false,
                                 MenuWidgets::Hit::Passes)
                ->preserve_aspect = true;
            // Shows the base amount until SetUpAmounts writes the grown one.
            ui::Text* amount = MenuWidgets::Label(e, "Amount", &plate->transform(), std::to_string(BASE_AMOUNTS[s]),
                                                  At({0.5f, 0.5f}, {126.f, 60.f}, {0.f, -45.f}), 44.f, ui::TextAnchor::MiddleCenter,
                                                  MenuWidgets::Hit::Passes);
            amount->best_fit = true;
            amount->best_fit_min = 28.f;
            amount->best_fit_max = 44.f;
            menu->mSectorTexts[s] = amount;
        }
        MenuWidgets::Picture(e, "Hub", &rim->transform(), "Sprites/UI/chest_rare", At({0.5f, 0.5f}, {170.f, 170.f}, {0.f, 0.f}), false,
                             MenuWidgets::Hit::Passes)
            ->preserve_aspect = true;
        // The pointer over the top sector.
        MenuWidgets::Picture(e, "Pointer", &rim->transform(), "Sprites/UI/star_on", At({0.5f, 1.f}, {110.f, 110.f}, {0.f, 0.f}), false,
                             MenuWidgets::Hit::Passes);

        ui::Text* spinText = nullptr;
        ui::Button* spin = PlateButton(e, "SpinButton", p, "Sprites/UI/button_green", At({0.5f, 0.f}, {420.f, 150.f}, {-220.f, 150.f}),
                                       "SPIN!", 60.f, &spinText);
        spin->on_click.add([menu] { menu->Spin(); });
        menu->mSpinButton = spin;
        menu->mSpinText = spinText;
        engine::Entity* badge = ui::make_node(e, "AlarmIcon", &spin->transform(), At({1.f, 1.f}, {70.f, 70.f}, {-10.f, -10.f}));
        auto* dot = badge->add_component<ui::Image>("Sprites/UI/button_red");
        dot->type = ui::ImageType::Sliced;
        dot->slice_border = {20.f, 20.f, 20.f, 20.f};
        dot->raycast_target = false;
        menu->mAlarmText = MenuWidgets::Label(e, "Count", &badge->transform(), "0", ui::NodeSpec::stretch(4.f), 38.f,
                                              ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        menu->mAlarmIcon = badge;
        badge->set_active(false);

        ui::Button* ads =
            PlateButton(e, "AdsButton", p, "Sprites/UI/button_blue", At({0.5f, 0.f}, {420.f, 150.f}, {220.f, 150.f}), "", 40.f);
        // The caption over the day's video count.
        MenuWidgets::Label(e, "Caption", &ads->transform(), "WATCH AD", At({0.5f, 0.5f}, {380.f, 60.f}, {0.f, 28.f}), 42.f,
                           ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        // A first text; RefreshButtons writes the real remaining and maximum counts.
        menu->mAdsCountText = MenuWidgets::Label(e, "Count", &ads->transform(), "8/8", At({0.5f, 0.5f}, {380.f, 50.f}, {0.f, -32.f}), 38.f,
                                                 ui::TextAnchor::MiddleCenter, MenuWidgets::Hit::Passes);
        ads->on_click.add([menu] { menu->WatchAds(); });
        menu->mAdsButton = ads;

        // The reward popup over the wheel.
        engine::Entity* popup = ui::make_node(e, "RewardPopup", p, ui::NodeSpec::stretch());
        // Covers the panel, so while the popup is up its picture takes the touches meant for the
        // buttons below.
        popup->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.7f};
        ui::Image* card = MenuWidgets::Picture(e, "Card", &popup->transform(), "Sprites/UI/panel_cream",
                                               At({0.5f, 0.5f}, {700.f, 760.f}, {0.f, 40.f}), true);
        MenuWidgets::Label(e, "Title", &card->transform(), "YOU WON!", At({0.5f, 1.f}, {600.f, 100.f}, {0.f, -80.f}), 70.f)->color = kGold;
        menu->mRewardTile = Popup_Reward::Create(e, &card->transform(), {0.f, 20.f});
        menu->Fx_Gold_collect = Fx_Collect::Create(e, &card->transform(), "Fx_Gold_collect", 0);
        menu->Fx_Gem_collect = Fx_Collect::Create(e, &card->transform(), "Fx_Gem_collect", 1);
        ui::Button* collect = PlateButton(e, "Collect", &card->transform(), "Sprites/UI/button_green",
                                          At({0.5f, 0.f}, {380.f, 130.f}, {0.f, 100.f}), "COLLECT", 54.f);
        collect->on_click.add([menu] { menu->ExitPopupRW(); });
        menu->mCollectButton = collect;
        menu->mRewardPopup = popup;
        // IsRewardShown reads this state, so a popup left active here would keep the menu from
        // closing.
        popup->set_active(false);
        (void)kSlice;
    });
    return menu;
}
