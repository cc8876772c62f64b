#pragma once
#include <cstdint>

// Side of a battle object. Player objects carry the tag "CELL_TAG", enemy objects "VIRUS_TAG".
enum CharactorType : std::int32_t {
    CELL = 0,   // the player's side
    VIRUS = 1,  // the enemy side
};

inline constexpr const char* CELL_TAG = "CELL_TAG";
inline constexpr const char* VIRUS_TAG = "VIRUS_TAG";

inline const char* SideTag(CharactorType t) { return t == CELL ? CELL_TAG : VIRUS_TAG; }
inline const char* EnemyTag(CharactorType t) { return t == CELL ? VIRUS_TAG : CELL_TAG; }
