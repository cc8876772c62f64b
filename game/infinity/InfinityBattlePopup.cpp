/*
 * Shows and hides the Infinity entry page, refreshes its two counters on entry, and reports the
 * leave once the slide out is over.
 */
#include "game/infinity/InfinityBattlePopup.h"

#include "engine/ui/Graphic.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"

#include <string>

void InfinityBattlePopup::OnEnter() {
    mOpen = true;
    if (mHighestTxt) mHighestTxt->set_text("Highest Battle Level: " + std::to_string(PlayerProfile::Instance().GetHighestInfinity()));
    if (mOnShown) mOnShown();
    if (mPopupNode) {
        mPopupNode->set_active(true);
        if (mSlide) mSlide(*mPopupNode, true, {});
    }
    OnUpdateInfo();
}

void InfinityBattlePopup::OnUpdateInfo() {
    if (mGemTxt) mGemTxt->set_text(std::to_string(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_INFINITY_GEM)));
}

void InfinityBattlePopup::OnExit() {
    // mOpen drops before the slide starts, so a second exit while it runs is ignored.
    if (!mOpen) return;
    mOpen = false;
    // The slide may call back late, so the callback holds a Ref and tests it.
    engine::Ref<InfinityBattlePopup> self(this);
    auto left = [self] {
        if (self && self->mOnLeft) self->mOnLeft();
    };
    if (mPopupNode && mSlide) {
        mSlide(*mPopupNode, false, left);
        return;
    }
    left();
}

void InfinityBattlePopup::Play() {
    if (mOnPlay) mOnPlay();
}
