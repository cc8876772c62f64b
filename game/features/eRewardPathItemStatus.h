#pragma once

namespace GameFeatures {

enum eRewardPathItemStatus : int {
    STATUS_CLOCK = 0,  // locked: not enough stars yet
    STATUS_OPEN = 1,
    STATUS_CLAIMED = 2,
};

enum RewardPathItemType : int {
    TYPE_GOLD = 0,  // the gold track pays three times the step's amount
    TYPE_NORMAL = 1,
};

}  // namespace GameFeatures
