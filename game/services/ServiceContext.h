#pragma once
// The services floor's share of a run's state: the analytics and remote settings, and the game
// services (sign-in, leaderboard, achievements). Made and installed like the data's (DataContext).
#include <memory>

#include "engine/core/Current.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/AppServices.h"
#include "game/services/SocialManager.h"

class ServiceContext {
public:
    // `appServices` stands in for the outside services (a test's scripted ones); the local ones
    // when empty.
    explicit ServiceContext(std::unique_ptr<AppServices> appServices = nullptr);
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

    AnalyticsMng& Analytics() { return mAnalytics; }
    GameFeatures::SocialManager& Social() { return mSocial; }

    // A stage recorded as won: the star leaderboard when the stars went up, and for a first win
    // the analytics events and the boss-killer achievement.
    void OnStageWon(int stage, bool firstWin, int starsBefore, int stars, int totalStars);

private:
    // The analytics object joins the services' thread as it goes, before the run's folders do.
    AnalyticsMng mAnalytics;
    GameFeatures::SocialManager mSocial;
    engine::Current<AnalyticsMng>::Scope mAnalyticsScope{mAnalytics};
    engine::Current<GameFeatures::SocialManager>::Scope mSocialScope{mSocial};
};
