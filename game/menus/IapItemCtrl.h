#pragma once
// One offer of the shop page: a pack id and its price in coins. Its buy button asks for
// confirmation, and the confirmed purchase takes the coins, saves and has the shop grant the pack.
#include <string>

#include "engine/core/Behaviour.h"

class IapItemCtrl : public engine::Behaviour {
public:
    static constexpr const char* MSG_NOT_ENOUGH = "You don't have enough Coins.";
    static constexpr const char* MSG_CONFIRM = "Do you confirm purchasing?";

    std::string StorePackId;
    int OfflinePrice = 0;

    // Bound to the buy button: the not-enough-coins message, or the confirmation whose OK buys.
    void OnBuy();
    // Completes the purchase; false (nothing changed) when the coins no longer cover the price.
    bool OnBuyOffline();

    // The counters of the screen after a purchase: the one on screen counts up what the pack
    // gave, the hidden ones (the main map's) are set to the new quantities.
    static void RefreshCounters(int coinsGained, int cashGained, int gemsGained);
};
