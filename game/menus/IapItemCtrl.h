#pragma once
// One offer of the shop page: a pack id, its name and its price in coins. Its buy button asks for
// confirmation, naming the pack and the price, and the confirmed purchase takes the coins, saves and
// has the shop grant the pack. The counters follow the inventory by themselves.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

class IapItemCtrl : public engine::Behaviour {
public:
    static constexpr const char* MSG_NOT_ENOUGH = "You don't have enough Coins.";
    static constexpr const char* MSG_OWNED = "You own this troop already.";

    std::string StorePackId;
    int OfflinePrice = 0;
    // The name the player knows the pack by (the card's title); empty: the page's name for the id.
    std::string mTitle;

    // Bound to the buy button: the not-enough-coins message, or the confirmation whose OK buys.
    void OnBuy();
    // Completes the purchase; false (nothing changed) when the coins no longer cover the price or
    // the pack is one the player owns already (a troop pack whose troop is unlocked). An offer
    // owned by the purchase leaves the page.
    bool OnBuyOffline();

    // "Buy Troop Chest for 400 coins?": what the player is about to pay, and for what.
    std::string ConfirmText() const;
    static std::string ConfirmText(std::string_view name, int price);
};
