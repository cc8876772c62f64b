#pragma once
// The meta features' share of a run's state: daily missions, reward path and roulette, and whether
// this run has started them (they start once, on the first main scene). Made and installed like
// the data's (DataContext).
#include "engine/core/Current.h"
#include "game/features/DailyMissionSystem.h"
#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteSystem.h"

class FeatureContext {
public:
    FeatureContext() = default;
    FeatureContext(const FeatureContext&) = delete;
    FeatureContext& operator=(const FeatureContext&) = delete;

    static FeatureContext& Current() { return engine::Current<FeatureContext>::get("game context"); }

    GameFeatures::DailyMissionSystem& Missions() { return mMissions; }
    GameFeatures::RewardPathSystem& RewardPath() { return mRewardPath; }
    GameFeatures::RouletteSystem& Roulette() { return mRoulette; }

    bool Started() const { return mStarted; }
    void SetStarted() { mStarted = true; }

private:
    GameFeatures::DailyMissionSystem mMissions;
    GameFeatures::RewardPathSystem mRewardPath;
    GameFeatures::RouletteSystem mRoulette;
    bool mStarted = false;
    engine::Current<GameFeatures::DailyMissionSystem>::Scope mMissionsScope{mMissions};
    engine::Current<GameFeatures::RewardPathSystem>::Scope mRewardPathScope{mRewardPath};
    engine::Current<GameFeatures::RouletteSystem>::Scope mRouletteScope{mRoulette};
    engine::Current<FeatureContext>::Scope mSelfScope{*this};
};
