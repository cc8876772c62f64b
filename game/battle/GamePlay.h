#pragma once
// The controller of one campaign battle (scene object "GamePlay"). This file carries the two values
// the troop spawners read when they hand out a new troop; the battle flow, orders, skills and the
// result come with the campaign battle.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class BoosterItemCtrl;

class GamePlay : public engine::Behaviour {
public:
    engine::Ref<BoosterItemCtrl> mBattleBoost;  // the booster chosen for this battle, or none
    bool mIsActiveAtkSpd = false;               // the attack-speed skill is in force
};
