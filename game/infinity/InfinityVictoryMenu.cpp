/*
 * Runs the reward menu of a won level. OnEnter resets the buttons and SetReward supplies the
 * amounts; a watched video may multiply them until the claim, and PayReward moves them into the
 * profile a short delay after OnClaim. mClaimed is shared by the claim and video paths and fixes
 * the amounts once the claim is made.
 */
#include "game/infinity/InfinityVictoryMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/battle/units/BattleTrace.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/infinity/InfinityRules.h"
#include "game/services/AdsMng.h"
#include "game/services/Popups.h"

#include <string>

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}
}  // namespace

void InfinityVictoryMenu::OnEnter() {
    entity().set_active(true);
    SetActive(mClaimBtn, true);
    SetActive(mClaimx3Btn, true);
    SetActive(mRewardMenu, true);
    SetActive(mOptionMenu, false);
    // The amounts are not reset here: they stay as they were until SetReward replaces them.
    mClaimed = false;
}

void InfinityVictoryMenu::SetReward(int numOfCoin, int infinityGem) {
    mNumOfCoin = numOfCoin;
    mNumOfInfinityGem = infinityGem;
    ShowAmounts();
}

void InfinityVictoryMenu::ShowAmounts() {
    if (mRewardText) mRewardText->set_text(InfinityRules::CountText(mNumOfCoin));
    if (mInfinityGemRewardTxt) mInfinityGemRewardTxt->set_text(InfinityRules::CountText(mNumOfInfinityGem));
}

void InfinityVictoryMenu::PlayX3Ads() {
    GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    if (!ads || !ads->IsRewardAdsReady()) {
        Popups::Show("No Ads available.", POPUP_CONFIRM);
        return;
    }
    // The video's end comes back later, so the callback holds a Ref and tests it before touching
    // the menu.
    engine::Ref<InfinityVictoryMenu> self(this);
    ads->ShowRewardVideo([self](bool watched, int) {
        // Claimed while the video played: the reward is already paid as it was.
        if (!self || !watched || self->mClaimed) return;
        // A reward of 20 coins and 2 gems becomes 60 and 6; hiding the button afterwards keeps it
        // from being multiplied again through it.
        self->mNumOfCoin *= ADS_MULTIPLIER;
        self->mNumOfInfinityGem *= ADS_MULTIPLIER;
        self->ShowAmounts();
        SetActive(self->mClaimx3Btn, false);
        BattleTrace::Emit("reward_tripled", {{"coins", self->mNumOfCoin}, {"gems", self->mNumOfInfinityGem}});
    });
}

void InfinityVictoryMenu::OnClaim() {
    if (mClaimed) return;
    // Set before the delayed payment is scheduled, so a second tap within the delay cannot pay
    // twice.
    mClaimed = true;
    SetActive(mClaimBtn, false);
    SetActive(mClaimx3Btn, false);
    // Without an icon the collect effect starts from the amount's text, and with neither it is
    // given a null source.
    mDisplay.PlayCollect(ITEM_COIND, mCoinIcon ? mCoinIcon.get() : (mRewardText ? &mRewardText->entity() : nullptr));
    mDisplay.PlayCollect(ITEM_INFINITY_GEM,
                         mGemIcon ? mGemIcon.get() : (mInfinityGemRewardTxt ? &mInfinityGemRewardTxt->entity() : nullptr));
    call_after(&InfinityVictoryMenu::PayReward, CLAIM_DELAY);
}

void InfinityVictoryMenu::PayReward() {
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    inv.AddItem(ITEM_COIND, mNumOfCoin);
    inv.AddItem(ITEM_INFINITY_GEM, mNumOfInfinityGem);
    profile.SaveProfile();
    mDisplay.ShowGain(ITEM_COIND, mNumOfCoin);
    mDisplay.ShowGain(ITEM_INFINITY_GEM, mNumOfInfinityGem);
    BattleTrace::Emit("reward_claimed", {{"coins", mNumOfCoin}, {"gems", mNumOfInfinityGem}});
    SetActive(mRewardMenu, false);
    SetActive(mOptionMenu, true);
}
