/*
 * Builds a daily mission row, fills it from a mission and handles its claim. Create lays out two
 * overlapping halves, one for progress and one for the finished state, and InnitMission fills the
 * matching half and shows only that one. A press on the claim button goes to ClaimItem, which
 * checks the mission system's current data, reports the claim, plays the effect and schedules the
 * list rebuild. InnitMission has to come before a claim, because it supplies the mission id and
 * both callbacks.
 */
#include "game/menus/MissionItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/MenuWidgets.h"

namespace ui = engine::ui;
using GameFeatures::DailyMission;

// Each widget is tested before use, so a row that lacks some of them still fills the rest. Nothing
// here enables the claim button again or restores its text, so a row showing a claimed mission is
// replaced by a rebuild, not refilled.
void MissionItem::InnitMission(const DailyMission& mission, std::function<void()> refreshMenu, std::function<void(int)> playCollect) {
    mRefreshMenu = std::move(refreshMenu);
    mPlayCollect = std::move(playCollect);
    mMissionID = mission.mId;
    if (textTitle) textTitle->set_text(mission.mTitle);
    if (textDetail) textDetail->set_text(mission.mDes);
    // The shared item pictures know coins, cash and books; the Infinity mission pays gems.
    const std::string icon = mission.mInvenItemID == ITEM_INFINITY_GEM
                                 ? std::string(INFINITY_GEM_ICON)
                                 : GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(mission.mInvenItemID));
    // Both halves get the picture, since the choice between them comes only at the end.
    if (iconDoneRW) iconDoneRW->sprite = icon;
    if (iconProgressRW) iconProgressRW->sprite = icon;
    const std::string amount = std::to_string(mission.mNumber);
    const bool complete = mission.IsComplete();
    if (!complete) {
        if (alarmIcon) alarmIcon->sprite = ICON_IN_PROGRESS;
        if (numberProgressRW) numberProgressRW->set_text(amount);
        if (sliderProgress) {
            sliderProgress->set_max_value(static_cast<float>(mission.mRequirement));
            sliderProgress->set_value(static_cast<float>(mission.mCurrentProcess));
        }
        // Shown as current over required: 3 of 10 reads "3/10".
        if (sliderText) sliderText->set_text(std::to_string(mission.mCurrentProcess) + "/" + std::to_string(mission.mRequirement));
    } else {
        if (numberItemsRW) numberItemsRW->set_text(amount);
        if (mission.mClaimed) {
            if (alarmIcon) alarmIcon->sprite = ICON_CLAIMED;
            if (buttonClaim) buttonClaim->set_interactable(false);
            if (buttonClaimText) buttonClaimText->set_text("Claimed");
        } else {
            if (alarmIcon) alarmIcon->sprite = ICON_COMPLETE;
            // Kept for ClaimItem, which passes the id to the collect effect. A claimed or
            // unfinished mission leaves it at 0.
            mRewardId = mission.mInvenItemID;
            mNumberRW = mission.mNumber;
        }
    }
    // The two halves share the row's area, so exactly one of them may be active.
    if (doneObj) doneObj->set_active(complete);
    if (progressObj) progressObj->set_active(!complete);
}

void MissionItem::ClaimItem() {
    // Disabled before anything else, so a second press cannot start another claim during the delay
    // before the rebuild. It stays disabled even when the check below refuses to pay.
    if (buttonClaim) buttonClaim->set_interactable(false);
    auto& system = GameFeatures::DailyMissionSystem::Instance();
    // Only a finished mission not claimed before pays; the button may be pressed by anything.
    bool payable = false;
    // Reads the system's list instead of what the row was filled with, which may be out of date by
    // now. An id not in the list, such as the initial -1, leaves payable false.
    for (const DailyMission& m : system.GetConfig().mListMission)
        if (m.mId == mMissionID) payable = m.IsComplete() && !m.mClaimed;
    if (!payable) return;
    // Reported before the effect and the new texts, so the claim is already registered by the time
    // the row shows it.
    system.OnMissionRewardClaimed(mMissionID);
    if (mPlayCollect) mPlayCollect(mRewardId);
    if (buttonClaimText) buttonClaimText->set_text("Claimed");
    if (alarmIcon) alarmIcon->sprite = ICON_CLAIMED;
    // The counters follow the inventory by themselves; the row moves to the end a moment later.
    call_after(&MissionItem::InvokeRefreshMenu, REFRESH_DELAY);
}

void MissionItem::InvokeRefreshMenu() {
    // Taken out first: the call destroys this row with the old list.
    if (std::function<void()> refresh = std::move(mRefreshMenu)) refresh();
}

// The row starts with placeholder texts and its progress half showing. The builder lambda captures
// by reference and sets item, which is then returned to the caller.
MissionItem* MissionItem::Create(engine::Engine& e, engine::Transform* parent) {
    using MenuWidgets::At;
    using MenuWidgets::Hit;
    MissionItem* item = nullptr;
    e.build([&] {
        ui::Image* plate = MenuWidgets::Picture(e, "Mission", parent, "Sprites/UI/panel_dark", At({0.5f, 1.f}, {900.f, 230.f}, {0.f, 0.f}),
                                                true, Hit::Passes);
        item = plate->entity().add_component<MissionItem>();
        engine::Transform* r = &plate->transform();
        item->alarmIcon =
            MenuWidgets::Picture(e, "Status", r, ICON_IN_PROGRESS, At({0.f, 1.f}, {56.f, 56.f}, {40.f, -40.f}), false, Hit::Passes);
        item->alarmIcon->preserve_aspect = true;
        // Positions refer to node centres, so 340 - 520 / 2 here and 360 - 560 / 2 for the detail
        // both put the left edge at 80, clear of the status picture, which ends at 40 + 28 = 68.
        item->textTitle = MenuWidgets::Label(e, "Title", r, "", At({0.f, 1.f}, {520.f, 70.f}, {340.f, -50.f}), 48.f,
                                             ui::TextAnchor::MiddleLeft, Hit::Passes);
        item->textTitle->color = MenuWidgets::kGold;
        item->textDetail = MenuWidgets::Label(e, "Detail", r, "", At({0.f, 1.f}, {560.f, 60.f}, {360.f, -115.f}), 36.f,
                                              ui::TextAnchor::MiddleLeft, Hit::Passes);
        // A long description shrinks from 36 down to 24 to fit its box.
        item->textDetail->best_fit = true;
        item->textDetail->best_fit_min = 24.f;
        item->textDetail->best_fit_max = 36.f;

        // In progress: the bar along the bottom, the reward at the right.
        engine::Entity* progress = ui::make_node(e, "Progress", r, ui::NodeSpec::stretch());
        engine::Entity* barNode = ui::make_node(e, "Slider", &progress->transform(), At({0.f, 0.f}, {560.f, 46.f}, {360.f, 50.f}));
        auto* barBg = barNode->add_component<ui::Image>("Sprites/UI/healthbar_bg");
        barBg->type = ui::ImageType::Sliced;
        // The bar is 46 high, so the usual borders of 24 would need 48 and not fit; 7 on each side
        // leaves 32 for the middle.
        barBg->slice_border = {7.f, 7.f, 7.f, 7.f};
        barBg->raycast_target = false;
        engine::Entity* barFill = ui::make_node(e, "Fill", &barNode->transform(), ui::NodeSpec::stretch(4.f));
        auto* barFillImg = barFill->add_component<ui::Image>();
        barFillImg->color = {0.35f, 0.8f, 0.3f, 1.f};
        barFillImg->raycast_target = false;
        auto* slider = barNode->add_component<ui::Slider>();
        // The slider drives this inner node, which is inset by 4 so the background stays visible
        // as a frame.
        slider->fill_rect = ui::RectTransform::of(*barFill);
        // The slider only displays progress; the player must not be able to drag it.
        slider->set_interactable(false);
        item->sliderProgress = slider;
        item->sliderText = MenuWidgets::Label(e, "Text", &barNode->transform(), "0/0", ui::NodeSpec::stretch(), 34.f,
                                              ui::TextAnchor::MiddleCenter, Hit::Passes);
        item->iconProgressRW =
            MenuWidgets::Picture(e, "Reward", &progress->transform(), "", At({1.f, 0.5f}, {90.f, 90.f}, {-150.f, 0.f}), false, Hit::Passes);
        item->iconProgressRW->preserve_aspect = true;
        item->numberProgressRW = MenuWidgets::Label(e, "Amount", &progress->transform(), "", At({1.f, 0.5f}, {120.f, 60.f}, {-60.f, 0.f}),
                                                    42.f, ui::TextAnchor::MiddleLeft, Hit::Passes);
        item->progressObj = progress;

        // Done: the reward and its claim button.
        engine::Entity* done = ui::make_node(e, "Done", r, ui::NodeSpec::stretch());
        item->iconDoneRW =
            MenuWidgets::Picture(e, "Reward", &done->transform(), "", At({0.f, 0.f}, {90.f, 90.f}, {400.f, 60.f}), false, Hit::Passes);
        item->iconDoneRW->preserve_aspect = true;
        item->numberItemsRW = MenuWidgets::Label(e, "Amount", &done->transform(), "", At({0.f, 0.f}, {150.f, 60.f}, {530.f, 60.f}), 44.f,
                                                 ui::TextAnchor::MiddleLeft, Hit::Passes);
        // Left at the default Hit::Takes, unlike the row's other pictures, because this plate has
        // to receive the press. Its label passes the pointer through to it.
        ui::Image* claimPlate = MenuWidgets::Picture(e, "Claim", &done->transform(), "Sprites/UI/button_green",
                                                     At({1.f, 0.f}, {230.f, 100.f}, {-140.f, 65.f}), true);
        auto* claim = claimPlate->entity().add_component<ui::Button>();
        // The bare pointer is enough because the button sits inside the row's own object tree and
        // goes away with it.
        claim->on_click.add([item] { item->ClaimItem(); });
        item->buttonClaim = claim;
        item->buttonClaimText = MenuWidgets::Label(e, "Text", &claimPlate->transform(), "Claim", ui::NodeSpec::stretch(10.f), 44.f,
                                                   ui::TextAnchor::MiddleCenter, Hit::Passes);
        item->doneObj = done;
        // Hidden until InnitMission finds the mission complete, so an unfilled row offers no claim
        // button.
        done->set_active(false);
    });
    return item;
}
