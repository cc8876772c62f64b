#pragma once
// One booster button of the pre-battle booster menu: its kind and size (the troops read those when
// they are spawned), the low booster applied at a tap, the high one after a watched rewarded
// advertisement.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "game/battle/units/eBoosterType.h"

#include <string>

namespace GameFeatures {
class AdsMng;
}

class BoosterItemCtrl : public engine::Behaviour {
public:
    eBoosterType mBoostType = BOOST_NONE;
    eBoosterLevel mBoostLevel = BOOST_LEVEL_LOW;
    engine::Ref<engine::Entity> mDisablePanel;
    float mBoostValue = 0.f;  // a fraction of the stat, or range units for BOOST_ARCHER_RANGE
    engine::Ref<GameFeatures::AdsMng> mAds;
    bool mIsAdsReward = false;
    engine::Event<BoosterItemCtrl&> mOnChosen;  // applied: the booster menu that offers it listens

    void OnBoostSlected();
    void ApplyBoost();
    void ShowAdsCallback(bool res, int value);
    void DoApplyBoostOnMainThread();

    // The template path of a booster button: "Boosters/<type>_<level>".
    static std::string TemplatePath(eBoosterType type, eBoosterLevel level);
    static constexpr float ADS_APPLY_DELAY = 0.15f;

protected:
    void on_start() override;
};
