/*
 * Animation states that SetAnimState turns into animator triggers; ATK, TAKE_DAMAGE and
 * SKILL_COMBO hold back a new swing.
 */
#pragma once
#include <cstdint>

enum CharacterAnimationState : std::int32_t {
    ANIME_STATE_IDLE = 0,
    ANIME_STATE_RUN = 1,
    ANIME_STATE_ATK = 2,
    ANIME_STATE_TAKE_DAMAGE = 3,
    ANIME_STATE_DIE = 4,
    ANIME_STATE_VICTORY = 5,
    ANIME_STATE_DEF = 6,
    ANIME_STATE_SKILL_COMBO = 7,
};
