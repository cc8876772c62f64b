#include "game/data/Inventory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/menus/UpdateInventory.h"
#include "game/features/DailyMissionSystem.h"

namespace {
// Spending shows on the counters at once (gains wait for the caller's collect effect), and spent
// coins count toward the daily missions.
void NotifySpend(int itemId, int number) {
    engine::Engine* eng = engine::Engine::current();
    engine::Entity* display = eng ? eng->find_with_tag(UpdateInventory::TAG) : nullptr;
    UpdateInventory* counters = display ? display->get_component<UpdateInventory>() : nullptr;
    if (counters) {
        counters->UpdateResource(itemId, number);
    } else {
        engine::log::debug("InventoryMenu = null");
    }
    if (itemId == ITEM_COIND) {
        // -INT_MIN does not fit an int; the amount spent is counted up to the int range.
        const std::int64_t spent = -static_cast<std::int64_t>(number);
        auto& missions = GameFeatures::DailyMissionSystem::Instance();
        missions.UpdateMissionProcess(GameFeatures::MISSION_USE_COIN,
                                      static_cast<int>(std::min<std::int64_t>(spent, std::numeric_limits<int>::max())));
        missions.SaveData();
    }
}
}  // namespace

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

InventoryItemDef* Inventory::GetItemDefByID(eITEM_ID id) {
    for (auto& row : mItemList) {
        if (row.mId == id) return &row;
    }
    return nullptr;
}

const InventoryItemDef* Inventory::GetItemDefByID(eITEM_ID id) const {
    return const_cast<Inventory*>(this)->GetItemDefByID(id);
}

void Inventory::AddItem(int itemId, int number) {
    InventoryItemDef* row = GetItemDefByID(static_cast<eITEM_ID>(itemId));
    if (!row) {
        mItemList.emplace_back(itemId, number);
        return;
    }
    // Quantities are plain ints in the save; a sum past the int range stops at its edge.
    row->mNumOfItem = TruncToInt(static_cast<double>(row->mNumOfItem) + static_cast<double>(number));
    if (number < 0) NotifySpend(itemId, number);
}

void Inventory::AdjustNumOfItem(eITEM_ID itemId, int num) {
    if (InventoryItemDef* row = GetItemDefByID(itemId)) row->mNumOfItem = num;
}
