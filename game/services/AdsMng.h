#pragma once
// The game's only door to the advertising service, on the persistent scene object "OveltaAds":
// rewarded videos the player chooses to watch for a reward, interstitials between battles. It keeps
// the service's readiness for both and hands each outcome to the caller's callback. The service is
// the component implementing AdsService on the same object (the local placeholder unless a test or
// a build puts another there).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/services/AdsService.h"

namespace engine {
class Engine;
}

namespace GameFeatures {

class AdsMng : public engine::Behaviour, public IAdsListener {
public:
    using RewardAdsCallback = std::function<void(bool status, int reward)>;
    using IntersAdsCloseCallBack = std::function<void()>;

    static constexpr std::string_view OBJECT_NAME = "OveltaAds";
    static constexpr std::string_view SETTINGS_RESOURCE = "GameData/Settings/ads";

    static AdsMng* Instance();
    // The "OveltaAds" object with the local service under it (scene builders and tests).
    static AdsMng* Create(engine::Engine& e);

    RewardAdsCallback mRewardAdsCallback;
    IntersAdsCloseCallBack mInterAdsCb;
    int mGameSessionCount = 0;
    std::string gameId = "portal-legions-local";  // replaced by the setting when it is there
    std::string IntertialAdsPlacement = "video";
    std::string RewardAdsPlacement = "rewardedVideo";
    bool testMode = false;
    bool mIsRewardVideoReady = false;
    bool mIsInterAdsReady = false;

    bool InitAdsService();
    bool IsInterAdsReady() const { return mIsInterAdsReady; }
    bool IsRewardAdsReady() const { return mIsRewardVideoReady; }
    void ShowRewardVideo(RewardAdsCallback cb);
    void ShowInterAds(IntersAdsCloseCallBack cb);
    void InCreaseGameSession() { ++mGameSessionCount; }
    int GetGameSessionCount() const { return mGameSessionCount; }
    void ReSetGameSession() { mGameSessionCount = 0; }

    AdsService* Service() const;

    // The service's notifications.
    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void LoadSettings();
    bool mIsDuplicate = false;
};

}  // namespace GameFeatures
