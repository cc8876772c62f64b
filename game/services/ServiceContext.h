#pragma once
// The services floor's share of a run's state: the analytics and remote settings, and the game
// services (sign-in, leaderboard, achievements). Made and installed like the data's (DataContext).
#include <memory>

class AnalyticsMng;
#include "game/services/AppServices.h"
namespace GameFeatures {
class SocialManager;
}

class ServiceContext {
public:
    // `appServices` stands in for the outside services (a test's scripted ones); the local ones
    // when empty.
    explicit ServiceContext(std::unique_ptr<AppServices> appServices = nullptr);
    ~ServiceContext();
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

    static ServiceContext& Current();

    AnalyticsMng& Analytics() { return *mAnalytics; }
    GameFeatures::SocialManager& Social() { return *mSocial; }

    // A stage recorded as won: the star leaderboard when the stars went up, and for a first win
    // the analytics events and the boss-killer achievement.
    void OnStageWon(int stage, bool firstWin, int starsBefore, int stars, int totalStars);

private:
    ServiceContext* mPrevious = nullptr;
    std::unique_ptr<AnalyticsMng> mAnalytics;
    std::unique_ptr<GameFeatures::SocialManager> mSocial;
};
