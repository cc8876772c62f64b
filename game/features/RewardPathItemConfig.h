#pragma once
#include "engine/io/Serializer.h"

namespace GameFeatures {

// One step of the reward path: paid once the player's total stars reach mStarRequire.
class RewardPathItemConfig {
public:
    int mID = 0;      // also the key of the claim record in the profile (both tracks share it)
    int mStatus = 0;  // initial status, an eRewardPathItemStatus value
    int mInvenItemId = 0;
    int mNumberOfItem = 0;  // amount on the normal track
    int mStarRequire = 0;

    PL_SERIALIZE(RewardPathItemConfig, mID, mStatus, mInvenItemId, mNumberOfItem, mStarRequire)
};

}  // namespace GameFeatures
