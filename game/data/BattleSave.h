#pragma once
#include "engine/io/Serializer.h"

// One won stage and its best-or-latest star count (1..3).
class BattleSave {
public:
    BattleSave() = default;
    BattleSave(int id, int numOfStar) : mId(id), mNumOfStar(numOfStar) {}
    bool operator==(const BattleSave&) const = default;

    int mId = -1;
    int mNumOfStar = 0;

    PL_SERIALIZE(BattleSave, mId, mNumOfStar)
};
