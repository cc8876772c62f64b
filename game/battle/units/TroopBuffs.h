#pragma once
// What the battle adds to the player's troops as they take the field: the booster chosen before the
// fight and the attack-speed skill while it lasts. The battle's controller owns both; the spawners
// and the opening troops ask for them through a source handed down when the battlefield is built.
#include "game/battle/units/eBoosterType.h"

#include <functional>
#include <optional>

// A chosen booster: its kind and strength (a fraction of the stat, or range units for
// BOOST_ARCHER_RANGE).
struct TroopBoost {
    eBoosterType type = BOOST_NONE;
    float value = 0.f;
};

struct TroopBuffs {
    std::optional<TroopBoost> booster;
    bool attackSpeed = false;  // the attack-speed skill is in force
};

// No answer: no battle controller stands behind the field (a bare test field, a skirmish), and the
// troops a spawner makes there join no commander's roster.
using TroopBuffsSource = std::function<std::optional<TroopBuffs>()>;
