#pragma once
#include "engine/io/Serializer.h"

// One player portal. mLevel 0: not unlocked in the portal menu yet; mUnlockLevel: stages that must
// be won before it works in battle; unlockCost: the menu's stored price of the next step.
class PortalDef {
public:
    PortalDef() = default;
    PortalDef(int id, int level, int unlockLevel, float speed, int cost)
        : mID(id), mLevel(level), mUnlockLevel(unlockLevel), mSpeed(speed), unlockCost(cost) {}
    bool operator==(const PortalDef&) const = default;

    int mID = -1;
    int mLevel = -1;
    int mUnlockLevel = -1;
    float mSpeed = -1.0f;
    int unlockCost = 1;

    PL_SERIALIZE(PortalDef, mID, mLevel, mUnlockLevel, mSpeed, unlockCost)
};
