#include "game/services/LocalAdsService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/services/BgMusicMng.h"

namespace {
// Shared by the frame and the skip button; the progress bar's background sets its own, narrower
// border.
constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};
}

// The pointer leads into mState, so it holds only while that vector is not resized; the first
// Initialize is what fills it.
LocalAdsService::Placement* LocalAdsService::Find(const std::string& name) {
    for (auto& p : mState)
        if (p.name == name) return &p;
    return nullptr;
}

bool LocalAdsService::IsPlacementReady(const std::string& placementId) const {
    for (const auto& p : mState)
        if (p.name == placementId) return p.ready;
    return false;
}

// A repeated call updates the id and the test flag but leaves the placements alone, so a video
// already loaded or playing is not reset.
void LocalAdsService::Initialize(const std::string& gameId, bool testMode) {
    mGameId = gameId;
    mTestMode = testMode;
    if (mInitialized) return;
    mInitialized = true;
    mState.clear();
    // Each placement starts not ready with its countdown already running; tick turns it ready.
    for (const auto& name : mPlacements) mState.push_back({name, false, mReadyDelay});
}

void LocalAdsService::Show(const std::string& placementId) {
    const std::int64_t frame = engine().clock().frame_count();
    Placement* p = Find(placementId);
    // A refusal is reported like a real ending, through the queue, so a caller sees the failure on
    // a later frame and not while still inside Show.
    const auto fail = [&] { mPending.push_back({Pending::Kind::Finish, placementId, ShowResult_Failed, frame}); };
    // These refusals come before the script is looked at, so they use up no scripted result.
    if (!mInitialized || !p || IsPlaying()) return fail();
    // A scripted NotReady is consumed even when the placement is loaded. The other results stay in
    // the script until a video really begins: a show refused because its placement is still
    // loading leaves a waiting Skipped for the next one.
    if (!mScript.empty() && mScript.front() == AdScript::NotReady) {
        mScript.pop_front();
        return fail();
    }
    if (!p->ready) return fail();
    bool skip = false;
    if (!mScript.empty()) {
        skip = mScript.front() == AdScript::Skipped;
        mScript.pop_front();
    }
    Begin(placementId, skip);
}

// Expects a placement that exists, which Show has checked, since the result of Find is used
// directly.
void LocalAdsService::Begin(const std::string& placementId, bool skipScripted) {
    Placement* p = Find(placementId);
    p->ready = false;
    mPlaying = placementId;
    mLeft = mVideoLength;
    mSkipNextFrame = skipScripted;

    // A video takes the whole phone over: the battle stands still and the music stops under it.
    mSavedTimeScale = engine().clock().time_scale();
    // The old scale is saved first, so a battle running at 2 goes to 0 now and returns to 2 in
    // End, not to 1.
    engine().clock().set_time_scale(0.f);
    // Records whether this video did the pausing. Music that was already silent must stay silent
    // when the video ends.
    mPausedMusic = false;
    if (BgMusicMng* music = BgMusicMng::Instance())
        if (music->mSoundPlayer && music->mSoundPlayer->is_playing()) {
            music->PauseSound();
            mPausedMusic = true;
        }

    // The panel is built on the first show and then only switched on and off.
    if (!mCanvas) BuildPanel();
    if (mBody) mBody->set_text(placementId == "rewardedVideo" ? "Watch to the end to get your reward" : "A short break for our sponsor");
    mCanvas->set_active(true);
    // The result here is a filler: Deliver passes a result on only for Finish.
    mPending.push_back({Pending::Kind::Start, placementId, ShowResult_Failed, engine().clock().frame_count()});
}

// Does nothing when no video plays, so a press that comes after the end cannot queue a second
// Finish.
void LocalAdsService::Skip() {
    if (IsPlaying()) End(ShowResult_Skipped);
}

void LocalAdsService::End(ShowResult result) {
    // Copied before mPlaying is cleared, because the name is still needed below for the reload and
    // the report.
    const std::string placement = mPlaying;
    mPlaying.clear();
    if (mCanvas) mCanvas->set_active(false);
    engine().clock().set_time_scale(mSavedTimeScale);
    if (mPausedMusic)
        if (BgMusicMng* music = BgMusicMng::Instance()) music->ResumseSound();
    mPausedMusic = false;
    if (Placement* p = Find(placement)) p->readyIn = mReadyDelay;  // the next video loads
    // The game forgets every placement's readiness when it asks for a video (it loads one at a
    // time), so the ones still loaded are announced again, else no interstitial would ever
    // return after a rewarded video in this run.
    for (Placement& other : mState)
        if (other.name != placement && other.ready && other.readyIn < 0.f) other.readyIn = mReadyDelay;
    mPending.push_back({Pending::Kind::Finish, placement, result, engine().clock().frame_count()});
}

void LocalAdsService::tick() {
    // Unscaled time is essential: with the time scale at 0 during a video, scaled time would stand
    // still and the video would never end.
    const float dt = engine().clock().unscaled_delta_time();
    for (auto& p : mState)
        if (p.readyIn >= 0.f) {
            p.readyIn -= dt;
            if (p.readyIn <= 0.f) {
                // Back to "not loading", so one countdown gives one Ready. With a delay of 1.5 and
                // frames of 0.5 s, readyIn goes 1.0, 0.5, 0 and the third tick announces it.
                p.readyIn = -1.f;
                p.ready = true;
                mPending.push_back({Pending::Kind::Ready, p.name, ShowResult_Failed, engine().clock().frame_count()});
            }
        }
    // A Ready queued just above carries the current frame, so it waits for the next frame's tick.
    Deliver();

    if (!IsPlaying()) return;
    // A scripted skip ends the video on the first tick that finds it playing. Begin has already
    // queued Start, so the listener still hears Start before Finish.
    if (mSkipNextFrame) {
        mSkipNextFrame = false;
        Skip();
        return;
    }
    mLeft = std::max(0.f, mLeft - dt);
    // Rounded up so that 0 appears only at the very end: with 4.2 s left of 5 the label shows 5
    // and the bar is filled to 0.16.
    if (mCountdown) mCountdown->set_text(std::to_string(static_cast<int>(std::ceil(mLeft))));
    if (mProgress) mProgress->set_fill_amount(mVideoLength > 0.f ? 1.f - mLeft / mVideoLength : 1.f);
    if (mLeft <= 0.f) End(ShowResult_Finished);
}

void LocalAdsService::Deliver() {
    const std::int64_t now = engine().clock().frame_count();
    std::vector<Pending> due;
    // Moves the entries from earlier frames to the back while keeping both groups in order. At
    // frame 10, stamps 9, 10, 9 become 10 | 9, 9, and the two nines are delivered.
    auto it = std::stable_partition(mPending.begin(), mPending.end(), [now](const Pending& p) { return p.frame >= now; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(mPending.end()));
    // The queue is settled before any listener runs, because a listener may call Show, which
    // appends to mPending and would upset a loop over it.
    mPending.erase(it, mPending.end());
    // With no listener the due reports are dropped, not saved for one added later.
    if (!mListener) return;
    for (const auto& p : due) {
        switch (p.kind) {
            case Pending::Kind::Ready:
                mListener->OnAdsReady(p.placement);
                break;
            case Pending::Kind::Start:
                mListener->OnAdsDidStart(p.placement);
                break;
            case Pending::Kind::Finish:
                mListener->OnAdsDidFinish(p.placement, p.result);
                break;
        }
    }
}

void LocalAdsService::on_destroy() {
    // Never leave the game frozen behind a video that can no longer end.
    if (IsPlaying()) {
        // Undoes what Begin did to the clock and the music, as End does, but queues no Finish,
        // since no later tick would deliver it.
        engine().clock().set_time_scale(mSavedTimeScale);
        if (mPausedMusic)
            if (BgMusicMng* music = BgMusicMng::Instance()) music->ResumseSound();
    }
}

// Creates the panel and keeps references to the parts that change: Begin fills the body text, tick
// the countdown and the bar.
void LocalAdsService::BuildPanel() {
    using namespace engine::ui;
    using engine::Entity;
    using engine::Transform;
    engine::Engine& e = engine();
    e.build([&] {
        Entity* canvas = make_canvas(e, std::string(CANVAS_NAME), CANVAS_SORT_ORDER, &transform());
        mCanvas = canvas;
        Transform* root = &canvas->transform();

        Entity* backdrop = make_node(e, "Backdrop", root, NodeSpec::stretch());
        backdrop->add_component<Image>()->color = {0.02f, 0.02f, 0.05f, 0.94f};  // and it takes every touch

        Entity* frame = make_node(e, "Frame", root, {.size = {920.f, 640.f}, .pos = {0.f, 80.f}});
        auto* frameImg = frame->add_component<Image>("Sprites/UI/panel_dark");
        frameImg->type = ImageType::Sliced;
        frameImg->slice_border = kSlice;

        Entity* title = make_node(e, "Title", &frame->transform(), {.size = {820.f, 90.f}, .pos = {0.f, 230.f}});
        auto* titleTxt = title->add_component<Text>("ADVERTISEMENT", 56.f);
        titleTxt->alignment = TextAnchor::MiddleCenter;
        titleTxt->bold = true;
        titleTxt->color = {1.f, 0.84f, 0.35f, 1.f};

        Entity* body = make_node(e, "Body", &frame->transform(), {.size = {820.f, 80.f}, .pos = {0.f, 110.f}});
        mBody = body->add_component<Text>("", 40.f);
        mBody->alignment = TextAnchor::MiddleCenter;

        Entity* count = make_node(e, "Countdown", &frame->transform(), {.size = {300.f, 160.f}, .pos = {0.f, -40.f}});
        mCountdown = count->add_component<Text>("", 120.f);
        mCountdown->alignment = TextAnchor::MiddleCenter;
        mCountdown->bold = true;

        Entity* bar = make_node(e, "ProgressBg", &frame->transform(), {.size = {760.f, 28.f}, .pos = {0.f, -180.f}});
        auto* barBg = bar->add_component<Image>("Sprites/UI/healthbar_bg");
        barBg->type = ImageType::Sliced;
        barBg->slice_border = {7.f, 7.f, 7.f, 7.f};
        Entity* fill = make_node(e, "Progress", &bar->transform(), NodeSpec::stretch(4.f));
        mProgress = fill->add_component<Image>("Sprites/UI/healthbar_fill_green");
        mProgress->type = ImageType::Filled;
        mProgress->fill_method = FillMethod::Horizontal;
        mProgress->fill_origin = fill_origin::Left;
        mProgress->set_fill_amount(0.f);

        Entity* skip = make_node(e, "SkipBtn", root, {.size = {360.f, 130.f}, .pos = {0.f, -400.f}});
        auto* skipImg = skip->add_component<Image>("Sprites/UI/button_grey");
        skipImg->type = ImageType::Sliced;
        skipImg->slice_border = kSlice;
        // The button takes the same path as a scripted skip, so both end with the same result.
        skip->add_component<Button>()->on_click.add([this] { Skip(); });
        Entity* skipLabel = make_node(e, "Text", &skip->transform(), NodeSpec::stretch());
        auto* skipTxt = skipLabel->add_component<Text>("SKIP", 52.f);
        skipTxt->alignment = TextAnchor::MiddleCenter;
        skipTxt->bold = true;
    });
}
