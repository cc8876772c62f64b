#pragma once

namespace GameFeatures {

// What a daily mission counts. The values are the "mType" numbers of the mission list.
enum eDailyMissionType : int {
    MISSION_KILL_ENEMY = 0,       // an enemy troop dies in a campaign battle
    MISSION_BATTLE = 1,           // a campaign battle starts
    MISSION_KILL_BOSS = 2,        // nothing reports it yet
    MISSION_USE_COIN = 3,         // coins spent (the amount)
    MISSION_USE_SKILL = 4,        // a skill or boost used in a campaign battle
    MISSION_INFINITY_BATTLE = 5,  // an Infinity level ends, won or lost
};

}  // namespace GameFeatures
