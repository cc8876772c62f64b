#pragma once
#include <string>

#include "engine/io/Serializer.h"

// One inventory row: an eITEM_ID and its quantity (which may go negative; nothing clamps it).
class InventoryItemDef {
public:
    InventoryItemDef() = default;
    InventoryItemDef(int id, int numOfItem) : mId(id), mNumOfItem(numOfItem) {}

    int mId = -1;
    int mNumOfItem = 0;
    std::string mIconPath;  // never set; kept so the save layout keeps its member

    PL_SERIALIZE(InventoryItemDef, mId, mNumOfItem, mIconPath)
};
