// The Infinity scene's chest and victory menus with the rewarded video scripted: what a chest
// holds and pays, the tripled victory, and that every path ends in the victory menu.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityRules.h"
#include "game/infinity/InfinityVictoryMenu.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"
#include "tests/game/infinity/InfinityFixture.h"
#include "tests/game/infinity/ScriptedDraw.h"

using Script = LocalAdsService::AdScript;

namespace {
// Adds the scripted video service to the fixture. Its helpers work on the loaded scene, so
// `Open()` has to come first, and a script has to be set before the menu asks for its video.
class InfinityMenusTest : public InfinityFixture {
protected:
    // The service is a component on the same entity as the ads manager, so it is reached through
    // that manager.
    LocalAdsService* Ads() { return GameFeatures::AdsMng::Instance()->entity().get_component<LocalAdsService>(); }
    void WaitForAds() {
        // A video needs time to become ready, so up to 600 frames, 10 seconds, are run until the
        // manager reports one.
        for (int i = 0; i < 600 && !GameFeatures::AdsMng::Instance()->IsRewardAdsReady(); ++i) Step(1);
        ASSERT_TRUE(GameFeatures::AdsMng::Instance()->IsRewardAdsReady());
    }
    // A won level 1 that dropped a normal chest, its menu open.
    void WinWithAChest() {
        Steer();
        StartLevel(1);
        // Changed only after the start, so the enemies are drawn with the earlier value and the
        // win draws the chest with 30.
        mPercent = 30;
        StepSeconds(0.5);
        KillAll(VIRUS);
        // The chest menu opens about two seconds after the win, so the wait goes just past that.
        StepSeconds(2.1);
        ASSERT_TRUE(gm->mChestMenu->IsOpen());
    }
    static std::string Shown(const engine::ui::Text* t) { return t ? t->text : std::string("<none>"); }
};
}  // namespace

TEST_F(InfinityMenusTest, ChestRewardsByTypeWithTheirTitles) {
    Open();
    struct Case {
        int type, coinDraw, cashDraw, coins, cash;
        const char* title;
    };
    // Types 1 and 2 use the same draws, 300 and 22, so the step from 1350 to 2250 coins and from
    // 42 to 62 cash comes from the type alone.
    const Case cases[] = {
        {0, 200, 20, 600, 30, "You get a chest. Open it?"},
        {1, 300, 22, 1350, 42, "You get a rare chest. Open it?"},
        {2, 300, 22, 2250, 62, "You get a epic chest. Open it?"},
    };
    InfinityBattleChestMenu* menu = gm->mChestMenu.get();
    for (const Case& c : cases) {
        ScriptedDraw d;
        // The order matters: the menu draws the coins first and the cash second.
        d.values = {c.coinDraw, c.cashDraw};
        menu->mDraw = d.Fn();
        // The same menu is entered again for each case without being closed, so every entry must
        // replace the rewards, title and picture of the one before.
        menu->OnEnter(5, c.type);
        EXPECT_EQ(menu->mCoinReward, c.coins) << "type " << c.type;
        EXPECT_EQ(menu->mCashReward, c.cash) << "type " << c.type;
        EXPECT_EQ(Shown(menu->mTextTitle.get()), c.title);
        EXPECT_EQ(Shown(menu->mRewardCanvas->transform().find_deep("CoinTxt")->entity().get_component<engine::ui::Text>()),
                  std::to_string(c.coins));
        EXPECT_EQ(menu->mChestImage->sprite, menu->ListChestImg[static_cast<std::size_t>(c.type)]);
        EXPECT_FALSE(menu->IsRewardShown());
        EXPECT_TRUE(menu->mOpenBtn->active_self());
        EXPECT_FALSE(menu->mClaimBtn->active_self());
    }
}

TEST_F(InfinityMenusTest, AWatchedVideoOpensTheChestAndItsClaimPaysThenTheVictoryComes) {
    Open();
    WaitForAds();
    // A short video keeps the wait small; the second stepped after `OnOpen()` covers it.
    Ads()->mVideoLength = 0.5f;
    WinWithAChest();
    InfinityBattleChestMenu* menu = gm->mChestMenu.get();
    const int coins = Held(ITEM_COIND), cash = Held(ITEM_CASH);
    Ads()->SetScript({Script::Watched});
    menu->OnOpen();
    StepSeconds(1.0);
    ASSERT_TRUE(menu->IsRewardShown());
    EXPECT_FALSE(menu->mChestImage->entity().active_self());
    EXPECT_TRUE(menu->mClaimBtn->active_self());
    menu->OnClaim();
    // The victory must wait for the chest's payment, which arrives about a second after the claim.
    EXPECT_FALSE(gm->mVictoryMenu->IsOpen());
    StepSeconds(1.1);
    EXPECT_EQ(Held(ITEM_COIND), coins + menu->mCoinReward);
    EXPECT_EQ(Held(ITEM_CASH), cash + menu->mCashReward);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(gm->mVictoryMenu->IsOpen());
    EXPECT_FALSE(gm->mChest);
    EXPECT_EQ(ReloadProfile().GetInventoryProfile().GetQuantityById(ITEM_CASH), cash + menu->mCashReward);
}

TEST_F(InfinityMenusTest, ASkippedVideoOrASkipGivesNothingAndGoesOnToTheVictory) {
    for (const bool skipButton : {false, true}) {
        SCOPED_TRACE(skipButton ? "skip button" : "video skipped");
        // Each pass needs its own scene and profile. This call undoes the set-up before it, and
        // the last `SetUp()` is matched by the test framework's own tear-down.
        TearDown();
        SetUp();
        Open();
        WaitForAds();
        Ads()->mVideoLength = 0.5f;
        WinWithAChest();
        const int coins = Held(ITEM_COIND), cash = Held(ITEM_CASH);
        if (skipButton) {
            gm->mChestMenu->OnSkip();
        } else {
            Ads()->SetScript({Script::Skipped});
            gm->mChestMenu->OnOpen();
        }
        // Long enough for both ways: the half-second video and the immediate skip.
        StepSeconds(1.5);
        EXPECT_FALSE(gm->mChestMenu->IsOpen());
        EXPECT_TRUE(gm->mVictoryMenu->IsOpen());
        EXPECT_EQ(Held(ITEM_COIND), coins);
        EXPECT_EQ(Held(ITEM_CASH), cash);
    }
}

TEST_F(InfinityMenusTest, WithoutAVideoTheChestStaysOfferedAndThePlayerIsTold) {
    Open();
    Steer();
    StartLevel(1);
    mPercent = 30;
    StepSeconds(0.5);
    KillAll(VIRUS);
    StepSeconds(2.1);
    ASSERT_TRUE(gm->mChestMenu->IsOpen());
    // Cleared right before the press with no frame between, so the manager cannot have a new video
    // ready by then.
    GameFeatures::AdsMng::Instance()->mIsRewardVideoReady = false;
    gm->mChestMenu->OnOpen();
    EXPECT_TRUE(PopupMng::Instance()->IsPopupShown());
    EXPECT_EQ(Shown(PopupMng::Instance()->mTextInfo.get()), "No Ads available.");
    // A missing video must not cost the player the chest: the menu stays open and can be tried
    // again.
    EXPECT_TRUE(gm->mChestMenu->IsOpen());
    EXPECT_TRUE(gm->mChestMenu->mOpenBtn->active_self());
}

TEST_F(InfinityMenusTest, TheTripleVideoTriplesTheVictoryOnceAndTheClaimPaysIt) {
    Open();
    WaitForAds();
    Ads()->mVideoLength = 0.5f;
    InfinityVictoryMenu* v = gm->mVictoryMenu.get();
    // The menu is entered by hand without a battle, so its reward is exactly the 400 coins and 2
    // gems given next.
    v->OnEnter();
    v->SetReward(400, 2);
    EXPECT_EQ(Shown(v->mRewardText.get()), "x400");
    EXPECT_FALSE(v->IsOptionShown());
    // The results are used up in order, one for each video: the first press is skipped, the second
    // watched.
    Ads()->SetScript({Script::Skipped, Script::Watched});
    v->PlayX3Ads();
    StepSeconds(2.0);
    // Skipped: nothing changes, the offer stays.
    EXPECT_EQ(v->mNumOfCoin, 400);
    EXPECT_TRUE(v->mClaimx3Btn->active_self());
    v->PlayX3Ads();
    StepSeconds(2.0);
    // 3 x 400 = 1200 coins and 3 x 2 = 6 gems. The button then disappears, so the reward cannot be
    // tripled again.
    EXPECT_EQ(v->mNumOfCoin, 1200);
    EXPECT_EQ(v->mNumOfInfinityGem, 6);
    EXPECT_EQ(Shown(v->mRewardText.get()), "x1200");
    EXPECT_EQ(Shown(v->mInfinityGemRewardTxt.get()), "x6");
    EXPECT_FALSE(v->mClaimx3Btn->active_self());
    const int coins = Held(ITEM_COIND), gems = Held(ITEM_INFINITY_GEM);
    v->OnClaim();
    v->OnClaim();  // a second press pays nothing more
    // Payment is delayed, so a second one would also have landed by the end of this wait and shown
    // as 2400 coins.
    StepSeconds(1.1);
    EXPECT_EQ(Held(ITEM_COIND), coins + 1200);
    EXPECT_EQ(Held(ITEM_INFINITY_GEM), gems + 6);
    EXPECT_TRUE(v->IsOptionShown());
}
