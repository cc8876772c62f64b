#include "game/menus/IapItemCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"
#include "game/menus/PopupMng.h"
#include "game/menus/UpdateInventory.h"

namespace {
int Quantity(eITEM_ID id) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(id); }
}  // namespace

void IapItemCtrl::OnBuy() {
    PopupMng* popups = nullptr;
    if (engine::Entity* obj = engine().find_any(PopupMng::OBJECT_NAME)) popups = obj->get_component<PopupMng>();
    if (!popups) {
        // No way to ask: a purchase is never made unconfirmed.
        engine::log::warn("shop: no \"", PopupMng::OBJECT_NAME, "\" to confirm \"", StorePackId, "\"");
        return;
    }
    if (Quantity(ITEM_COIND) < OfflinePrice) {
        popups->ShowPopup(MSG_NOT_ENOUGH, POPUP_CONFIRM, {}, {});
        return;
    }
    engine::Ref<IapItemCtrl> self(this);
    popups->ShowPopup(MSG_CONFIRM, POPUP_OPTION,
                      [self] {
                          if (IapItemCtrl* offer = self.get()) offer->OnBuyOffline();
                      },
                      {});
}

bool IapItemCtrl::OnBuyOffline() {
    // The balance may have changed while the confirmation was up.
    if (Quantity(ITEM_COIND) < OfflinePrice) return false;
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, -OfflinePrice);
    if (!PlayerProfile::Instance().SaveProfile())
        engine::log::error("shop: the profile could not be saved after paying for \"", StorePackId, "\"");
    const int coins = Quantity(ITEM_COIND), cash = Quantity(ITEM_CASH), gems = Quantity(ITEM_INFINITY_GEM);
    ShopMng::Instance().OnPackPurchased(StorePackId);
    RefreshCounters(Quantity(ITEM_COIND) - coins, Quantity(ITEM_CASH) - cash, Quantity(ITEM_INFINITY_GEM) - gems);
    return true;
}

void IapItemCtrl::RefreshCounters(int coinsGained, int cashGained, int gemsGained) {
    engine::Engine* eng = engine::Engine::current();
    if (!eng) return;
    for (UpdateInventory* counters : eng->find_objects_of_type<UpdateInventory>(true)) {
        if (counters->entity().active_in_hierarchy()) {
            // The spend is already counting down on it; the gains count from where it is.
            if (coinsGained != 0) counters->UpdateResource(ITEM_COIND, coinsGained);
            if (cashGained != 0) counters->UpdateResource(ITEM_CASH, cashGained);
            if (gemsGained != 0) counters->UpdateResource(ITEM_INFINITY_GEM, gemsGained);
            continue;
        }
        if (counters->TxGold) counters->TxGold->set_text(std::to_string(Quantity(ITEM_COIND)));
        if (counters->TxGem) counters->TxGem->set_text(std::to_string(Quantity(ITEM_CASH)));
        if (counters->TxInifinityGem) counters->TxInifinityGem->set_text(std::to_string(Quantity(ITEM_INFINITY_GEM)));
    }
}
