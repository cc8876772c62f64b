#pragma once
// Our own offline advertising service: an in-game video placeholder. Showing a placement puts a
// full-screen panel over everything (a countdown, a progress bar and a skip button) that the player
// watches to the end or skips. While it plays the battle is paused (time scale 0) and the music is
// paused; both come back as they were when it ends. Placements become ready a little after
// initialisation and again a little after each video. Every outcome reaches the listener on a
// later frame than the request, as a network's library reports.
//
// Headless runs script the outcomes: each show takes the next scripted result (watched to the end,
// skipped, or no video to show); with an empty script a video simply plays to its end.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/services/AdsService.h"

namespace engine::ui {
class Text;
class Image;
class Button;
}  // namespace engine::ui

class LocalAdsService : public engine::Behaviour, public AdsService {
public:
    enum class AdScript { Watched, Skipped, NotReady };

    static constexpr std::string_view CANVAS_NAME = "AdsVideoCanvas";
    static constexpr int CANVAS_SORT_ORDER = 10000;  // over every game canvas

    // Real seconds: the world is paused while a video plays.
    float mReadyDelay = 1.5f;  // from initialisation (and from a video's end) to its placement ready
    float mVideoLength = 5.f;  // a video watched to the end
    std::vector<std::string> mPlacements{"video", "rewardedVideo"};

    void AddListener(IAdsListener* listener) override { mListener = listener; }
    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId) override;

    void SetScript(std::vector<AdScript> script) { mScript.assign(script.begin(), script.end()); }
    void PushScript(AdScript s) { mScript.push_back(s); }
    std::size_t ScriptLeft() const { return mScript.size(); }

    // The player's skip button (also pressed by a scripted skip).
    void Skip();

    bool IsInitialized() const { return mInitialized; }
    const std::string& GameId() const { return mGameId; }
    bool IsTestMode() const { return mTestMode; }
    bool IsPlaying() const { return !mPlaying.empty(); }
    const std::string& PlayingPlacement() const { return mPlaying; }
    bool IsPlacementReady(const std::string& placementId) const;
    float SecondsLeft() const { return mLeft; }
    engine::Entity* Panel() const { return mCanvas.get(); }

protected:
    void tick() override;
    void on_destroy() override;

private:
    struct Pending {
        enum class Kind { Ready, Start, Finish } kind;
        std::string placement;
        ShowResult result = ShowResult_Failed;
        std::int64_t frame = 0;  // queued during this frame; delivered on a later one
    };
    struct Placement {
        std::string name;
        bool ready = false;
        float readyIn = -1.f;  // < 0: not loading
    };

    Placement* Find(const std::string& name);
    void BuildPanel();
    void Begin(const std::string& placementId, bool skipScripted);
    void End(ShowResult result);
    void Deliver();

    IAdsListener* mListener = nullptr;
    bool mInitialized = false;
    std::string mGameId;
    bool mTestMode = false;
    std::vector<Placement> mState;
    std::deque<AdScript> mScript;
    std::vector<Pending> mPending;  // delivered on the next frame's tick

    std::string mPlaying;
    float mLeft = 0.f;
    bool mSkipNextFrame = false;
    float mSavedTimeScale = 1.f;
    bool mPausedMusic = false;

    engine::Ref<engine::Entity> mCanvas;
    engine::Ref<engine::ui::Text> mCountdown;
    engine::Ref<engine::ui::Text> mBody;
    engine::Ref<engine::ui::Image> mProgress;
};
