#pragma once
// The meta features' share of a run's state: daily missions, reward path and roulette, and whether
// this run has started them (they start once, on the first main scene). Made and installed like
// the data's (DataContext).
#include <memory>

namespace GameFeatures {
class DailyMissionSystem;
class RewardPathSystem;
class RouletteSystem;
}  // namespace GameFeatures

class FeatureContext {
public:
    FeatureContext();
    ~FeatureContext();
    FeatureContext(const FeatureContext&) = delete;
    FeatureContext& operator=(const FeatureContext&) = delete;

    static FeatureContext& Current();

    GameFeatures::DailyMissionSystem& Missions() { return *mMissions; }
    GameFeatures::RewardPathSystem& RewardPath() { return *mRewardPath; }
    GameFeatures::RouletteSystem& Roulette() { return *mRoulette; }

    bool Started() const { return mStarted; }
    void SetStarted() { mStarted = true; }

private:
    FeatureContext* mPrevious = nullptr;
    std::unique_ptr<GameFeatures::DailyMissionSystem> mMissions;
    std::unique_ptr<GameFeatures::RewardPathSystem> mRewardPath;
    std::unique_ptr<GameFeatures::RouletteSystem> mRoulette;
    bool mStarted = false;
};
