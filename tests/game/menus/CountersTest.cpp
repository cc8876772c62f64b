// The currency counters of the real main scene follow the inventory: a claim made on the reward
// path while the map is hidden, a purchase on the shop page, and every counter (the map's and the
// shop's) ends on what the save holds.
#include <gtest/gtest.h>

#include <string>

#include "game/data/ShopMng.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "game/menus/ShopMenu.h"
#include "game/menus/UpdateInventory.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

class Counters : public MainMapFixture {
protected:
    static int Held(eITEM_ID id) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(id); }
    // Every counter display of the scene, shown or not.
    std::vector<UpdateInventory*> Displays() const { return mEngine->find_objects_of_type<UpdateInventory>(true); }
    // The counters on screen (the map's or the shop's) show what the inventory holds.
    void ExpectShownCountersOnTheInventory() const {
        // The map's and the shop's, the troops page's, and the cash counters of the commander and
        // formation pages.
        ASSERT_EQ(Displays().size(), 5u);
        int shown = 0;
        for (UpdateInventory* d : Displays()) {
            if (!d->entity().active_in_hierarchy()) continue;
            ++shown;
            SCOPED_TRACE(d->entity().parent()->name());
            ASSERT_TRUE(d->TxGold && d->TxGem) << "the map and the shop count both currencies";
            EXPECT_EQ(d->TxGold->text, std::to_string(Held(ITEM_COIND)));
            EXPECT_EQ(d->TxGem->text, std::to_string(Held(ITEM_CASH)));
        }
        EXPECT_EQ(shown, 1);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(Counters, TheMapsCoinCounterEqualsTheInventoryAfterARewardPathClaim) {
    PlayerProfile& p = PlayerProfile::Instance();
    p.GetInventoryProfile().InitInventory(R"({"items":[{"itemId":0,"quantity":729},{"itemId":1,"quantity":5}]})");
    const auto& steps = RewardPathSystem::Instance().GetSessionConfig().mListItem;
    ASSERT_EQ(steps.at(0).mInvenItemId, ITEM_COIND);
    for (int id = 1; p.GetTotalBattleSaveStar() < steps[0].mStarRequire; ++id) p.WinBattle(id, 3);
    Build();
    ASSERT_EQ(main->mCoinTxt->text, "729");

    main->OpenRewardPassMenu();
    Frames(1);
    auto* path = Find(RewardPathMenu::OBJECT_NAME)->get_component<RewardPathMenu>();
    ASSERT_FALSE(main->entity().active_in_hierarchy());  // the map and its counters are hidden now
    RewardPathItem* gold = path->mGoldPath->transform().child(0)->entity().get_component<RewardPathItem>();
    ASSERT_TRUE(gold->ClaimButton()->interactable());
    gold->ClaimButton()->press();
    ASSERT_EQ(Held(ITEM_COIND), 729 + 3 * steps[0].mNumberOfItem);
    PlayerProfile::Instance().LoadData();  // what the save holds
    const int saved = Held(ITEM_COIND);
    ASSERT_EQ(saved, 729 + 3 * steps[0].mNumberOfItem);

    path->OnExit();
    Seconds(1.f);
    ASSERT_TRUE(main->entity().active_in_hierarchy());
    EXPECT_EQ(main->mCoinTxt->text, std::to_string(saved));
    ExpectShownCountersOnTheInventory();

    // The shop page's counters say the same when it opens.
    MenuMng::Instance()->OpenMenu(MENU_TROOP_SHOP);
    Frames(2);
    ExpectShownCountersOnTheInventory();
}

TEST_F(Counters, AShopPurchaseCountsOnTheShownCounterAndEndsOnTheInventory) {
    PlayerProfile::Instance().GetInventoryProfile().InitInventory(R"({"items":[{"itemId":0,"quantity":3000},{"itemId":1,"quantity":5}]})");
    Build();
    MenuMng::Instance()->OpenMenu(MENU_TROOP_SHOP);
    Frames(1);
    auto* shop = Find(ShopMenu::OBJECT_NAME)->get_component<ShopMenu>();
    IapItemCtrl* pouch = shop->GetOffer("cash_pack_1");
    ASSERT_NE(pouch, nullptr);
    ASSERT_TRUE(pouch->OnBuyOffline());
    ASSERT_LT(Held(ITEM_COIND), 3000);
    ASSERT_GT(Held(ITEM_CASH), 5);

    UpdateInventory* shown = nullptr;
    for (UpdateInventory* d : Displays())
        if (d->entity().active_in_hierarchy()) shown = d;
    ASSERT_NE(shown, nullptr);
    Seconds(0.3f);
    // Counting: between the old and the new quantity.
    EXPECT_GT(std::stoi(shown->TxGem->text), 5);
    EXPECT_LT(std::stoi(shown->TxGem->text), Held(ITEM_CASH));
    Seconds(0.7f);
    ExpectShownCountersOnTheInventory();

    MenuMng::Instance()->OnBackToMain();
    Seconds(0.5f);
    EXPECT_EQ(main->mCashTxt->text, std::to_string(Held(ITEM_CASH)));
}

}  // namespace
