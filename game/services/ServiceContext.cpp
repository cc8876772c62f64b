/*
 * Owns the run's service objects and turns a won stage into leaderboard, achievement and analytics
 * reports.
 */
#include "game/services/ServiceContext.h"

#include "game/services/LocalAppServices.h"

namespace {
constexpr int MAX_LVL_EVENT_STAGE = 120;
constexpr int BOSS_KILLER_STARS = 10;
}  // namespace

ServiceContext::ServiceContext(std::unique_ptr<AppServices> appServices)
    : mAnalytics(appServices ? std::move(appServices) : std::make_unique<LocalAppServices>()) {}

void ServiceContext::OnStageWon(int stage, bool firstWin, int starsBefore, int stars, int totalStars) {
    using GameFeatures::SocialManager;
    // A repeated win reports only an improvement: going from 2 stars to 3 sends the new total, 3
    // to 3 sends nothing.
    if (!firstWin) {
        if (starsBefore < stars) SocialManager::AddScoreToLeaderBoard(SocialManager::leaderboard_star_challenge(), totalStars);
        return;
    }
    if (stage >= MAX_LVL_EVENT_STAGE) mAnalytics.LogEvent("Max_Lvl", "lvl100", 1);
    SocialManager::AddScoreToLeaderBoard(SocialManager::leaderboard_star_challenge(), totalStars);
    // Sent again on each later first win; the repeat just stores the same full progress.
    if (totalStars >= BOSS_KILLER_STARS) SocialManager::UnlockAchievement(SocialManager::achievement_the_boss_killer());
    mAnalytics.LogLvlUnlockEvent(stage);
}
