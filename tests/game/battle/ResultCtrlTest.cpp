// The result popup: the staged reveal, the stars, the reward rows and the advertisement doubling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/app/GameContext.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/GamePlay.h"
#include "game/data/RewardConfig.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/MenuMng.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// Members are built top down and destroyed bottom up, so the runner goes before the engine it
// drives, and the engine before the context. The three raw pointers refer to objects living in the
// engine and are not deleted here.
struct ResultFixture : ::testing::Test {
    GameContext context;  // before the engine: its objects read the profile
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    GameFeatures::AdsMng* ads = nullptr;
    BattleResultCtrl* result = nullptr;
    GamePlay* gp = nullptr;

    ResultFixture() {
        ads = GameFeatures::AdsMng::Create(engine);
        // Half a second is about 30 frames, which keeps the waits in the advertisement tests
        // short.
        ads->entity().get_component<LocalAdsService>()->mVideoLength = 0.5f;
        engine::Entity* mainUI = engine::ui::make_canvas(engine, "MainUI");
        engine.build([&] { gp = engine.create("GamePlay")->add_component<GamePlay>(); });
        result = BattleResultCtrl::Create(engine, &mainUI->transform());
        gp->mBattleResultPopup = result;  // the controller listens to its result screen from its start
        // The popup hands over done and the slide passes it on to the menu transition, so the
        // reveal can wait until the slide has ended.
        result->mSlideIn = [](engine::Entity& screen, std::function<void()> done) {
            MenuMng::PlayMenuTransition(&screen, E_ANIM_VERTICAL_RTL, E_JUMP_IN, std::move(done));
        };
        runner.run_frames(1);
    }
    // ASSERT_TRUE needs a void function, and on failure it leaves Fill, not the calling test. The
    // wait comes before InitReward because the advertisement button depends on a ready video.
    void Fill(bool adsReady) {
        if (adsReady) {
            ASSERT_TRUE(runner.run_until([&] { return ads->mIsRewardVideoReady; }, 600));
        }
        RewardConfig reward;
        reward.Set(ITEM_COIND, 10);
        result->SetDetailInfo(1, 20, 3);
        result->InitReward(reward, 40);  // first win of stage 20
        result->SetStar(1);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        // A destroyed object can stay among the children until the frame ends, so rows already
        // replaced are skipped.
        for (engine::Transform* c : result->mRewardContent->transform().children())
            if (!c->entity().is_destroying()) out.push_back(c->find("Text_Value")->entity().get_component<engine::ui::Text>()->text);
        return out;
    }
    bool Shown(const engine::Ref<engine::ui::Text>& t) const { return t->entity().active_self(); }
};

TEST_F(ResultFixture, RevealsFiguresStarsRewardsThenButtonsOneAfterAnother) {
    Fill(false);
    result->OnEnter();
    EXPECT_TRUE(result->entity().active_self());
    EXPECT_FALSE(result->mStarsObj->active_self());
    EXPECT_FALSE(Shown(result->mBossKillTxt));
    EXPECT_EQ(result->RevealStage(), 0);

    // The 0.3 s slide in from the right, then 0.15 s per label and 0.2 s per group.
    std::vector<int> stageAt;
    // Ninety frames are 1.5 s, enough for the 0.3 s slide, three labels at 0.15 s and three groups
    // at 0.2 s, 1.35 s together. Only changes are stored, so a stage held for many frames appears
    // once.
    for (int i = 0; i < 90; ++i) {
        runner.run_frames(1);
        if (stageAt.empty() || stageAt.back() != result->RevealStage()) stageAt.push_back(result->RevealStage());
    }
    // The stage is read between frames and goes from 4 straight to 6; a 5 is never seen there.
    EXPECT_EQ(stageAt, (std::vector<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(result->RevealStage(), 6);
    EXPECT_TRUE(Shown(result->mBossKillTxt) && Shown(result->mEneyKillTxt) && Shown(result->mTroopDieTxt));
    EXPECT_TRUE(result->mStarsObj->active_self());
    EXPECT_TRUE(result->mButtonLayer->active_self());
    EXPECT_EQ(result->mRewardLayer->transform().local_scale(), glm::vec3(1.f));
    EXPECT_EQ(result->mBossKillTxt->text, "Bosses Killed: 1");
    EXPECT_EQ(result->mTroopDieTxt->text, "Troops Lost: 3");
}

TEST_F(ResultFixture, EachElementGrowsFromHalfSizeInTurn) {
    Fill(false);
    result->OnEnter();
    runner.run_frames(19);  // the slide is over: the boss label has begun, the enemy label not yet
    EXPECT_EQ(result->RevealStage(), 0);
    EXPECT_TRUE(Shown(result->mBossKillTxt));
    EXPECT_FALSE(Shown(result->mEneyKillTxt));
    EXPECT_LT(result->mBossKillTxt->transform().local_scale().x, 1.f);
    // 28 frames are 0.47 s, just past 0.3 + 0.15 s. The stage counts finished elements, so it
    // turns 1 when the boss label is done and the enemy label begins.
    runner.run_frames(9);
    EXPECT_EQ(result->RevealStage(), 1);
    EXPECT_TRUE(Shown(result->mEneyKillTxt));
    EXPECT_FALSE(result->mButtonLayer->active_self());
}

TEST_F(ResultFixture, StarsByCount) {
    Fill(false);
    // A star is lit when its first child is active; the star object itself is not what is counted.
    const auto lit = [&] {
        int n = 0;
        for (auto* s : {result->m1star.get(), result->m2star.get(), result->m3star.get()})
            n += s->transform().child(0)->entity().active_self() ? 1 : 0;
        return n;
    };
    // Counts outside 1 to 3, here 0 and 7, end with all three stars lit.
    for (auto [num, expect] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {0, 3}, {7, 3}}) {
        result->SetStar(num);
        EXPECT_EQ(lit(), expect) << num;
    }
    // Going back from three stars to one must also darken the others: an unlit star's own image
    // has red at 65/255, a lit one is plain white.
    result->SetStar(1);
    EXPECT_FLOAT_EQ(result->m3star->get_component<engine::ui::Image>()->color.r, 65.f / 255.f);
    EXPECT_EQ(result->m1star->get_component<engine::ui::Image>()->color, glm::vec4(1.f));
}

TEST_F(ResultFixture, AWatchedAdvertisementDoublesTheRowsAndTheClaim) {
    Fill(true);
    EXPECT_TRUE(result->mAdsBtn->active_self());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"55", "40"}));
    ads->entity().get_component<LocalAdsService>()->SetScript({LocalAdsService::AdScript::Watched});
    result->PlayRewardAds();
    EXPECT_FALSE(result->mAdsBtn->active_self());  // one attempt per battle
    // The doubling waits for the video to end, then shows in both places: 55 and 40 become 110 and
    // 80, and the multiplier in gp becomes 2.
    ASSERT_TRUE(runner.run_until([&] { return gp->X_RewardValue == 2; }, 120));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"110", "80"}));
}

TEST_F(ResultFixture, ASkippedAdvertisementChangesNothingButTheButton) {
    Fill(true);
    ads->entity().get_component<LocalAdsService>()->SetScript({LocalAdsService::AdScript::Skipped});
    result->PlayRewardAds();
    // One second is twice the video's length, so the skipped video has had time to report.
    runner.run_frames(60);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"55", "40"}));
    EXPECT_EQ(gp->X_RewardValue, 1);
    EXPECT_FALSE(result->mAdsBtn->active_self());
}

TEST_F(ResultFixture, NoReadyVideoNoButton) {
    // Without the wait only the constructor's single frame has run, too few for a video to be
    // ready.
    Fill(false);
    EXPECT_FALSE(ads->mIsRewardVideoReady);
    EXPECT_FALSE(result->mAdsBtn->active_self());
}

}  // namespace
