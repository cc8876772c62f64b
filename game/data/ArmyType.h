#pragma once
#include <cstdint>

// Faction of a troop type; stored with the troop, no rule reads it.
enum ArmyType : std::int32_t {
    ARMY_HUMAN = 0,
    ARMY_ORC = 1,
    ARMY_DEVIL = 2,
    ARMY_JUBGLE = 3,
};

// Melee or ranged, decided by whoever spawns a troop from its attack range.
enum eTroopAtkType : std::int32_t {
    TROOP_ATK_RANGE = 0,
    TROOP_ATK_SHORT = 1,
};

// A range above this many world units makes a ranged fighter.
inline constexpr float TROOP_RANGED_MIN_RANGE = 4.0f;
inline eTroopAtkType TroopAtkTypeFromRange(float atkRange) { return atkRange > TROOP_RANGED_MIN_RANGE ? TROOP_ATK_RANGE : TROOP_ATK_SHORT; }
