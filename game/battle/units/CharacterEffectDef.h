#pragma once
#include <cstdint>

// Effect kinds ApplyEffect accepts; the effects that act have their own operations.
enum CharacterEffectDef : std::int32_t {
    ATK_EFFECT = 0,
    DEF_EFFECT = 1,
    ATK_SPD_EFFECT = 2,
    ATK_RANGE_EFFECT = 3,
    HP_EFFECT = 4,
    MOVE_SPD_EFFECT = 5,
    MISS_ATK = 6,
    FREEZE_EFFECT = 7,
    BLEEDING_EFFECT = 8,
    HP_HEALING = 9,
};
