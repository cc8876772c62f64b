/*
 * Runs one tile of the star reward path, from locked through open to claimed. Init fills the tile
 * and lets the profile's claim record override the status passed in, OnUpdateStatus reopens or
 * locks it as the star total changes, and OnClaimed pays the item and records the claim. Gold
 * tiles are recorded apart from the others under the same id, so mType has to be set before Init.
 */
#include "game/menus/RewardPathItem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Selectable.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/LockedSlot.h"

using namespace GameFeatures;

// Looks the button up by name on each call and gives null when the child or its Button is absent,
// so callers test the result.
engine::ui::Button* RewardPathItem::ClaimButton() const {
    engine::Transform* t = entity().transform().find(CLAIM_BUTTON);
    return t ? t->entity().get_component<engine::ui::Button>() : nullptr;
}

void RewardPathItem::Init(int id, eRewardPathItemStatus status, int itemId, int value, int require) {
    mID = id;
    mInvenItemId = itemId;
    mNumberOfItem = value;
    mStarRequire = require;
    mStatus = PlayerProfile::Instance().IsRewardPathItemClaimed(id, mType == TYPE_GOLD) ? STATUS_CLAIMED : status;
    if (mValueTxt) mValueTxt->set_text(std::to_string(value));
    if (engine::Entity* lock = mLockObj.get())
        if (auto* refusal = lock->get_component<LockedSlot>())
            refusal->mCondition = [require] {
                return "Needs " + std::to_string(require) + " stars: you have " +
                       std::to_string(PlayerProfile::Instance().GetTotalBattleSaveStar());
            };
    switch (mStatus) {
        case STATUS_CLOCK:
            if (mLockObj) mLockObj->set_active(true);
            if (mCheckedObj) mCheckedObj->set_active(false);
            break;
        case STATUS_OPEN:
            if (mLockObj) mLockObj->set_active(false);
            if (mCheckedObj) mCheckedObj->set_active(false);
            break;
        case STATUS_CLAIMED:
            if (mLockObj) mLockObj->set_active(false);
            if (mCheckedObj) mCheckedObj->set_active(true);
            // Only the claimed case touches the button here; for locked and open tiles
            // OnUpdateStatus sets it from the star total.
            if (auto* b = ClaimButton()) b->set_interactable(false);
            break;
    }
    if (auto* icon = mItemIcon.get()) {
        // Other items, or an empty sprite setting, leave the icon as it was.
        if (itemId == ITEM_CASH && !CashSprite.empty()) icon->sprite = CashSprite;
        if (itemId == ITEM_COIND && !CoinSprite.empty()) icon->sprite = CoinSprite;
    }
}

void RewardPathItem::OnUpdateStatus(int totalPlayerStar) {
    // A claimed tile keeps its check mark and disabled button whatever the total. Otherwise
    // reaching the requirement exactly is enough: 10 stars open a tile that needs 10.
    if (mStatus != STATUS_CLAIMED) {
        if (mLockObj) mLockObj->set_active(totalPlayerStar < mStarRequire);
        if (mCheckedObj) mCheckedObj->set_active(false);
        if (auto* b = ClaimButton()) b->set_interactable(totalPlayerStar >= mStarRequire);
    }
    if (mType == TYPE_GOLD && mForgroundObj) mForgroundObj->set_active(false);
}

void RewardPathItem::OnClaimed() {
    if (mStatus == STATUS_CLAIMED) return;
    // The button only opens with enough stars; a call from elsewhere must not pay early either.
    if (PlayerProfile::Instance().GetTotalBattleSaveStar() < mStarRequire) return;
    // Marked before the payment, so a second call returns at the first check and can't pay again.
    mStatus = STATUS_CLAIMED;
    if (mLockObj) mLockObj->set_active(false);
    if (mCheckedObj) mCheckedObj->set_active(true);
    if (auto* b = ClaimButton()) b->set_interactable(false);
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(mInvenItemId, mNumberOfItem);
    // The item and the claim record are both in the profile before the single save, so they are
    // written together.
    profile.ClaimRewardPathItem(mID, mType == TYPE_GOLD);
    // The counters follow the inventory by themselves, on the hidden map too.
    profile.SaveProfile();
}
