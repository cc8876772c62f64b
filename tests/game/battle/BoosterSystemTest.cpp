/*
 * Drives the booster menu of a stage 3 battle: drawing an offer, paying for a redraw, choosing the
 * low or the high booster, and restarting. The tests call the controllers' handlers directly
 * instead of sending input, then step the engine so that timers, advertisements and spawns can
 * run. Results are read from several places that must agree: the booster held by GamePlay, the
 * menu and icon entities, the coin count in the profile and the sent analytics events.
 */
#include "GamePlayFixture.h"

#include "engine/ui/Selectable.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"

#include <map>

namespace {

class BoosterSystemTest : public GamePlayFixture {
protected:
    // The base set-up must come first, because it creates the engine and the profile. Open(3) then
    // builds the scene in which the controller is looked up.
    void SetUp() override {
        GamePlayFixture::SetUp();
        Open(3);
        sys = eng->find_any("BoosterSystem")->get_component<BoosterSystemCtrl>();
    }
    // Visibility is read from the parent of the list, since that is the entity whose active state
    // is switched when the menu opens or closes.
    bool MenuShown() { return sys->mListBoostUI->parent()->active_self(); }
    void SetCoins(int n) {
        Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
        // Adds the difference to the present amount, so the balance ends at exactly n; from 500
        // coins, SetCoins(300) adds -200.
        inv.AddItem(ITEM_COIND, n - inv.GetQuantityById(ITEM_COIND));
    }
    LocalAdsService* Ads() { return dynamic_cast<LocalAdsService*>(GameFeatures::AdsMng::Instance()->Service()); }
    BoosterSystemCtrl* sys = nullptr;
};

TEST_F(BoosterSystemTest, DrawChancesFollowTheThresholds) {
    std::map<eBoosterType, int> n;
    // Feeds in every draw value from 0 to 98 once, so the tallies are exact shares without
    // randomness: 5 + 10 + 25 + 25 + 34 = 99.
    for (int r = 0; r < 99; ++r) ++n[sys->TypeForDraw(r)];
    EXPECT_EQ(n[BOOST_ARCHER_RANGE], 5);
    EXPECT_EQ(n[BOOST_ATK_SPD], 10);
    EXPECT_EQ(n[BOOST_ATK], 25);
    EXPECT_EQ(n[BOOST_DEF], 25);
    EXPECT_EQ(n[BOOST_MOVE_SPD], 34);
    // count() is used because operator[] would insert the missing key. The result shows that no
    // draw value leads to this type.
    EXPECT_EQ(n.count(BOOST_ARCHER_ATK), 0u);
}

// Forty redraws in a row make a chance repeat very likely to show up. The offered items are
// fetched again on each pass because a redraw replaces the offer.
TEST_F(BoosterSystemTest, OfferIsTheLowAndHighOfOneTypeAndARedrawNeverRepeatsIt) {
    for (int i = 0; i < 40; ++i) {
        auto items = sys->OfferedItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0]->mBoostType, sys->mCurrentType);
        EXPECT_EQ(items[1]->mBoostType, sys->mCurrentType);
        EXPECT_EQ(items[0]->mBoostLevel, BOOST_LEVEL_LOW);
        EXPECT_EQ(items[1]->mBoostLevel, BOOST_LEVEL_HIGH);
        EXPECT_GT(items[1]->mBoostValue, items[0]->mBoostValue);
        const eBoosterType before = sys->mCurrentType;
        sys->GenRandomItem();
        EXPECT_NE(sys->mCurrentType, before);
        Step(1);
    }
}

TEST_F(BoosterSystemTest, RedrawCostsThreeHundredCoinsAndIsRefusedBelow) {
    // Exactly the price, so the redraw must be accepted and leave 0 coins. The 299 further down
    // tests the other side of the same limit.
    SetCoins(300);
    const eBoosterType before = sys->mCurrentType;
    sys->RefreshBoostItems();
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 0);
    EXPECT_NE(sys->mCurrentType, before);
    EXPECT_TRUE(std::filesystem::exists(mData / "p.abx"));  // saved at once

    SetCoins(299);
    // Taken after the paid redraw, so the comparison below shows that the refused one left the
    // offer alone as well as the coins.
    const eBoosterType now = sys->mCurrentType;
    sys->RefreshBoostItems();
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 299);
    EXPECT_EQ(sys->mCurrentType, now);
    EXPECT_FALSE(sys->mRefreshBtn->get_component<engine::ui::Button>()->interactable());
    ASSERT_NE(PopupMng::Instance(), nullptr);
    EXPECT_TRUE(PopupMng::Instance()->IsPopupShown());
    EXPECT_EQ(PopupMng::Instance()->mTextInfo->text, BoosterSystemCtrl::NO_COIN_TEXT);
}

TEST_F(BoosterSystemTest, LowBoosterIsAppliedAtOnceWithItsIcon) {
    Step(1);
    BoosterItemCtrl* low = sys->OfferedItems()[0];
    low->OnBoostSlected();
    EXPECT_EQ(gp->GetBooster(), low);
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(sys->mplayBtn->active_self());
    ASSERT_EQ(sys->mBoosterIcon->transform().child_count(), 1);
    engine::Transform* icon = sys->mBoosterIcon->transform().child(0);
    EXPECT_EQ(icon->local_scale(), glm::vec3(BoosterSystemCtrl::ICON_SCALE, BoosterSystemCtrl::ICON_SCALE, 1.f));
    EXPECT_EQ(icon->local_position(), glm::vec3(0.f));

    // Troops spawned from now on carry it.
    gp->StartBattle();
    // Thirty frames, enough for the initial troops to be on the field before they are counted.
    StepSeconds(0.5);
    int withBooster = 0;
    for (engine::Entity* e : eng->find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>())
            withBooster += c->mBooster && c->mBooster->type == low->mBoostType && c->mBooster->value == low->mBoostValue;
    EXPECT_EQ(withBooster, PlayerProfile::Instance().GetTotalInitTroop());
}

TEST_F(BoosterSystemTest, HighBoosterNeedsTheWholeAdvertisement) {
    StepSeconds(2.0);  // the rewarded video becomes ready
    ASSERT_TRUE(GameFeatures::AdsMng::Instance()->IsRewardAdsReady());
    // The first showing is skipped and the second is watched to the end, so one test covers both
    // the refusal and the reward.
    Ads()->SetScript({LocalAdsService::AdScript::Skipped, LocalAdsService::AdScript::Watched});
    BoosterItemCtrl* high = sys->OfferedItems()[1];
    high->OnBoostSlected();
    StepSeconds(0.5);
    EXPECT_EQ(gp->GetBooster(), nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(SentCount("SelectHighBoost"), 0);

    // After the skipped showing, another video has to become ready before the button can be tried
    // again.
    StepSeconds(2.0);
    ASSERT_TRUE(GameFeatures::AdsMng::Instance()->IsRewardAdsReady());
    high->OnBoostSlected();
    // The length comes from a default-constructed service, so the wait follows that default if it
    // changes; the extra half second lets the reward arrive.
    StepSeconds(LocalAdsService().mVideoLength + 0.5);
    EXPECT_EQ(gp->GetBooster(), high);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(SentCount("SelectHighBoost"), 1);
    // The chosen high booster's icon drops its advertisement badge.
    engine::Transform* icon = sys->mBoosterIcon->transform().child(0);
    // Guards the access to child 1 below, which needs at least two children.
    ASSERT_GT(icon->child_count(), 1);
    EXPECT_FALSE(icon->child(1)->entity().active_self());
}

TEST_F(BoosterSystemTest, HighButtonIsCoveredWhileNoAdvertisementIsReady) {
    // Buttons made at scene start: no video is ready yet.
    Step(1);
    // A precondition: if a video were ready this early, the checks on the covered button would
    // prove nothing.
    ASSERT_FALSE(GameFeatures::AdsMng::Instance()->IsRewardAdsReady());
    auto items = sys->OfferedItems();
    EXPECT_FALSE(items[0]->mDisablePanel->active_self());
    EXPECT_TRUE(items[1]->mDisablePanel->active_self());
    EXPECT_FALSE(items[1]->entity().get_component<engine::ui::Button>()->interactable());
}

TEST_F(BoosterSystemTest, RestartShowsTheMenuAgainWithoutTheIconOrTheBooster) {
    Step(1);
    sys->OfferedItems()[0]->OnBoostSlected();
    // Remembered before the battle starts, to show that the restart brings back the same offer.
    const eBoosterType offered = sys->mCurrentType;
    gp->StartBattle();
    gp->RestartBattle();
    Step(1);
    EXPECT_EQ(gp->GetBooster(), nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(sys->mplayBtn->active_self());
    EXPECT_EQ(sys->mBoosterIcon->transform().child_count(), 0);
    EXPECT_EQ(sys->mCurrentType, offered);  // not re-drawn
}

}  // namespace
