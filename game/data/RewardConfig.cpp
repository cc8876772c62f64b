/*
 * Keeps a reward as a short list of pairs searched from the front; Set updates in place, so an id
 * never has two entries.
 */
#include "game/data/RewardConfig.h"

#include "game/data/ConfigJson.h"
#include "game/data/eITEM_ID.h"

void RewardConfig::Set(int itemId, int quantity) {
    for (auto& [id, q] : mRewards) {
        if (id == itemId) {
            q = quantity;
            return;
        }
    }
    mRewards.emplace_back(itemId, quantity);
}

int RewardConfig::GetBase(int itemId) const {
    for (const auto& [id, q] : mRewards) {
        if (id == itemId) return q;
    }
    return 0;
}

int RewardConfig::ShownAmount(int itemId, int baseAmount) {
    if (itemId != ITEM_COIND) return baseAmount;
    // A base of 3 coins gives 16.5, shown as 16.
    return TruncToInt(static_cast<double>(baseAmount) * 5.5);
}
