// Opening a chest: how many cards, from which pools at which stage, granted and saved before the
// cards are dealt out, and what closing it does.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/castle/CardCtrl.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/GlobalDefine.h"
#include "game/menus/ChestPanel.h"
#include "game/menus/PopupMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Opens chests on a headless engine and checks the cards against the thresholds, the player's
// profile and the panel's widgets. A test sets the stage, builds its chest with Bare when only the
// draw matters or with Panel when widgets and timing do, and calls OnEnter. That call draws and
// grants the cards at once; the frames run by Seconds then only show them. The stage has to be set
// before OnEnter, and thresholds can carry over between openings of one chest, so tests that need
// the first rates build a new one.
class ChestFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        // The deal-out test follows GetTroopConfigById without a null check, so the troop table
        // has to be loaded before any chest is drawn.
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        // A fixed seed makes the draws repeat from run to run, which keeps the share tests from
        // failing by chance.
        engine::Random::seed(1234);
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
    }
    void TearDown() override {
        // The runner was built on the engine, so it goes first, and the data folder's fixture is
        // taken down after both.
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }
    // Writes only the preference. A chest already built follows the new stage at its next OnEnter.
    void Stage(int stage) { engine::prefs().set_int(GlobalDefine::PREF_PLAYER_STAGE, stage); }
    // A chest with no scene parts at all, as the headless spending policy uses it.
    ChestMenuCtrl* Bare() {
        ChestMenuCtrl* c = mEngine->create("Chest")->add_component<ChestMenuCtrl>();
        // Gives the chest the pools it draws from; with every pool empty it would hold no cards at
        // all.
        ChestMenuCtrl::SetMainScenePools(*c);
        return c;
    }
    ChestMenuCtrl* Panel() {
        engine::Entity* canvas = engine::ui::make_canvas(*mEngine, "MainCanVas");
        ChestMenuCtrl* c = ChestPanel::Create(*mEngine, &canvas->transform());
        mRunner->run_frames(1);
        return c;
    }
    static int Cards(int troop) {
        // A troop the profile has no entry for counts as 0 cards, so counts before and after a
        // chest can be compared even for a new troop.
        const ArmyDefine* a = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troop);
        return a ? a->NumOfCards : 0;
    }
    std::vector<CardCtrl*> Shown(ChestMenuCtrl* c) const {
        std::vector<CardCtrl*> out;
        // Children without a CardCtrl are skipped, and the rest keep their order under the panel,
        // so index i is the i-th card dealt.
        for (engine::Transform* t : c->mChestPanel->transform().children())
            if (auto* card = t->entity().get_component<CardCtrl>()) out.push_back(card);
        return out;
    }
    // At 60 frames a second the product is cut to a whole number, and the extra frame carries the
    // run past the moment waited for: 0.5 s runs 31 frames.
    void Seconds(float s) { mRunner->run_frames(static_cast<int>(s * 60.f) + 1); }

    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
};

// The three rates are running limits out of 100, not separate chances: 1, 5 and 15 mean 1% legend,
// 5 - 1 = 4% epic, 15 - 5 = 10% rare and 85% normal.
struct RatesCase {
    eChestType type;
    int stage;
    int cards, legend, epic, rare;
};

TEST_F(ChestFixture, CardCountAndThresholdsByChestTypeAndStage) {
    // Stages 7 and 8 lie on the two sides of the low-stage limit, for the same rare chest.
    const RatesCase cases[] = {
        {eChestType::CHEST_RARE, 8, 6, 1, 5, 15},     {eChestType::CHEST_NORMAL, 8, 4, 0, 4, 15},
        {static_cast<eChestType>(7), 8, 4, 1, 5, 15},  // a type from outside: normal count, first rates
        {eChestType::CHEST_RARE, 7, 6, 0, 2, 8},      {eChestType::CHEST_NORMAL, 1, 4, 0, 2, 8},
    };
    for (const RatesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " stage " << c.stage);
        Stage(c.stage);
        ChestMenuCtrl* chest = Bare();  // a fresh panel: the lowered thresholds stay in the fields
        chest->OnEnter(c.type, false);
        EXPECT_EQ(chest->TotalCards(), c.cards);
        EXPECT_EQ(chest->LegendTroopRate, c.legend);
        EXPECT_EQ(chest->EpicTroopRate, c.epic);
        EXPECT_EQ(chest->RareTroopRate, c.rare);
    }
}

TEST_F(ChestFixture, TheLowStageRareThresholdStaysForLaterChestsOfThePanel) {
    Stage(3);
    ChestMenuCtrl* chest = Bare();
    chest->OnEnter(eChestType::CHEST_RARE, false);
    Stage(8);
    // Stage 8 brings legend and epic back to 1 and 5, but rare keeps the 8 from stage 3. That
    // leaves 8 - 5 = 3 in 100 for rare cards instead of 10.
    chest->OnEnter(eChestType::CHEST_RARE, false);
    EXPECT_EQ(chest->LegendTroopRate, 1);
    EXPECT_EQ(chest->EpicTroopRate, 5);
    EXPECT_EQ(chest->RareTroopRate, 8);
}

// Many chests from one seed: what pools the cards came from, against the stated chances.
std::map<int, int> RarityShares(ChestMenuCtrl* chest, eChestType type, int chests) {
    std::map<int, int> byRarity;
    for (int i = 0; i < chests; ++i) {
        chest->OnEnter(type, false);
        // Repeated draws are merged into one entry, so the entry's count is added rather than 1. A
        // rarity that was never drawn gets no key: callers test its absence with count(), and at()
        // would throw.
        for (const auto& [id, count] : chest->TroopDict()) byRarity[chest->GetTroopType(id)] += count;
    }
    return byRarity;
}

TEST_F(ChestFixture, NormalChestNeverHoldsALegendAndTheSharesFollowTheThresholds) {
    Stage(8);
    ChestMenuCtrl* chest = Bare();
    const auto normal = RarityShares(chest, eChestType::CHEST_NORMAL, 500);  // 2,000 cards
    EXPECT_EQ(normal.count(3), 0u);
    // With independent draws, 2,000 cards at 4% have a standard deviation of about 0.0044, so the
    // margin of 0.015 is more than three of them.
    EXPECT_NEAR(normal.at(2) / 2000.0, 0.04, 0.015);
    EXPECT_NEAR(normal.at(1) / 2000.0, 0.11, 0.025);
    EXPECT_NEAR(normal.at(0) / 2000.0, 0.85, 0.03);

    ChestMenuCtrl* rare = Bare();
    const auto rareShares = RarityShares(rare, eChestType::CHEST_RARE, 500);  // 3,000 cards
    // About 30 legends are expected in 3,000 cards, so the entry that at(3) reads on the next line
    // is there.
    EXPECT_GT(rareShares.at(3), 0);
    EXPECT_NEAR(rareShares.at(3) / 3000.0, 0.01, 0.007);
    EXPECT_NEAR(rareShares.at(2) / 3000.0, 0.04, 0.015);
}

TEST_F(ChestFixture, LowStagesGiveNoLegendAndFewerRares) {
    Stage(7);
    ChestMenuCtrl* chest = Bare();
    const auto shares = RarityShares(chest, eChestType::CHEST_RARE, 500);
    EXPECT_EQ(shares.count(3), 0u);
    // The low-stage limits are 0, 2 and 8, even for a rare chest: 2% epic and 8 - 2 = 6% rare, or
    // about 60 and 180 of the 3,000 cards.
    EXPECT_NEAR(shares.at(2) / 3000.0, 0.02, 0.01);
    EXPECT_NEAR(shares.at(1) / 3000.0, 0.06, 0.015);
}

TEST_F(ChestFixture, RepeatedDrawsMergeIntoOneEntryAndOneCard) {
    Stage(8);
    ChestMenuCtrl* chest = Panel();
    // One troop in every pool: all six cards of the rare chest are that troop.
    chest->ListNormalTroopId = chest->ListRareTroopId = chest->ListEpicTroopID = chest->ListLegendTroopID = {2};
    // The grant is checked as a difference, so it does not matter how many of these cards the
    // profile already held.
    const int before = Cards(2);
    chest->OnEnter(eChestType::CHEST_RARE, false);
    ASSERT_EQ(chest->TroopDict(), (std::vector<std::pair<int, int>>{{2, 6}}));
    EXPECT_EQ(Cards(2), before + 6);
    // The steps follow one another: the burst, the claim button, then one card delay for each
    // entry. Six merged cards are one entry and need a single delay.
    Seconds(ChestMenuCtrl::BURST_DELAY + ChestMenuCtrl::CLAIM_DELAY + ChestMenuCtrl::CARD_DELAY);
    const auto shown = Shown(chest);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->mValueTxt->text, "6");
}

TEST_F(ChestFixture, CardsAreSavedBeforeTheyAreShownAndDealtOutInDrawOrder) {
    Stage(8);
    ChestMenuCtrl* chest = Panel();
    chest->OnEnter(eChestType::CHEST_RARE, false);
    // This is a copy, so the expected order stays put while the frames run.
    const auto drawn = chest->TroopDict();
    EXPECT_TRUE(Shown(chest).empty());
    EXPECT_TRUE(chest->mChestImage->entity().active_self());
    EXPECT_EQ(chest->mChestImage->sprite, chest->SpriteRareChest);

    // The save file already has them: leaving now loses nothing.
    std::map<int, int> saved;
    // The counts in memory are noted first; after the reload they can match only if the grant had
    // reached the save file.
    for (const auto& [id, n] : drawn) saved[id] = Cards(id);
    ReloadProfile();
    for (const auto& [id, n] : drawn) EXPECT_EQ(Cards(id), saved[id]) << "troop " << id;
    // back() on an empty list is undefined, so the test stops here if no event was sent.
    ASSERT_FALSE(AnalyticsMng::Instance().GetSentEvents().empty());
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back(), (AnalyticsMng::Event{"OpenChest", "ChestType", 1}));

    Seconds(ChestMenuCtrl::BURST_DELAY);
    EXPECT_FALSE(chest->mChestImage->entity().active_self());
    // The claim button must still be hidden once the chest image has gone; it has a delay of its
    // own after the burst.
    EXPECT_FALSE(chest->mClaimBtn->active_self());
    Seconds(ChestMenuCtrl::CLAIM_DELAY);
    EXPECT_TRUE(chest->mClaimBtn->active_self());
    // The wait grows with the number of different troops drawn, not with the number of cards.
    Seconds(ChestMenuCtrl::CARD_DELAY * static_cast<float>(drawn.size()));
    const auto shown = Shown(chest);
    ASSERT_EQ(shown.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(shown[i]->mValueTxt->text, std::to_string(drawn[i].second));
        EXPECT_EQ(shown[i]->mbgImg->sprite, CardCtrl::BackgroundFor(*shown[i], chest->GetTroopType(drawn[i].first)));
        EXPECT_EQ(shown[i]->mCharImg->sprite, ArmyConfig::Instance().GetTroopConfigById(drawn[i].first)->GetSpritePath());
    }

    // A second chest clears the first one's cards.
    chest->OnEnter(eChestType::CHEST_NORMAL, false);
    // No frame has run since OnEnter, so the old cards must be gone within the call itself.
    EXPECT_TRUE(Shown(chest).empty());
    EXPECT_FALSE(chest->mClaimBtn->active_self());
}

TEST_F(ChestFixture, RarityOfAnIdAndTheCardBackground) {
    ChestMenuCtrl* chest = Bare();
    // Rarity runs from 0 for normal to 3 for legend. Ids outside the rarer pools, such as 7 and
    // 51, count as normal.
    const std::pair<int, int> rarity[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 0}, {51, 0}};
    for (const auto& [id, type] : rarity) EXPECT_EQ(chest->GetTroopType(id), type) << "troop " << id;
    CardCtrl card;
    EXPECT_EQ(CardCtrl::BackgroundFor(card, 1), card.mBlueBg);
    EXPECT_EQ(CardCtrl::BackgroundFor(card, 2), card.mYellowBg);
    EXPECT_EQ(CardCtrl::BackgroundFor(card, 3), card.mPupureBg);
    EXPECT_EQ(CardCtrl::BackgroundFor(card, 0), card.mGreenBg);
    // A rarity outside 1 to 3 falls back to the green card of the normal troops.
    EXPECT_EQ(CardCtrl::BackgroundFor(card, 9), card.mGreenBg);
}

TEST_F(ChestFixture, AnEmptyPoolGivesItsCardFromTheNextCommonerOne) {
    Stage(8);
    ChestMenuCtrl* chest = Bare();
    chest->ListLegendTroopID.clear();
    chest->ListEpicTroopID.clear();
    chest->ListRareTroopId.clear();
    chest->OnEnter(eChestType::CHEST_RARE, false);
    // The chest keeps its full six cards, since a draw that lands on an empty pool is moved on and
    // not dropped.
    EXPECT_EQ(chest->TotalCards(), 6);
    for (const auto& [id, n] : chest->TroopDict()) EXPECT_EQ(chest->GetTroopType(id), 0);

    chest->ListNormalTroopId.clear();
    chest->OnEnter(eChestType::CHEST_RARE, false);
    // With the normal pool empty too there is nothing left to fall back on, and the chest opens
    // with no cards instead of failing.
    EXPECT_EQ(chest->TotalCards(), 0);
}

TEST_F(ChestFixture, ClosingHidesThePanelAndOffersTheRatingOnlyAfterARareChest) {
    Stage(8);
    PopupMng* popups = PopupMng::Create(*mEngine);
    ChestMenuCtrl* chest = Panel();
    chest->OnEnter(eChestType::CHEST_NORMAL, false);
    chest->OnExit();
    EXPECT_FALSE(chest->entity().active_self());
    EXPECT_FALSE(popups->mRatePopup->active_self());
    // The chest is closed before any frame has run, so the dealing must be called off by OnExit
    // itself.
    EXPECT_FALSE(chest->IsShowingCards());

    chest->OnEnter(eChestType::CHEST_RARE, false);
    chest->OnExit();
    EXPECT_TRUE(popups->mRatePopup->active_self());

    // The popup is still up from the last chest; left open, it would fail the final check whatever
    // the rated flag does.
    popups->HideRateGame();
    engine::prefs().set_int(GlobalDefine::PREF_PLAYER_RATED, 1);
    chest->OnEnter(eChestType::CHEST_RARE, false);
    chest->OnExit();
    EXPECT_FALSE(popups->mRatePopup->active_self());
}

TEST_F(ChestFixture, ClosingABoughtChestEndsNoBattleAndAWonOneDoes) {
    Stage(9);
    // The battle table is loaded before the manager is built, so it is in place when the manager
    // comes up.
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    CastleDefenceMng* gp = nullptr;
    mEngine->build([&] { gp = mEngine->create("GamePlay")->add_component<CastleDefenceMng>(); });
    ChestMenuCtrl* chest = Panel();
    ASSERT_EQ(ChestMenuCtrl::CastleStage(), 9);
    const auto wins = [] {
        int n = 0;
        for (const auto& ev : AnalyticsMng::Instance().GetSentEvents()) n += ev.name == "WinLvl";
        return n;
    };

    gp->OnBuyChest();
    EXPECT_EQ(chest->TotalCards(), 4);
    EXPECT_FALSE(chest->FromBattle);
    // The purchase must be the last event sent, so it is checked before OnExit can add another.
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back(), (AnalyticsMng::Event{"BuyChest", "Lvl", 9}));
    chest->OnExit();
    EXPECT_EQ(gp->GetBattleCounter(), 0);
    EXPECT_EQ(wins(), 0);

    // The same panel is used again with only the battle flag changed, so the counter and the
    // WinLvl event can come from that flag alone.
    chest->OnEnter(eChestType::CHEST_NORMAL, true);
    chest->OnExit();
    EXPECT_EQ(gp->GetBattleCounter(), 1);
    EXPECT_EQ(wins(), 1);
}

}  // namespace
