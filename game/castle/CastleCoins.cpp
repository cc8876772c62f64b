#include "game/castle/CastleCoins.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"

int CastleCoins::Get() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND); }

int CastleCoins::GetCash() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH); }

bool CastleCoins::Set(int value) {
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    const int v = std::max(0, value);
    // A profile without a coin row (an old save) gets one: setting a row that is not there would
    // drop the whole reward on the floor.
    if (!inv.GetItemDefByID(ITEM_COIND)) {
        inv.AddItem(ITEM_COIND, v);
    } else {
        inv.AdjustNumOfItem(ITEM_COIND, v);
    }
    if (profile.SaveProfile()) return true;
    engine::log::error("castle coins: the profile could not be saved; the balance stays in memory");
    return false;
}

void CastleCoins::AddCash(int amount) {
    if (amount <= 0) return;
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_CASH, amount);
}
