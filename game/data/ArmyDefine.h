#pragma once
#include "engine/io/Serializer.h"

// One troop type the player has touched. Level 0: cards held, not unlocked yet.
class ArmyDefine {
public:
    ArmyDefine() = default;
    ArmyDefine(int armyId, int armyLevel, int numOfCards) : ArmyId(armyId), ArmyLevel(armyLevel), NumOfCards(numOfCards) {}
    bool operator==(const ArmyDefine&) const = default;

    int ArmyId = -1;
    int ArmyLevel = 1;
    int NumOfCards = 0;

    PL_SERIALIZE(ArmyDefine, ArmyId, ArmyLevel, NumOfCards)
};
