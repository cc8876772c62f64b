#pragma once
// One booster button of the pre-battle booster menu. The troops read only its kind and size; the
// menu side (choosing, the rewarded advertisement) comes with the booster menu.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/battle/eBoosterType.h"

class BoosterItemCtrl : public engine::Behaviour {
public:
    eBoosterType mBoostType = BOOST_NONE;
    eBoosterLevel mBoostLevel = BOOST_LEVEL_LOW;
    engine::Ref<engine::Entity> mDisablePanel;
    float mBoostValue = 0.f;  // a fraction of the stat, or range units for BOOST_ARCHER_RANGE
    bool mIsAdsReward = false;
};
