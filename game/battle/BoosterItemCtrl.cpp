/*
 * Turns a tap on a booster button into a chosen booster. A low booster goes straight to
 * ApplyBoost, while a high one passes through the rewarded video, its callback and a short delay.
 * Both paths end in mOnChosen.
 */
#include "game/battle/BoosterItemCtrl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/BgMusicMng.h"

std::string BoosterItemCtrl::TemplatePath(eBoosterType type, eBoosterLevel level) {
    return "Boosters/" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(static_cast<int>(level));
}

void BoosterItemCtrl::on_start() {
    mAds = GameFeatures::AdsMng::Instance();
    auto* btn = entity().get_component<engine::ui::Button>();
    if (btn) btn->on_click.add([this] { OnBoostSlected(); });
    // Without a ready advertisement only the high booster is blocked; the low one needs none.
    const bool ready = mAds && mAds->IsRewardAdsReady();
    if (ready) {
        if (btn) btn->set_interactable(true);
        if (mDisablePanel) mDisablePanel->set_active(false);
    } else if (mBoostLevel == BOOST_LEVEL_HIGH) {
        if (btn) btn->set_interactable(false);
        if (mDisablePanel) mDisablePanel->set_active(true);
    }
}

void BoosterItemCtrl::OnBoostSlected() {
    if (mBoostLevel == BOOST_LEVEL_LOW) {
        ApplyBoost();
        return;
    }
    if (!mAds) return;
    // The video may outlast this button, so the callback holds a Ref and tests it.
    mAds->ShowRewardVideo([self = engine::Ref<BoosterItemCtrl>(this)](bool status, int reward) {
        if (self) self->ShowAdsCallback(status, reward);
    });
}

void BoosterItemCtrl::ShowAdsCallback(bool res, int /*value*/) {
    if (res) mIsAdsReward = true;
    // Scheduled for a failed video too, because the delayed step also resumes the music.
    call_after(&BoosterItemCtrl::DoApplyBoostOnMainThread, ADS_APPLY_DELAY);
}

void BoosterItemCtrl::DoApplyBoostOnMainThread() {
    if (mIsAdsReward) {
        ApplyBoost();
        AnalyticsMng::Instance().LogEvent("SelectHighBoost", "BoostType", static_cast<int>(mBoostType));
    }
    if (BgMusicMng* music = BgMusicMng::Instance()) music->ResumseSound();
}

void BoosterItemCtrl::ApplyBoost() { mOnChosen.invoke(*this); }
