#pragma once
// One offer of the shop page: a pack id and its price in coins. Its buy button asks for
// confirmation, and the confirmed purchase takes the coins, saves and has the shop grant the pack.
// The counters follow the inventory by themselves.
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
};
