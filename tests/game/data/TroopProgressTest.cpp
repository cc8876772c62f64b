// The troop pages' rules on a profile: card and coin prices of a level-up and its refusals, the
// one-card unlock, the arrows' walk, the initial troops' doubling price, the choices, and a
// bought troop that must not lose its levels when it is granted again.
#include "DataTestSupport.h"

#include "engine/io/Preferences.h"
#include "game/data/GlobalDefine.h"
#include "game/data/TroopProgress.h"

namespace {

class TroopProgressTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    }
    static PlayerProfile& P() { return PlayerProfile::Instance(); }
    static ArmyProfile& Army() { return P().GetArmyProfile(); }
    static int Coins() { return P().GetInventoryProfile().GetQuantityById(ITEM_COIND); }
    static void SetCoins(int n) { P().GetInventoryProfile().AddItem(ITEM_COIND, n - Coins()); }
    static void SetTroop(int id, int level, int cards) {
        Army().AddTroopCards(id, 0);
        ArmyDefine* a = Army().GetArmyDefineById(id);
        a->ArmyLevel = level;
        a->NumOfCards = cards;
    }
    static const ArmyDefine& Troop(int id) { return *Army().GetArmyDefineById(id); }
    static int Cost(int id, int level) { return ArmyConfig::Instance().GetTroopConfigById(id)->GetConfigBylevel(level)->mUpgradeCost; }
};

TEST_F(TroopProgressTest, TheNextStepCostsFiveCardsPerLevelAndTheNextLevelsCoins) {
    SetTroop(2, 3, 14);
    const auto price = TroopProgress::NextLevelPrice(P(), 2);
    ASSERT_TRUE(price.has_value());
    EXPECT_EQ(price->cards, 15);  // 5 x 3, whatever the table's mCardRequired says
    EXPECT_EQ(price->coins, Cost(2, 4));
    SetTroop(3, 0, 9);
    EXPECT_FALSE(TroopProgress::NextLevelPrice(P(), 3).has_value());  // locked
    EXPECT_FALSE(TroopProgress::NextLevelPrice(P(), 6).has_value());  // never seen
    SetTroop(4, TroopConfig::MAX_GENERATED_LEVEL, 999);
    EXPECT_FALSE(TroopProgress::NextLevelPrice(P(), 4).has_value());  // the top level
    EXPECT_FALSE(TroopProgress::LevelUp(P(), 4));
    EXPECT_EQ(Troop(4).ArmyLevel, TroopConfig::MAX_GENERATED_LEVEL);
}

// A level-up needs the cards and the coins both; short of either nothing is taken (it used to
// level the troop anyway and leave the coins at 0).
TEST_F(TroopProgressTest, ALevelUpNeedsBothTheCardsAndTheCoins) {
    const int price = Cost(2, 4);
    ASSERT_GT(price, 100);
    struct Case {
        const char* what;
        int cards;
        int coins;
        bool done;
        int cardsAfter, levelAfter, coinsAfter;
    } cases[] = {
        {"one card short", 14, price + 50, false, 14, 3, price + 50},
        {"the exact price", 15, price, true, 0, 4, 0},
        {"too few coins", 15, 100, false, 15, 3, 100},
        {"no coins at all", 40, 0, false, 40, 3, 0},
        {"more of both", 21, price + 7, true, 6, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTroop(2, 3, c.cards);
        SetCoins(c.coins);
        EXPECT_EQ(TroopProgress::CanLevelUp(P(), 2), c.done);
        EXPECT_EQ(TroopProgress::LevelUp(P(), 2), c.done);
        EXPECT_EQ(Troop(2).NumOfCards, c.cardsAfter);
        EXPECT_EQ(Troop(2).ArmyLevel, c.levelAfter);
        EXPECT_EQ(Coins(), c.coinsAfter);
    }
}

TEST_F(TroopProgressTest, UnlockingTakesOneCardOfATroopHoldingOne) {
    struct Case {
        const char* what;
        int level;  // -1: no entry
        int cards;
        bool done;
        int levelAfter, cardsAfter;
    } cases[] = {
        {"two cards", 0, 2, true, 1, 1},         {"one card", 0, 1, true, 1, 0},    {"no card", 0, 0, false, 0, 0},
        {"unlocked already", 2, 5, false, 2, 5}, {"no entry", -1, 0, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Army().GetListArmies().clear();
        if (c.level >= 0) SetTroop(5, c.level, c.cards);
        SetCoins(50);
        EXPECT_EQ(TroopProgress::CanUnlock(P(), 5), c.done);
        EXPECT_EQ(TroopProgress::Unlock(P(), 5), c.done);
        EXPECT_EQ(Coins(), 50);  // an unlock costs no coins
        const ArmyDefine* a = Army().GetArmyDefineById(5);
        if (c.levelAfter < 0) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->ArmyLevel, c.levelAfter);
        EXPECT_EQ(a->NumOfCards, c.cardsAfter);
    }
}

TEST_F(TroopProgressTest, TheArrowsWalkTheTroopsRoundBothEnds) {
    struct Case {
        int from, step, to;
    } cases[] = {{7, 1, 50}, {50, 1, 51}, {51, 1, 0}, {0, 1, 1}, {0, -1, 51}, {50, -1, 7}, {51, -1, 50}, {4, -1, 3}, {49, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(TroopProgress::Neighbour(c.from, c.step), c.to) << c.from << " by " << c.step;
    // Ten steps either way come back to the start.
    for (int id : TroopProgress::DisplayOrder()) {
        int fwd = id, back = id;
        for (int i = 0; i < 10; ++i) fwd = TroopProgress::Neighbour(fwd, 1), back = TroopProgress::Neighbour(back, -1);
        EXPECT_EQ(fwd, id);
        EXPECT_EQ(back, id);
    }
}

TEST_F(TroopProgressTest, AnInitialTroopNeedsMoreCoinsThanItsPriceWhichThenDoubles) {
    ASSERT_EQ(P().GetNextLvlUpdateInitTroop(), 300);
    ASSERT_EQ(P().GetTotalInitTroop(), 5);
    SetCoins(300);
    EXPECT_FALSE(TroopProgress::CanBuyInitialTroop(P()));
    EXPECT_FALSE(TroopProgress::BuyInitialTroop(P()));
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(P().GetTotalInitTroop(), 5);
    SetCoins(301);
    EXPECT_TRUE(TroopProgress::BuyInitialTroop(P()));
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(P().GetTotalInitTroop(), 6);
    EXPECT_EQ(P().GetNextLvlUpdateInitTroop(), 600);
    SetCoins(1201);
    EXPECT_TRUE(TroopProgress::BuyInitialTroop(P()));
    EXPECT_EQ(P().GetNextLvlUpdateInitTroop(), 1200);
    EXPECT_FALSE(TroopProgress::BuyInitialTroop(P()));  // 601 left, the price is 1,200
    EXPECT_EQ(P().GetTotalInitTroop(), 7);
}

TEST_F(TroopProgressTest, OnlyAnUnlockedTroopOfTheChooserBecomesTheInitialTroop) {
    SetTroop(1, 2, 0);
    SetTroop(2, 0, 3);  // cards, no level
    SetTroop(4, 3, 0);  // not offered by the chooser
    SetTroop(51, 1, 0);
    P().SetTotalInitTroop(8);
    EXPECT_FALSE(TroopProgress::ChooseInitialTroop(P(), 2));
    EXPECT_FALSE(TroopProgress::ChooseInitialTroop(P(), 4));
    EXPECT_FALSE(TroopProgress::ChooseInitialTroop(P(), 50));  // never seen
    EXPECT_EQ(P().GetInitTroopID(), 0);
    EXPECT_TRUE(TroopProgress::ChooseInitialTroop(P(), 1));
    EXPECT_FALSE(TroopProgress::ChooseInitialTroop(P(), 1));  // the choice already
    EXPECT_EQ(TroopProgress::InitialTroopCount(P()), 8);
    EXPECT_TRUE(TroopProgress::ChooseInitialTroop(P(), 51));
    EXPECT_EQ(TroopProgress::InitialTroopCount(P()), 1);  // the dragon enters alone
}

TEST_F(TroopProgressTest, APortalMakesOnlyAnUnlockedTroopItsPickerOffers) {
    SetTroop(3, 1, 0);
    SetTroop(6, 0, 4);
    SetTroop(50, 1, 0);
    EXPECT_FALSE(TroopProgress::ChoosePortalTroop(P(), 2, 6));
    EXPECT_FALSE(TroopProgress::ChoosePortalTroop(P(), 2, 50));
    EXPECT_EQ(TroopProgress::PortalTroop(2), 0);
    EXPECT_TRUE(TroopProgress::ChoosePortalTroop(P(), 2, 3));
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PortalSaveKey(2), -1), 3);
    EXPECT_EQ(TroopProgress::PortalTroop(1), 0);  // the other portals keep theirs
}

// A troop pack bought again must not take the troop back to level 1.
TEST_F(TroopProgressTest, GrantingAnOwnedTroopKeepsItsLevelAndCards) {
    SetTroop(7, 4, 6);
    EXPECT_TRUE(TroopProgress::GrantTroop(P(), 7));
    EXPECT_EQ(Troop(7).ArmyLevel, 4);
    EXPECT_EQ(Troop(7).NumOfCards, 6);
    SetTroop(50, 0, 2);
    EXPECT_TRUE(TroopProgress::GrantTroop(P(), 50));
    EXPECT_EQ(Troop(50).ArmyLevel, 1);
    EXPECT_EQ(Troop(50).NumOfCards, 2);  // a bought troop takes no card
    EXPECT_FALSE(TroopProgress::GrantTroop(P(), 51));
    EXPECT_EQ(Troop(51).ArmyLevel, 1);
}

// Should a save ever hold two entries of a troop, the one priced and paid is the one raised.
TEST_F(TroopProgressTest, ALevelUpRaisesTheEntryItPaidFor) {
    Army().GetListArmies().emplace_back(3, 2, 10);
    Army().GetListArmies().emplace_back(3, 1, 0);
    SetCoins(Cost(3, 3));
    ASSERT_TRUE(TroopProgress::LevelUp(P(), 3));
    EXPECT_EQ(Army().GetListArmies()[0], ArmyDefine(3, 3, 0));
    EXPECT_EQ(Army().GetListArmies()[1], ArmyDefine(3, 1, 0));
}

}  // namespace
