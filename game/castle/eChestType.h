#pragma once
#include <cstdint>

// The two chests of troop cards: castle-defence victories pay either, the shop's chest pack a
// normal one.
enum class eChestType : std::int32_t { CHEST_NORMAL = 0, CHEST_RARE = 1 };
