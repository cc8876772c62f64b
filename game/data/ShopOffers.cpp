#include "game/data/ShopOffers.h"

#include <array>

namespace {
// What the item packs grant is in "GameData/ShopConfig"; the wording here must say the same.
constexpr std::array<ShopOfferDef, 7> kOffers{{
    {"chest_pack_1", 400, "Troop Chest", "4 troop cards", "Sprites/UI/chest_normal"},
    {"cash_pack_1", 2500, "Gem Pouch", "25 gems", "UI/ItemsIcon/icon_gem"},
    {"book_pack_1", 1800, "Book Bundle", "3 books", "UI/ItemsIcon/icon_book"},
    // Once per player: about 2,700 coins' worth at the page's other prices, half of it back in coins.
    {"beginer_pack_1", 1000, "Beginner Pack", "10 gems, 2 books, 500 gold", "Sprites/UI/chest_rare"},
    {"golum_pack", 30000, "Golem", "Unlocks the Golem", "Sprites/Troops/7"},
    {"war_machine_package", 45000, "War Machine", "Unlocks the War Machine", "Sprites/Troops/50"},
    {"human_dragon", 60000, "Dragon", "Unlocks the Dragon", "Sprites/Troops/51"},
}};
}  // namespace

std::span<const ShopOfferDef> ShopPageOffers() { return kOffers; }

std::optional<int> ShopOfferPrice(std::string_view packId) {
    for (const ShopOfferDef& o : kOffers)
        if (packId == o.storePackId) return o.offlinePrice;
    return std::nullopt;
}
