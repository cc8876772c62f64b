#pragma once
#include <cstdint>

// Item ids: also the ids used by the configuration resources and the saved inventory rows.
enum eITEM_ID : std::int32_t {
    ITEM_COIND = 0,
    ITEM_CASH = 1,
    ITEM_BOOK = 2,
    ITEM_CARD_TROOP_SPEADMAN = 3,
    ITEM_CARD_TROOP_ACHER = 4,
    ITEM_CARD_TROOP_SWORDMAN = 5,
    ITEM_CARD_TROOP_HORSEMAN = 6,
    ITEM_CARD_TROOP_MAGE = 7,
    ITEM_INFINITY_GEM = 8,
    ITEM_COUNT = 9,
};

enum eGameObjectType : std::int32_t {
    GAME_OBJECT_TROOP = 0,
    GAME_OBJECT_FORM = 1,
    GAME_OBJECT_HERO = 2,
    GAME_OBJECT_COUNT = 3,
};
