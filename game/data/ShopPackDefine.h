#pragma once
// One pack of the shop configuration: its id, its description and what it grants, in order.
#include <string>
#include <vector>

#include "game/data/eITEM_ID.h"

class ShopPackDefine {
public:
    class ShopItem {
    public:
        ShopItem() = default;
        ShopItem(eITEM_ID itemId, int value) : mItemId(itemId), mValue(value) {}
        bool operator==(const ShopItem&) const = default;

        eITEM_ID mItemId = ITEM_COIND;
        int mValue = 1;
    };

    std::string mStoreProductId;
    std::vector<ShopItem> mListItem;
    std::string mDescription;
};
