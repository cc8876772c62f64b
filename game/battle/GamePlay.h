#pragma once
// The controller of one campaign battle (scene object "GamePlay"). This file carries the values
// the troop spawners read when they hand out a new troop and the reward claim the result screen
// hands over; the battle flow, orders and skills come with the campaign battle.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class BoosterItemCtrl;

class GamePlay : public engine::Behaviour {
public:
    engine::Ref<BoosterItemCtrl> mBattleBoost;  // the booster chosen for this battle, or none
    bool mIsActiveAtkSpd = false;               // the attack-speed skill is in force
    int X_RewardValue = 1;                      // 2 after a watched rewarded advertisement
    int mGameSessionRewardCash = 0;             // the first-win cash, paid on claim

    // Pays the stage reward times X_RewardValue (coins at 5.5 per unit, truncated before the
    // multiplier), the first-win cash likewise, saves the profile and resets both for the next
    // battle. Going home after it comes with the battle flow.
    void OnPlayerClaimReward();
};
