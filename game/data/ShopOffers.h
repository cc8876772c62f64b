#pragma once
// The offers of the shop page, in page order, with their coin prices: the page and the campaign's
// spending policy both read this one table, so a price is tuned in one place.
#include <optional>
#include <span>
#include <string_view>

struct ShopOfferDef {
    const char* storePackId;
    int offlinePrice;  // coins
    const char* title;
    const char* grants;  // what the player gets, as the page words it
    const char* icon;    // picture path
};

std::span<const ShopOfferDef> ShopPageOffers();
// The coin price of an offer on the page; nullopt for a pack the page does not offer.
std::optional<int> ShopOfferPrice(std::string_view packId);
