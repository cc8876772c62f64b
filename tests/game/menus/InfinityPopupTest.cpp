// The Infinity entry of the main map: its button, the popup with the best level and the gems,
// the Infinity shop's purchases, and the way into the mode.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Camera.h"
#include "game/app/GameMng.h"
#include "game/data/eITEM_ID.h"
#include "game/infinity/InfinityBattlePopup.h"
#include "game/infinity/InfinityShopItem.h"
#include "game/menus/InfinityPopupPage.h"
#include "game/menus/MenuMng.h"
#include "game/menus/PopupMng.h"
#include "game/menus/UpdateInventory.h"
#include "game/services/AnalyticsMng.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {
// Drives the Infinity popup inside the real main map scene and checks the way into it, its shop
// and its exit into the mode. Each test first shapes the profile through the singletons, then
// calls Build, since the scene is built over whatever the profile holds at that moment. Input goes
// through button presses or direct calls on the popup, and results are read back from its texts,
// the profile, the analytics log and the active scene. Frames run after an action to let pages
// open, close or load.
class InfinityPopupTest : public MainMapFixture {
protected:
    InfinityPopupPage* Page() const { return Find(InfinityBattlePopup::OBJECT_NAME)->get_component<InfinityPopupPage>(); }
    InfinityBattlePopup* Popup() const { return Page()->Popup(); }
    int Held(eITEM_ID item) const { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item); }
    // Adds the difference to the present amount, so the result is exactly n: holding 42 and asking
    // for 10 adds -32.
    void SetHeld(eITEM_ID item, int n) { PlayerProfile::Instance().GetInventoryProfile().AddItem(item, n - Held(item)); }
    // A button by name, within the popup when it is one of the popup's.
    void Press(const char* name, bool inPopup = false) {
        // The search stays under the popup's own page when asked, because a search over the whole
        // engine could return a button of the same name elsewhere.
        engine::Transform* t = inPopup ? Page()->entity().transform().find_deep(name) : nullptr;
        engine::Entity* b = inPopup ? (t ? &t->entity() : nullptr) : Find(name);
        ASSERT_NE(b, nullptr) << name;
        b->get_component<engine::ui::Button>()->press();
    }
};
}  // namespace

TEST_F(InfinityPopupTest, TheMapsButtonOpensThePopupWithTheBestLevelAndTheGems) {
    PlayerProfile::Instance().SetHighestInfinity(17);
    SetHeld(ITEM_INFINITY_GEM, 42);
    Build();
    ASSERT_FALSE(Find(InfinityBattlePopup::OBJECT_NAME)->active_self());
    Press("InfinityBtn");
    Frames(30);
    EXPECT_TRUE(Find(InfinityBattlePopup::OBJECT_NAME)->active_self());
    EXPECT_TRUE(Popup()->IsOpen());
    EXPECT_EQ(Popup()->mHighestTxt->text, "Highest Battle Level: 17");
    EXPECT_EQ(Popup()->mGemTxt->text, "42");
    // The menu manager reaches the same page by its identity.
    EXPECT_EQ(MenuMng::Instance()->mInfinityMenu.get(), &Page()->entity());
    Press("CloseBtn", true);
    Frames(60);
    EXPECT_FALSE(Popup()->IsOpen());
    EXPECT_FALSE(Find(InfinityBattlePopup::OBJECT_NAME)->active_self());
    EXPECT_TRUE(main->entity().active_self());
}

TEST_F(InfinityPopupTest, TheShopSellsForGemsOnlyWhatTheyPayFor) {
    Build();
    ASSERT_EQ(Page()->Items().size(), 4u);
    InfinityShopItem* coins = Page()->Items()[0];
    ASSERT_EQ(coins->mItemType, ITEM_COIND);
    struct Case {
        int gems;
        bool bought;
        int gemsAfter;
    };
    // The price comes from the shop item itself, so the cases hold for whatever the content
    // charges. Three times the price buys once and leaves twice the price.
    const int cost = coins->mCost;
    // With exactly the price the purchase goes through and leaves none; one short, nothing moves.
    const Case cases[] = {{cost, true, 0}, {cost - 1, false, cost - 1}, {cost * 3, true, cost * 2}};
    for (const Case& c : cases) {
        SetHeld(ITEM_INFINITY_GEM, c.gems);
        // Coins pile up over the rounds, so each round compares with its own starting amount and
        // not with zero.
        const int coinsBefore = Held(ITEM_COIND);
        const std::size_t reports = AnalyticsMng::Instance().GetSentEvents().size();
        // The gems were changed directly in the profile, so the popup is entered again before its
        // gem text is compared.
        Popup()->OnEnter();
        EXPECT_EQ(coins->OnBuy(), c.bought) << c.gems << " gems";
        EXPECT_EQ(Held(ITEM_INFINITY_GEM), c.gemsAfter) << c.gems << " gems";
        EXPECT_EQ(Held(ITEM_COIND), coinsBefore + (c.bought ? coins->mValue : 0)) << c.gems << " gems";
        EXPECT_EQ(Popup()->mGemTxt->text, std::to_string(c.gemsAfter));
        EXPECT_EQ(PopupMng::Instance()->IsPopupShown(), !c.bought) << c.gems << " gems";
        if (c.bought) {
            // This has to hold before back() is read below, as back() on an empty list is
            // undefined.
            ASSERT_GT(AnalyticsMng::Instance().GetSentEvents().size(), reports);
            EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back().name, "Infinity_Purchase");
        } else {
            EXPECT_EQ(PopupMng::Instance()->mTextInfo->text, InfinityShopItem::NOT_ENOUGH_TEXT);
            // Dismisses the refusal, because the next round buys successfully and expects no popup
            // on screen.
            PopupMng::Instance()->OnOkClick();
        }
        Frames(90);
    }
    // The purchases were saved: the next start of the game has them.
    const int gems = Held(ITEM_INFINITY_GEM), coinsHeld = Held(ITEM_COIND);
    // Both amounts were noted before the reload, so the comparison shows what came back from
    // storage and not what was still in memory.
    ReloadProfile();
    EXPECT_EQ(Held(ITEM_INFINITY_GEM), gems);
    EXPECT_EQ(Held(ITEM_COIND), coinsHeld);
}

TEST_F(InfinityPopupTest, PlayGoesIntoTheInfinityScene) {
    // A bare scene with only a tagged camera takes the place of the mode, so the test covers the
    // switch and not the battle itself.
    mEngine->scenes().register_scene(std::string(GameMng::INFINITY_SCENE), [](engine::Engine& e) {
        engine::Entity* cam = e.create("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<engine::Camera>();
    });
    Build();
    Popup()->OnEnter();
    Frames(30);
    Press("PlayBtn", true);
    // Waits frame by frame and stops as soon as the scene changes. After 600 frames it gives up,
    // and the check below then fails instead of the test hanging.
    for (int i = 0; i < 600 && mEngine->scenes().active_scene() != GameMng::INFINITY_SCENE; ++i) Frames(1);
    EXPECT_EQ(mEngine->scenes().active_scene(), GameMng::INFINITY_SCENE);
}
