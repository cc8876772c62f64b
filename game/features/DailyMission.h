#pragma once
#include <string>

#include "engine/io/Serializer.h"

namespace GameFeatures {

// One daily task. Saved field by field in this order ("dm.abx" and the "GameData/dm" resource).
class DailyMission {
public:
    int mId = -1;
    int mType = 0;  // an eDailyMissionType value
    int mCurrentProcess = 0;
    int mRequirement = 0;
    std::string mTitle = "Title";
    std::string mDes = "Null";
    bool mClaimed = false;
    int mInvenItemID = 0;  // the reward, an eITEM_ID value
    int mNumber = 1;       // the reward amount

    bool IsComplete() const { return mCurrentProcess >= mRequirement; }

    PL_SERIALIZE(DailyMission, mId, mType, mCurrentProcess, mRequirement, mTitle, mDes, mClaimed, mInvenItemID, mNumber)
};

}  // namespace GameFeatures
