#pragma once
// The advertising service as the game sees it: initialised once with the game identifier, it tells
// its listener when a placement has a video ready and how each shown video ended. A real network's
// client library and the local in-game placeholder (LocalAdsService) stand in the same place.
#include <string>
#include <string_view>

enum ShowResult : int {
    ShowResult_Failed = 0,
    ShowResult_Skipped = 1,
    ShowResult_Finished = 2,
};

class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    // A later listener replaces the earlier one; nullptr detaches.
    virtual void AddListener(IAdsListener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // Every outcome, failures included, comes back through the listener on a later frame.
    virtual void Show(const std::string& placementId) = 0;
};
