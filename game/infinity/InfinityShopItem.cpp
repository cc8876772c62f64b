/*
 * Sells one item for Infinity gems: the balance is checked first, then both inventory changes are
 * made and saved together, and the gain is displayed after a short delay.
 */
#include "game/infinity/InfinityShopItem.h"

#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/infinity/InfinityBattlePopup.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

bool InfinityShopItem::OnBuy() {
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    // A balance equal to the price is enough: 5 gems against a cost of 5 buys the item and leaves
    // 0.
    if (inv.GetQuantityById(ITEM_INFINITY_GEM) < mCost) {
        Popups::Show(NOT_ENOUGH_TEXT, POPUP_CONFIRM);
        return false;
    }
    inv.AddItem(mItemType, mValue);
    // The spend shows on the counters at once, through the inventory's own report.
    inv.AddItem(ITEM_INFINITY_GEM, -mCost);
    profile.SaveProfile();
    AnalyticsMng::Instance().LogInfinityPurchase(static_cast<eITEM_ID>(mItemType), mValue);
    if (mPopup) mPopup->OnUpdateInfo();
    mDisplay.PlayCollect(mItemType, &entity());
    call_after(&InfinityShopItem::ShowGain, GAIN_DELAY);
    return true;
}

void InfinityShopItem::ShowGain() { mDisplay.ShowGain(mItemType, mValue); }
