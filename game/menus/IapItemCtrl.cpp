/*
 * Sells one shop offer for coins in two steps. OnBuy turns down a pack already owned or too dear,
 * and otherwise opens a confirmation whose OK calls OnBuyOffline, which checks both again, takes
 * the coins, saves and grants the pack.
 */
#include "game/menus/IapItemCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PopupMng.h"

namespace {
int Quantity(eITEM_ID id) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(id); }
}  // namespace

// An empty name reads "this pack", and only a price of exactly 1 takes the singular "coin?".
std::string IapItemCtrl::ConfirmText(std::string_view name, int price) {
    const std::string what = name.empty() ? std::string("this pack") : std::string(name);
    return "Buy " + what + " for " + MenuWidgets::Grouped(price) + (price == 1 ? " coin?" : " coins?");
}

std::string IapItemCtrl::ConfirmText() const {
    // The offer's own title wins over the page's name for the id; the price is OfflinePrice in all
    // three cases.
    if (!mTitle.empty()) return ConfirmText(mTitle, OfflinePrice);
    for (const ShopOfferDef& o : ShopPageOffers())
        if (StorePackId == o.storePackId) return ConfirmText(o.title, OfflinePrice);
    return ConfirmText({}, OfflinePrice);
}

void IapItemCtrl::OnBuy() {
    PopupMng* popups = nullptr;
    if (engine::Entity* obj = engine().find_any(PopupMng::OBJECT_NAME)) popups = obj->get_component<PopupMng>();
    if (!popups) {
        // No way to ask: a purchase is never made unconfirmed.
        engine::log::warn("shop: no \"", PopupMng::OBJECT_NAME, "\" to confirm \"", StorePackId, "\"");
        return;
    }
    // Checked before the balance, so an owner who is short of coins is told about the ownership.
    if (ShopMng::IsPackOwned(StorePackId)) {
        popups->ShowPopup(MSG_OWNED, POPUP_CONFIRM, {}, {});
        return;
    }
    // A balance equal to the price is enough.
    if (Quantity(ITEM_COIND) < OfflinePrice) {
        popups->ShowPopup(MSG_NOT_ENOUGH, POPUP_CONFIRM, {}, {});
        return;
    }
    // The offer may be gone before the player answers, hence the Ref.
    engine::Ref<IapItemCtrl> self(this);
    popups->ShowPopup(ConfirmText(), POPUP_OPTION,
                      [self] {
                          if (IapItemCtrl* offer = self.get()) offer->OnBuyOffline();
                      },
                      {});
}

bool IapItemCtrl::OnBuyOffline() {
    // The balance, or what is owned, may have changed while the confirmation was up.
    if (Quantity(ITEM_COIND) < OfflinePrice || ShopMng::IsPackOwned(StorePackId)) return false;
    // With 500 coins and a price of 400, 100 remain.
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, -OfflinePrice);
    if (!PlayerProfile::Instance().SaveProfile())
        engine::log::error("shop: the profile could not be saved after paying for \"", StorePackId, "\"");
    ShopMng::Instance().OnPackPurchased(StorePackId);
    // A pack that does not count as owned after the purchase stays on the page and can be bought
    // again.
    if (ShopMng::IsPackOwned(StorePackId)) entity().set_active(false);
    return true;
}
