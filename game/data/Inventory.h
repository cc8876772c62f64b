#pragma once
// The player's quantities of currencies and countable items, saved with the profile.
#include <string_view>
#include <vector>

#include "engine/io/Serializer.h"
#include "game/data/ConfigJson.h"
#include "game/data/InventoryItemDef.h"
#include "game/data/eITEM_ID.h"

class Inventory {
public:
    // Appends one row per element of "items" ("itemId", "quantity").
    void InitInventory(std::string_view jData);
    void InitInventory(const ConfigNode& inventory);

    int GetQuantityById(eITEM_ID itemId) const;  // 0 without a row
    InventoryItemDef* GetItemDefByID(eITEM_ID id);
    const InventoryItemDef* GetItemDefByID(eITEM_ID id) const;

    // The one way to add (positive) or spend (negative). Every change is told to the context's
    // itemChanged listeners (the counters), a spend then to its itemSpent ones (the daily
    // missions). Never saves: the caller saves the profile.
    void AddItem(int itemId, int number);
    // Sets the quantity of an existing row (told as itemChanged); an unknown id changes nothing.
    void AdjustNumOfItem(eITEM_ID itemId, int num);
    // The inventory is saved with the profile.
    void SaveData() {}

    std::vector<InventoryItemDef>& GetItems() { return mItemList; }
    const std::vector<InventoryItemDef>& GetItems() const { return mItemList; }

private:
    std::vector<InventoryItemDef> mItemList;

public:
    PL_SERIALIZE(Inventory, mItemList)
};
