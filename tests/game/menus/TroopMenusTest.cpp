// The troop pages in the real main scene: the page bar opens the troops page, a card opens the
// detail panel, whose button unlocks with a card or levels up with cards and coins (lit only when
// both are there), whose arrows walk the troops round both ends; the initial-troop chooser and its
// doubling price; and a troop pack that leaves the shop once its troop is owned.
#include "tests/game/menus/MainMapFixture.h"

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/data/TroopProgress.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/InitialTroopCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/PreviewStage.h"
#include "game/menus/ShopMenu.h"
#include "game/menus/TroopDetail3DCtrl.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/TroopPreview.h"
#include "game/menus/TroopsMenu.h"
#include "game/menus/unlockTroopMenu.h"

namespace {

class TroopMenusTest : public MainMapFixture {
protected:
    static PlayerProfile& P() { return PlayerProfile::Instance(); }
    static int Coins() { return P().GetInventoryProfile().GetQuantityById(ITEM_COIND); }
    static void SetCoins(int n) { P().GetInventoryProfile().AddItem(ITEM_COIND, n - Coins()); }
    static void SetTroop(int id, int level, int cards) {
        P().GetArmyProfile().AddTroopCards(id, 0);
        ArmyDefine* a = P().GetArmyProfile().GetArmyDefineById(id);
        a->ArmyLevel = level;
        a->NumOfCards = cards;
    }
    static const ArmyDefine* Troop(int id) { return P().GetArmyProfile().GetArmyDefineById(id); }
    static int Cost(int id, int level) { return ArmyConfig::Instance().GetTroopConfigById(id)->GetConfigBylevel(level)->mUpgradeCost; }

    TroopsMenu* OpenTroops() {
        engine::Entity* btn = Find("TroopBtn");
        EXPECT_NE(btn, nullptr);
        EXPECT_TRUE(btn && btn->active_in_hierarchy());
        if (btn) btn->get_component<engine::ui::Button>()->press();
        Frames(2);
        return Find(TroopsMenu::OBJECT_NAME)->get_component<TroopsMenu>();
    }
    TroopPreview* Card(int id) const {
        for (TroopPreview* p : mEngine->find_objects_of_type<TroopPreview>(true))
            if (p->GetTroopId() == id) return p;
        return nullptr;
    }
    TroopDetailMenu* Detail() const { return Find(TroopDetailMenu::OBJECT_NAME)->get_component<TroopDetailMenu>(); }
    TroopDetailMenu* OpenDetail(int id) {
        if (MenuMng::Instance()->CurrentMenuDef() != MENU_TROOP) OpenTroops();
        TroopPreview* card = Card(id);
        EXPECT_NE(card, nullptr);
        if (card) card->entity().get_component<engine::ui::Button>()->press();
        Frames(1);
        return Detail();
    }
    static std::string Text(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : std::string("<none>"); }
    std::string ButtonText() const {
        return Detail()->mUpdateBtn->transform().find("Text_Gold")->entity().get_component<engine::ui::Text>()->text;
    }
};

TEST_F(TroopMenusTest, ThePageBarOpensTheTroopsPageWithACardPerTroopInOrder) {
    SetTroop(0, 2, 7);
    SetTroop(1, 0, 1);
    Build();
    TroopsMenu* page = OpenTroops();
    EXPECT_EQ(MenuMng::Instance()->CurrentMenuDef(), MENU_TROOP);
    EXPECT_TRUE(page->entity().active_in_hierarchy());
    std::vector<int> ids;
    for (engine::Transform* t : page->mListTroopObj->transform().children())
        ids.push_back(t->entity().get_component<TroopPreview>()->GetTroopId());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 50, 51}));

    struct Case {
        int id;
        std::string cost, level;
        bool marker, lock, grey;
    } cases[] = {
        {0, "7/10", "2", false, false, false},  // unlocked: 5 x level cards toward the next
        {1, "1/1", "0", true, true, true},      // a card to unlock it
        {2, "0/1", "0", false, true, true},     // never seen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TroopPreview* card = Card(c.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(Text(card->mCost), c.cost);
        EXPECT_EQ(Text(card->mLevel), c.level);
        EXPECT_EQ(card->mUpgradeable->active_self(), c.marker);
        EXPECT_EQ(card->mLockIcon->active_self(), c.lock);
        EXPECT_EQ(card->IsGreyed(), c.grey);
    }
    // A later visit redraws the cards from the profile.
    MenuMng::Instance()->OnBackToMain();
    SetTroop(0, 2, 12);
    OpenTroops();
    EXPECT_EQ(Text(Card(0)->mCost), "12/10");
    EXPECT_TRUE(Card(0)->mUpgradeable->active_self());
    EXPECT_EQ(page->mListTroopObj->transform().child_count(), 10);  // built once
}

// Short of the coins the button stays dim and a press changes nothing (it used to level the troop
// and leave the coins at 0); with both it levels up and takes both.
TEST_F(TroopMenusTest, TheLevelUpButtonIsLitByTheCardsAndTheCoinsBoth) {
    const int price = Cost(2, 4);
    SetTroop(2, 3, 14);
    SetCoins(price + 40);
    Build();
    TroopDetailMenu* d = OpenDetail(2);
    ASSERT_TRUE(d->entity().active_in_hierarchy());
    EXPECT_EQ(Text(d->mCartNumberTxt), "14/15");
    EXPECT_EQ(Text(d->mLevelTxt), "3");
    EXPECT_FALSE(d->IsButtonLit());  // a card short

    SetTroop(2, 3, 15);
    SetCoins(100);
    d->InitTroopByID(2);
    EXPECT_EQ(Text(d->mCartNumberTxt), "15/15");
    EXPECT_FALSE(d->IsButtonLit());  // the cards alone do not light it
    EXPECT_EQ(d->mUpdateBtn->grey_level(), TroopDetailMenu::DIMMED);
    d->OnUpgradeTroop();
    EXPECT_EQ(Troop(2)->ArmyLevel, 3);
    EXPECT_EQ(Troop(2)->NumOfCards, 15);
    EXPECT_EQ(Coins(), 100);

    SetCoins(price + 40);
    d->InitTroopByID(2);
    EXPECT_TRUE(d->IsButtonLit());
    EXPECT_EQ(ButtonText(), MenuWidgets::Grouped(price));
    const TroopAttribute* next = ArmyConfig::Instance().GetTroopConfigById(2)->GetConfigBylevel(4);
    EXPECT_EQ(Text(d->mNextHP), "> " + std::to_string(next->mHp));  // the next level beside each stat
    EXPECT_EQ(Text(d->mNextAtkRange), "> " + TroopDetailMenu::OneDecimal(next->mAtkRange));
    d->mUpdateBtn->press();
    EXPECT_EQ(Troop(2)->ArmyLevel, 4);
    EXPECT_EQ(Troop(2)->NumOfCards, 0);
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Text(d->mLevelTxt), "4");
    EXPECT_EQ(Text(d->mCoinTxt), "40");
    EXPECT_EQ(Text(d->mHP), std::to_string(next->mHp));
    ReloadProfile();  // saved
    EXPECT_EQ(Troop(2)->ArmyLevel, 4);
    EXPECT_EQ(Coins(), 40);
}

TEST_F(TroopMenusTest, OneCardUnlocksATroopAndTheNewTroopPanelShowsIt) {
    SetTroop(4, 0, 2);
    SetTroop(5, 0, 0);
    SetCoins(77);
    Build();
    TroopDetailMenu* d = OpenDetail(5);
    EXPECT_FALSE(d->mUpdateBtn->entity().active_self());  // no card: nothing to press
    d->OnExit();
    d = OpenDetail(4);
    EXPECT_EQ(Text(d->mCartNumberTxt), "2/1");
    EXPECT_EQ(ButtonText(), "Unlock");
    EXPECT_TRUE(d->IsButtonLit());
    EXPECT_TRUE(d->mTroopImage->render_texture.empty());  // the silhouette while locked
    d->mUpdateBtn->press();
    EXPECT_EQ(Troop(4)->ArmyLevel, 1);
    EXPECT_EQ(Troop(4)->NumOfCards, 1);
    EXPECT_EQ(Coins(), 77);
    EXPECT_EQ(Text(d->mLevelTxt), "1");
    EXPECT_EQ(d->mTroopImage->render_texture, TroopDetail3DCtrl::VIEW_NAME);
    auto* panel = Find(unlockTroopMenu::OBJECT_NAME)->get_component<unlockTroopMenu>();
    EXPECT_TRUE(panel->entity().active_self());
    EXPECT_EQ(Text(panel->mTroopNameTxt), ArmyConfig::Instance().GetTroopConfigById(4)->GetName());
    TroopDetail3DCtrl* viewer = TroopDetail3DCtrl::Instance();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetCurrentId(), 4);
    EXPECT_TRUE(viewer->ModelFor(4)->active_self());
    panel->OnExit();
    EXPECT_TRUE(viewer->entity().active_self());  // the detail panel under it still shows the troop
}

TEST_F(TroopMenusTest, TheArrowsWalkTheTroopsAndTheViewerFollows) {
    Build();
    TroopDetailMenu* d = OpenDetail(7);
    engine::Transform* column = d->entity().transform().find("Column");
    auto* next = column->find("NextBtn")->entity().get_component<engine::ui::Button>();
    auto* prev = column->find("PrevBtn")->entity().get_component<engine::ui::Button>();
    struct Step {
        engine::ui::Button* btn;
        int to;
    } steps[] = {{next, 50}, {next, 51}, {next, 0}, {prev, 51}, {prev, 50}, {prev, 7}, {prev, 6}};
    TroopDetail3DCtrl* viewer = TroopDetail3DCtrl::Instance();
    for (const Step& s : steps) {
        s.btn->press();
        EXPECT_EQ(d->GetTroopId(), s.to);
        EXPECT_EQ(viewer->GetCurrentId(), s.to);
        int shown = 0;
        for (int id : TroopProgress::DisplayOrder()) shown += viewer->ModelFor(id)->active_self();
        EXPECT_EQ(shown, 1) << s.to;
        EXPECT_EQ(Text(d->mName), ArmyConfig::Instance().GetTroopConfigById(s.to)->GetName());
    }
    // Closing goes back to the troops page, the viewer hidden with the panel.
    column->find("Close")->entity().get_component<engine::ui::Button>()->press();
    EXPECT_FALSE(d->entity().active_self());
    EXPECT_FALSE(viewer->entity().active_self());
    EXPECT_FALSE(viewer->mCamera->active_self());
    viewer->ShowChar(52);  // no such troop: nothing shown, nothing drawn
    EXPECT_EQ(viewer->GetCurrentId(), 52);
    EXPECT_FALSE(viewer->mCamera->active_self());
    EXPECT_TRUE(Find(TroopsMenu::OBJECT_NAME)->active_self());
}

TEST_F(TroopMenusTest, TheChooserPicksAnUnlockedTroopAndBuysInitialTroopsAtADoublingPrice) {
    SetTroop(0, 1, 0);
    SetTroop(1, 2, 0);
    SetTroop(51, 1, 0);
    SetCoins(300);
    Build();
    TroopsMenu* page = OpenTroops();
    EXPECT_EQ(Text(page->mCurrentIniforTxt), "Initial Troops: 5");
    EXPECT_FALSE(page->mBuyInitTroopBtn->interactable());  // 300 coins do not exceed 300
    page->mBuyInitTroopBtn->press();
    EXPECT_EQ(P().GetTotalInitTroop(), 5);
    SetCoins(301);
    page->UpdateCostForUpdateInitTroop();
    ASSERT_TRUE(page->mBuyInitTroopBtn->interactable());
    page->mBuyInitTroopBtn->press();
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(Text(page->mCurrentIniforTxt), "Initial Troops: 6");
    EXPECT_EQ(Text(page->mInitTroopPriceTxt), "600");
    EXPECT_FALSE(page->mBuyInitTroopBtn->interactable());

    const auto entry = [&](int id) {
        return page->mListInitialTroop->transform().find("InitialTroop_" + std::to_string(id))->entity().get_component<InitialTroopCtrl>();
    };
    ASSERT_EQ(page->mListInitialTroop->transform().child_count(), 5);
    EXPECT_TRUE(entry(1)->IsUnlocked());
    EXPECT_TRUE(entry(2)->transform().find("LockPanel")->entity().active_self());
    entry(1)->entity().get_component<engine::ui::Button>()->press();
    EXPECT_EQ(P().GetInitTroopID(), 1);
    Frames(1);  // the old entries go at the frame's end
    EXPECT_TRUE(entry(1)->transform().find("choosedImg")->entity().active_self());
    EXPECT_FALSE(entry(0)->transform().find("choosedImg")->entity().active_self());
    entry(51)->entity().get_component<engine::ui::Button>()->press();
    EXPECT_EQ(Text(page->mCurrentIniforTxt), "Initial Troops: 1");  // the dragon enters alone
    // A locked entry shows its troop's detail panel instead.
    Frames(1);
    entry(2)->entity().get_component<engine::ui::Button>()->press();
    EXPECT_EQ(P().GetInitTroopID(), 51);
    EXPECT_TRUE(Detail()->entity().active_self());
    EXPECT_EQ(Detail()->GetTroopId(), 2);
    ReloadProfile();
    EXPECT_EQ(P().GetInitTroopID(), 51);
    EXPECT_EQ(P().GetTotalInitTroop(), 6);
    EXPECT_EQ(P().GetNextLvlUpdateInitTroop(), 600);
}

// A troop pack stayed on sale after its troop was unlocked, and a second purchase charged again
// and put the troop back to level 1.
TEST_F(TroopMenusTest, ATroopPackLeavesTheShopOnceItsTroopIsOwned) {
    SetTroop(7, 0, 0);
    SetTroop(50, 3, 2);  // owned already, levelled
    SetCoins(200000);
    Build();
    MenuMng::Instance()->EnterMenu(MENU_TROOP_SHOP);
    auto* shop = Find(ShopMenu::OBJECT_NAME)->get_component<ShopMenu>();
    IapItemCtrl* golem = shop->GetOffer(ShopMng::GOLEM_PACK);
    IapItemCtrl* machine = shop->GetOffer(ShopMng::WAR_MACHINE_PACK);
    ASSERT_NE(golem, nullptr);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(golem->entity().active_self());
    EXPECT_FALSE(machine->entity().active_self());
    EXPECT_FALSE(machine->OnBuyOffline());
    EXPECT_EQ(Coins(), 200000);
    EXPECT_EQ(Troop(50)->ArmyLevel, 3);

    ASSERT_TRUE(golem->OnBuyOffline());
    const int after = 200000 - *ShopOfferPrice(ShopMng::GOLEM_PACK);
    EXPECT_EQ(Coins(), after);
    EXPECT_EQ(Troop(7)->ArmyLevel, 1);
    EXPECT_FALSE(golem->entity().active_self());  // gone from the page at once
    SetTroop(7, 2, 0);
    EXPECT_FALSE(golem->OnBuyOffline());
    EXPECT_EQ(Coins(), after);
    EXPECT_EQ(Troop(7)->ArmyLevel, 2);
    Find(unlockTroopMenu::OBJECT_NAME)->get_component<unlockTroopMenu>()->OnExit();
    MenuMng::Instance()->OnBackToMain();
    MenuMng::Instance()->EnterMenu(MENU_TROOP_SHOP);
    EXPECT_FALSE(golem->entity().active_self());
}

// A troop bought without an entry of its own: the panel redraws it 1.2 s later, unlocked.
TEST_F(TroopMenusTest, ABoughtTroopNeverSeenIsRedrawnByTheUnlockSequence) {
    Build();
    TroopDetailMenu* d = OpenDetail(0);
    auto& armies = P().GetArmyProfile().GetListArmies();
    std::erase_if(armies, [](const ArmyDefine& a) { return a.ArmyId == 50; });  // the initial profile's entry
    ASSERT_TRUE(d->entity().active_in_hierarchy());
    ASSERT_EQ(Troop(50), nullptr);
    d->UnlockWarMachine();
    ASSERT_NE(Troop(50), nullptr);
    EXPECT_EQ(Troop(50)->ArmyLevel, 1);
    EXPECT_TRUE(d->IsUnlockSequenceRunning());
    EXPECT_EQ(Text(d->mLevelTxt), "1");  // still the spearman's until the sequence redraws
    Frames(static_cast<int>(TroopDetailMenu::UNLOCK_REDRAW_DELAY * 60.f) + 2);
    EXPECT_EQ(d->GetTroopId(), 50);
    EXPECT_EQ(Text(d->mName), ArmyConfig::Instance().GetTroopConfigById(50)->GetName());
    EXPECT_EQ(d->mTroopImage->render_texture, TroopDetail3DCtrl::VIEW_NAME);
    Frames(static_cast<int>(TroopDetailMenu::UNLOCK_EFFECT_TIME * 60.f) + 2);
    EXPECT_FALSE(d->IsUnlockSequenceRunning());
}

// What the pages bought is in the save: the next start of the game finds it.
TEST_F(TroopMenusTest, WhatThePagesBoughtIsKeptAcrossARestart) {
    const int price = Cost(0, 2);
    Build();  // the start-up gives the fresh profile its initial troops; then they are shaped
    SetTroop(0, 1, 5);
    SetTroop(1, 0, 1);
    SetCoins(price + 400);
    TroopDetailMenu* d = OpenDetail(0);
    d->mUpdateBtn->press();  // the spearman to level 2
    d->ShowTroop(1);
    d->mUpdateBtn->press();  // the archer unlocked
    Find(unlockTroopMenu::OBJECT_NAME)->get_component<unlockTroopMenu>()->OnExit();
    d->OnExit();
    TroopsMenu* page = Find(TroopsMenu::OBJECT_NAME)->get_component<TroopsMenu>();
    page->mBuyInitTroopBtn->press();  // 400 coins left, more than the 300 it costs
    page->mListInitialTroop->transform().find("InitialTroop_1")->entity().get_component<engine::ui::Button>()->press();
    mRunner.reset();
    mEngine.reset();
    Restart();
    PlayerProfile::Instance().LoadData();
    EXPECT_EQ(Troop(0)->ArmyLevel, 2);
    EXPECT_EQ(Troop(0)->NumOfCards, 0);
    EXPECT_EQ(Troop(1)->ArmyLevel, 1);
    EXPECT_EQ(Troop(1)->NumOfCards, 0);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(P().GetTotalInitTroop(), 6);
    EXPECT_EQ(P().GetNextLvlUpdateInitTroop(), 600);
    EXPECT_EQ(P().GetInitTroopID(), 1);
}

TEST(TroopDetailStats, SpeedsAndRangeReadWithOneDecimalTheMoveSpeedPlain) {
    const std::pair<float, const char*> oneDecimal[] = {{1.f, "1.0"}, {1.25f, "1.2"}, {1.26f, "1.3"}, {6.4f, "6.4"}, {0.f, "0.0"}};
    for (const auto& [v, text] : oneDecimal) EXPECT_EQ(TroopDetailMenu::OneDecimal(v), text) << v;
    const std::pair<float, const char*> plain[] = {{2.2f, "2.2"}, {3.f, "3"}, {3.5f, "3.5"}};
    for (const auto& [v, text] : plain) EXPECT_EQ(TroopDetailMenu::Plain(v), text) << v;
}

}  // namespace

// The troop viewer shares the viewers' layer with the commander and formation stages: each
// texture camera draws that layer alone, the map's camera leaves it out, and no viewer's camera
// reaches another viewer's stage.
TEST_F(TroopMenusTest, TheTroopViewerDrawsOnlyItsOwnStage) {
    Build();
    OpenDetail(0);
    TroopDetail3DCtrl* viewer = TroopDetail3DCtrl::Instance();
    ASSERT_NE(viewer, nullptr);
    for (int id : TroopProgress::DisplayOrder()) EXPECT_EQ(viewer->ModelFor(id)->layer(), PreviewStage::LAYER) << id;
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main()->culling_mask & PreviewStage::LAYER_BIT, 0u);

    std::vector<engine::Camera*> viewers;
    for (engine::Camera* c : mEngine->find_objects_of_type<engine::Camera>(true))
        if (c->draws_offscreen()) viewers.push_back(c);
    ASSERT_GE(viewers.size(), 3u);  // troops, commanders, formations
    bool troopViewer = false;
    for (engine::Camera* c : viewers) {
        SCOPED_TRACE(c->target_texture);
        troopViewer |= c->target_texture == TroopDetail3DCtrl::VIEW_NAME;
        EXPECT_EQ(c->culling_mask, PreviewStage::LAYER_BIT);
        for (engine::Camera* other : viewers) {
            if (other == c) continue;
            EXPECT_GT(glm::distance(c->transform().position(), other->transform().position()), c->far_clip + 20.f);
        }
    }
    EXPECT_TRUE(troopViewer);
}
