/*
 * Keeps item quantities as rows in a list searched from the front, so with a repeated id the first
 * row counts. A change is written to the row first and then announced through the DataEvents of
 * the current context, when there is one, so a listener that reads the inventory sees the new
 * quantity. Adding to an unknown id creates its row, while setting one is ignored.
 */
#include "game/data/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Current.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/DataEvents.h"

void Inventory::InitInventory(std::string_view jData) { InitInventory(ConfigNode::Parse(jData, "Inventory")); }

void Inventory::InitInventory(const ConfigNode& inventory) {
    for (const ConfigNode& item : inventory["items"].Items()) {
        mItemList.emplace_back(item["itemId"].Int(), item["quantity"].Int());
    }
}

int Inventory::GetQuantityById(eITEM_ID itemId) const {
    const InventoryItemDef* row = GetItemDefByID(itemId);
    return row ? row->mNumOfItem : 0;
}

// The pointer leads into mItemList and can dangle once a row is added.
InventoryItemDef* Inventory::GetItemDefByID(eITEM_ID id) {
    for (auto& row : mItemList) {
        if (row.mId == id) return &row;
    }
    return nullptr;
}

const InventoryItemDef* Inventory::GetItemDefByID(eITEM_ID id) const { return const_cast<Inventory*>(this)->GetItemDefByID(id); }

void Inventory::AddItem(int itemId, int number) {
    DataEvents* events = engine::Current<DataEvents>::find();
    InventoryItemDef* row = GetItemDefByID(static_cast<eITEM_ID>(itemId));
    if (!row) {
        // A first row is a change the counters show too; it never counts as a spend.
        mItemList.emplace_back(itemId, number);
        if (events) events->itemChanged.invoke(itemId, number, number);
        return;
    }
    // Quantities are plain ints in the save; a sum past the int range stops at its edge.
    row->mNumOfItem = TruncToInt(static_cast<double>(row->mNumOfItem) + static_cast<double>(number));
    if (!events) return;
    // An amount of 0 is still told here, but not as a spend.
    events->itemChanged.invoke(itemId, number, row->mNumOfItem);
    if (number < 0) events->itemSpent.invoke(itemId, number);
}

void Inventory::AdjustNumOfItem(eITEM_ID itemId, int num) {
    InventoryItemDef* row = GetItemDefByID(itemId);
    if (!row || row->mNumOfItem == num) return;
    const int before = row->mNumOfItem;
    row->mNumOfItem = num;
    // Subtracted as double because the int difference can overflow: from -2000000000 to 2000000000
    // is a change of 4000000000.
    if (DataEvents* events = engine::Current<DataEvents>::find())
        events->itemChanged.invoke(itemId, TruncToInt(static_cast<double>(num) - static_cast<double>(before)), num);
}
