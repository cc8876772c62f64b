// The ads manager over the local video placeholder: readiness after start-up, results on a later
// frame, the battle and the music paused while a video plays.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/services/AdsMng.h"
#include "game/services/BgMusicMng.h"
#include "game/services/LocalAdsService.h"
#include "platform/headless/HeadlessRunner.h"

using GameFeatures::AdsMng;
using Script = LocalAdsService::AdScript;

namespace {

// Steps a headless engine frame by frame, with a one-second placeholder video and scripted
// outcomes. The fixture builds the music player first, then the manager, and takes the service
// from the manager's own entity. A test usually waits for both ready flags, sets a script, asks
// for a video and runs frames until the callback lands in results with its frame number. The time
// scale and the music source are the two signs of a pause.
struct AdsFixture : ::testing::Test {
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    AdsMng* ads = nullptr;
    LocalAdsService* service = nullptr;
    BgMusicMng* music = nullptr;

    struct Result {
        bool status;
        int reward;
        std::int64_t frame;
    };
    std::vector<Result> results;

    AdsFixture() {
        engine.build([&] {
            engine::Entity* m = engine.create(std::string(BgMusicMng::OBJECT_NAME));
            m->add_component<engine::AudioSource>();
            music = m->add_component<BgMusicMng>();
        });
        ads = AdsMng::Create(engine);
        service = ads->entity().get_component<LocalAdsService>();
        // At one second, 30 frames end in mid-video and 120 are enough to see it finish.
        service->mVideoLength = 1.f;
        runner.run_frames(1);
        // Battle music is started here so that a later pause has something to act on.
        music->PlayBattleSound(true);
    }
    void WaitReady() {
        // A failed ASSERT leaves only this helper, so the calling test would run on with the flags
        // still down.
        ASSERT_TRUE(runner.run_until([&] { return ads->mIsRewardVideoReady && ads->mIsInterAdsReady; }, 600));
    }
    AdsMng::RewardAdsCallback Record() {
        // The frame is read when the callback runs, not when the video is asked for, so a test can
        // compare the two.
        return [this](bool s, int r) { results.push_back({s, r, engine.clock().frame_count()}); };
    }
    bool MusicPaused() const { return music->mSoundPlayer->is_paused(); }
};

TEST_F(AdsFixture, PlacementsBecomeReadyALittleAfterStartUp) {
    EXPECT_FALSE(ads->mIsRewardVideoReady);
    EXPECT_FALSE(ads->mIsInterAdsReady);
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->GameId(), ads->gameId);
    WaitReady();
    EXPECT_GT(engine.clock().real_time(), 1.0);
}

TEST_F(AdsFixture, AWatchedVideoPausesBattleAndMusicAndReportsOnALaterFrame) {
    WaitReady();
    service->SetScript({Script::Watched});
    // Fixes the scale before the request, so the 1 checked at the end is the value from before the
    // pause.
    engine.clock().set_time_scale(1.f);
    const std::int64_t asked = engine.clock().frame_count();
    ads->ShowRewardVideo(Record());
    EXPECT_TRUE(results.empty());  // never during the request itself
    EXPECT_EQ(engine.clock().time_scale(), 0.f);
    EXPECT_TRUE(MusicPaused());
    ASSERT_NE(service->Panel(), nullptr);
    EXPECT_TRUE(service->Panel()->active_self());

    runner.run_frames(30);  // half the video: still paused, nothing reported
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(engine.clock().time_scale(), 0.f);
    EXPECT_TRUE(MusicPaused());

    ASSERT_TRUE(runner.run_until([&] { return !results.empty(); }, 120));
    EXPECT_TRUE(results[0].status);
    EXPECT_EQ(results[0].reward, 1);
    EXPECT_GT(results[0].frame, asked);
    EXPECT_EQ(engine.clock().time_scale(), 1.f);
    EXPECT_FALSE(MusicPaused());
    EXPECT_FALSE(service->Panel()->active_self());
}

TEST_F(AdsFixture, SkippedOrMissingVideosReportFalseWithRewardOne) {
    WaitReady();
    for (Script s : {Script::Skipped, Script::NotReady}) {
        results.clear();
        service->SetScript({s});
        ads->ShowRewardVideo(Record());
        // Ten frames are far fewer than the video's length, so neither outcome may wait for it to
        // play through.
        ASSERT_TRUE(runner.run_until([&] { return !results.empty(); }, 10));
        EXPECT_FALSE(results[0].status);
        EXPECT_EQ(results[0].reward, 1);
        EXPECT_EQ(engine.clock().time_scale(), 1.f);
        EXPECT_FALSE(MusicPaused());
        // A new rewarded video loads for the next offer.
        ASSERT_TRUE(runner.run_until([&] { return service->IsPlacementReady(ads->RewardAdsPlacement); }, 600));
    }
}

TEST_F(AdsFixture, TheSkipButtonEndsTheVideoWithoutReward) {
    WaitReady();
    ads->ShowRewardVideo(Record());
    runner.run_frames(5);
    // Comes five frames in, long before the video would end by itself.
    service->Skip();
    runner.run_frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].status);
}

TEST_F(AdsFixture, ARewardedVideoClearsTheInterstitialFlag) {
    WaitReady();
    service->SetScript({Script::Skipped});
    ads->ShowRewardVideo(Record());
    // Checked before any frame runs: the flag drops within the request itself.
    EXPECT_FALSE(ads->mIsInterAdsReady);
    int closed = 0;
    ads->ShowInterAds([&] { ++closed; });  // no interstitial ready: never called back
    // Gives a wrongly queued callback twenty frames to show up.
    runner.run_frames(20);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(ads->mIsRewardVideoReady);  // nothing clears the rewarded flag

    // The service announces the still-loaded interstitial again, and it plays.
    ASSERT_TRUE(runner.run_until([&] { return ads->mIsInterAdsReady; }, 600));
    ads->ShowInterAds([&] { ++closed; });
    ASSERT_TRUE(runner.run_until([&] { return closed == 1; }, 600));
}

TEST_F(AdsFixture, AnInterstitialCallsBackWhateverItsOutcome) {
    WaitReady();
    // The ready flag is up here, so the request reaches the service and fails there; the callback
    // still comes, once, within two frames.
    service->SetScript({Script::NotReady});
    int closed = 0;
    ads->ShowInterAds([&] { ++closed; });
    runner.run_frames(2);
    EXPECT_EQ(closed, 1);
}

}  // namespace
