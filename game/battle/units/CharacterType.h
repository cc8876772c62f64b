#pragma once
#include <cstdint>

// Side of a battle object. Player objects carry the tag "CELL_TAG", enemy objects "VIRUS_TAG".
enum CharacterType : std::int32_t {
    CELL = 0,   // the player's side
    VIRUS = 1,  // the enemy side
};

inline constexpr const char* CELL_TAG = "CELL_TAG";
inline constexpr const char* VIRUS_TAG = "VIRUS_TAG";

inline const char* SideTag(CharacterType t) { return t == CELL ? CELL_TAG : VIRUS_TAG; }
inline const char* EnemyTag(CharacterType t) { return t == CELL ? VIRUS_TAG : CELL_TAG; }
