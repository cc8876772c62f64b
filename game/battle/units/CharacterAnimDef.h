#pragma once
#include <cstdint>

// The attack style of a model (how its shot or breath looks and where its extra damage comes from).
enum CharacterAnimDef : std::int32_t {
    CHAR_HUMAN_ARCHER = 0,
    CHAR_HUMAN_MAGE = 1,
    CHAR_HUMAN_DRAGON = 2,
    CHAR_HUMAN_TANK = 3,
    CHAR_HUMAN_OWLBATTLE = 4,
    CHAR_ORC_DARKE_FLY = 10,
    CHAR_ORC_TANK = 11,
};
