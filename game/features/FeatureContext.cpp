/*
 * Owns the three feature systems and installs itself as the current context, putting the previous
 * one back when destroyed, so nested contexts must end in reverse order.
 */
#include "game/features/FeatureContext.h"

#include <stdexcept>

#include "game/features/DailyMissionSystem.h"
#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteSystem.h"

namespace {
FeatureContext* gCurrent = nullptr;
}

FeatureContext::FeatureContext()
    : mPrevious(gCurrent),
      mMissions(std::make_unique<GameFeatures::DailyMissionSystem>()),
      mRewardPath(std::make_unique<GameFeatures::RewardPathSystem>()),
      mRoulette(std::make_unique<GameFeatures::RouletteSystem>()) {
    // Set only after the systems are built: if one's constructor throws, the previous context
    // stays current.
    gCurrent = this;
}

FeatureContext::~FeatureContext() { gCurrent = mPrevious; }

FeatureContext& FeatureContext::Current() {
    if (!gCurrent) throw std::logic_error("no game context: the run (window, harness or test) must make one first");
    return *gCurrent;
}
