/*
 * Booster kinds and levels; a zeroed eBoosterType means BOOST_ATK, since BOOST_NONE is 6.
 */
#pragma once
#include <cstdint>

enum eBoosterType : std::int32_t {
    BOOST_ATK = 0,
    BOOST_DEF = 1,
    BOOST_MOVE_SPD = 2,
    BOOST_ATK_SPD = 3,
    BOOST_ARCHER_ATK = 4,
    BOOST_ARCHER_RANGE = 5,
    BOOST_NONE = 6,
};

enum eBoosterLevel : std::int32_t {
    BOOST_LEVEL_LOW = 0,
    BOOST_LEVEL_HIGH = 1,
};
