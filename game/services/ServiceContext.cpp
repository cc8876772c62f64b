#include "game/services/ServiceContext.h"

#include <stdexcept>

#include "game/services/AnalyticsMng.h"
#include "game/services/LocalAppServices.h"
#include "game/services/SocialManager.h"

namespace {
ServiceContext* gCurrent = nullptr;

constexpr int MAX_LVL_EVENT_STAGE = 120;
constexpr int BOSS_KILLER_STARS = 10;
}  // namespace

ServiceContext::ServiceContext(std::unique_ptr<AppServices> appServices)
    : mPrevious(gCurrent),
      mAnalytics(std::make_unique<AnalyticsMng>(appServices ? std::move(appServices) : std::make_unique<LocalAppServices>())),
      mSocial(std::make_unique<GameFeatures::SocialManager>()) {
    gCurrent = this;
}

// The analytics object joins the services' thread as it goes, before the run's folders are gone.
ServiceContext::~ServiceContext() { gCurrent = mPrevious; }

ServiceContext& ServiceContext::Current() {
    if (!gCurrent) throw std::logic_error("no game context: the run (window, harness or test) must make one first");
    return *gCurrent;
}

void ServiceContext::OnStageWon(int stage, bool firstWin, int starsBefore, int stars, int totalStars) {
    using GameFeatures::SocialManager;
    if (!firstWin) {
        if (starsBefore < stars) SocialManager::AddScoreToLeaderBoard(SocialManager::leaderboard_star_challenge(), totalStars);
        return;
    }
    if (stage >= MAX_LVL_EVENT_STAGE) mAnalytics->LogEvent("Max_Lvl", "lvl100", 1);
    SocialManager::AddScoreToLeaderBoard(SocialManager::leaderboard_star_challenge(), totalStars);
    if (totalStars >= BOSS_KILLER_STARS) SocialManager::UnlockAchievement(SocialManager::achievement_the_boss_killer());
    mAnalytics->LogLvlUnlockEvent(stage);
}
