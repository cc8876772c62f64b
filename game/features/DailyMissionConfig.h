#pragma once
#include <vector>

#include "engine/io/Serializer.h"
#include "game/features/DailyMission.h"

namespace GameFeatures {

// The mission list in menu order and the UTC day its progress belongs to.
class DailyMissionConfig {
public:
    std::vector<DailyMission> mListMission;
    int mDayOfYear = 0;  // 1..366; 0 before the first day was taken
    // The UTC year of that day. The day of the year alone would take a list played on 5 March as
    // still current on 5 March a year later; 0 in files written before the year was kept.
    int mYear = 0;

    PL_SERIALIZE(DailyMissionConfig, mListMission, mDayOfYear, mYear)
};

}  // namespace GameFeatures
