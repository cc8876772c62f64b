#pragma once
// Physics layers of the battlefield. Bodies of each side sit on their side's layer (troops, towers
// and bosses alike), so an "enemy layer" set finds every kind of enemy and the caller checks what it
// found. Weapon volumes sit on a layer of their own that no area query asks for, so a blast never
// mistakes a sword for a soldier.
#include "engine/physics/Shapes.h"

struct BattleLayers {
    static constexpr int CELL_UNIT = 8;   // the player's troops and towers
    static constexpr int VIRUS_UNIT = 9;  // the enemy's troops, towers and bosses
    static constexpr int WEAPON = 10;     // weapon trigger volumes of either side
    static constexpr engine::physics::LayerMask CELL_MASK = engine::physics::layer_bit(CELL_UNIT);
    static constexpr engine::physics::LayerMask VIRUS_MASK = engine::physics::layer_bit(VIRUS_UNIT);
    static constexpr engine::physics::LayerMask BODY_MASK = CELL_MASK | VIRUS_MASK;
};
