#pragma once
#include <vector>

#include "engine/io/Serializer.h"
#include "game/features/RewardPathItemConfig.h"

namespace GameFeatures {

// The steps of the reward path in display order.
class RewardPathSession {
public:
    int mSesionId = 0;
    std::vector<RewardPathItemConfig> mListItem;

    PL_SERIALIZE(RewardPathSession, mSesionId, mListItem)
};

}  // namespace GameFeatures
