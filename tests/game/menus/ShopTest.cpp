// Buying a pack with coins: the two popups, the price taken and saved, the pack's items granted in
// order, the special packs, and the page's offers table against the shipped pack contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalDefine.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/PopupMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

// Item id 0 is ITEM_COIND, 1 is ITEM_CASH and 2 is ITEM_BOOK. The first pack lists id 1 twice, so
// its amounts must add up, and the last pack repeats the first one's id, so a lookup has to settle
// on one of them.
constexpr const char* kConfig = R"({"Packs": [
  {"storePackId": "cash_pack_1", "desc": "cash", "items": [{"id": 1, "value": 25}, {"id": 2, "value": 3}, {"id": 1, "value": 5}]},
  {"storePackId": "golum_pack", "desc": "not granted", "items": [{"id": 1, "value": 999}]},
  {"storePackId": "beginer_pack_1", "items": [{"id": 0, "value": 500}]},
  {"storePackId": "cash_pack_1", "desc": "a second one with the same id", "items": [{"id": 1, "value": 1}]}
]})";

// Each test starts with 1,000 coins, no gems and one offer, which Offer() points at a pack. Buying
// goes either through OnBuy() and the popup's buttons or straight through OnBuyOffline(), which
// asks nothing.
class ShopFixture : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Resource("GameData/ShopConfig", kConfig);
        // The config must be in place before this call, which reads it.
        ShopMng::Instance().InitShop();
        PlayerProfile& p = PlayerProfile::Instance();
        p.GetInventoryProfile().AddItem(ITEM_COIND, 1000);
        p.GetArmyProfile().AddTroopCards(7, 0);  // the golem's entry, locked
        popups = PopupMng::Create(engine);
        offer = engine.create("Offer")->add_component<IapItemCtrl>();
        // One frame for the popup and the offer to start before they are used.
        runner.run_frames(1);
    }
    static int Qty(eITEM_ID id) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(id); }
    // What the save file holds.
    int SavedQty(eITEM_ID id) {
        // Replaces the profile in memory with the saved one, so each Qty() after this call reports
        // what was on disk too. A purchase that was never saved would be lost here.
        ReloadProfile();
        return Qty(id);
    }
    // Leaves mTitle alone; a test that wants a title sets it afterwards.
    void Offer(const char* pack, int price) {
        offer->StorePackId = pack;
        offer->OfflinePrice = price;
    }

    // Members are built in this order and destroyed in reverse, so the engine must stand before
    // the runner that refers to it.
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    PopupMng* popups = nullptr;
    IapItemCtrl* offer = nullptr;
};

TEST_F(ShopFixture, NotEnoughCoinsShowsTheMessageAndNoConfirmation) {
    // One coin more than the player holds; the next test shows that a price equal to the balance
    // is accepted.
    Offer("cash_pack_1", 1001);
    offer->OnBuy();
    EXPECT_TRUE(popups->IsPopupShown());
    EXPECT_EQ(popups->mTextInfo->text, IapItemCtrl::MSG_NOT_ENOUGH);
    // A message has nothing to turn down, so only the OK button is offered. A visible cancel
    // button is how the tests tell a confirmation from a message.
    EXPECT_FALSE(popups->mCancleBtn->active_self());
    popups->OnOkClick();  // only closes it
    EXPECT_EQ(Qty(ITEM_COIND), 1000);
    EXPECT_EQ(Qty(ITEM_CASH), 0);
}

TEST_F(ShopFixture, ConfirmingTakesThePriceSavesAndGrantsEveryItemInOrder) {
    Offer("cash_pack_1", 1000);  // exactly the coins held
    offer->OnBuy();
    EXPECT_EQ(popups->mTextInfo->text, "Buy Gem Pouch for 1,000 coins?");  // the page's name for the pack
    EXPECT_TRUE(popups->mCancleBtn->active_self());
    // Cancelling must leave the balance alone, and the offer must still be open to a second try.
    popups->OnCancleClick();
    EXPECT_EQ(Qty(ITEM_COIND), 1000);

    offer->OnBuy();
    popups->OnOkClick();
    EXPECT_EQ(Qty(ITEM_COIND), 0);
    EXPECT_EQ(Qty(ITEM_CASH), 30);  // the first pack of that id only: 25 + 5
    EXPECT_EQ(Qty(ITEM_BOOK), 3);
    // This call reloads the profile, so the coin check after it reads the file as well.
    EXPECT_EQ(SavedQty(ITEM_CASH), 30);
    EXPECT_EQ(Qty(ITEM_COIND), 0);
    // The balance is gone now: a confirmation still on screen buys nothing.
    EXPECT_FALSE(offer->OnBuyOffline());
    // Still 30: the refused purchase must not grant the pack's items a second time.
    EXPECT_EQ(Qty(ITEM_CASH), 30);
}

// The confirmation names what is bought and what it costs, as the page names them.
TEST_F(ShopFixture, TheConfirmationNamesThePackAndThePrice) {
    const struct {
        const char* pack;
        const char* title;
        int price;
        const char* text;
    } cases[] = {
        {"chest_pack_1", "Troop Chest", 400, "Buy Troop Chest for 400 coins?"},
        {"golum_pack", "Golem", 30000, "Buy Golem for 30,000 coins?"},
        {"book_pack_1", "", 1800, "Buy Book Bundle for 1,800 coins?"},  // no title: the page's name for the id
        {"no_such_pack", "", 1, "Buy this pack for 1 coin?"},
        {"cash_pack_1", "Gem Pouch", 1000, "Buy Gem Pouch for 1,000 coins?"},
    };
    // Matches the dearest case below, so each case gets the confirmation and not the message about
    // missing coins.
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, 29000);  // 30,000 held
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        Offer(c.pack, c.price);
        // Set on every pass, as the title of the case before would otherwise stay. If it is empty,
        // the text falls back to the page's name for the id, and to "this pack" when the page
        // doesn't know the id. A price of 1 also needs "coin" in the singular.
        offer->mTitle = c.title;
        EXPECT_EQ(offer->ConfirmText(), c.text);
        offer->OnBuy();
        ASSERT_TRUE(popups->IsPopupShown());
        EXPECT_EQ(popups->mTextInfo->text, c.text);
        EXPECT_TRUE(popups->mCancleBtn->active_self());
        // Turning down each offer keeps the 30,000 coins for the next case.
        popups->OnCancleClick();
        EXPECT_EQ(Qty(ITEM_COIND), 30000);
    }
    // This form takes the name and price directly, without an offer; the amount needs two
    // separators.
    EXPECT_EQ(IapItemCtrl::ConfirmText("Dragon", 1234567), "Buy Dragon for 1,234,567 coins?");
}

TEST_F(ShopFixture, AnUnknownPackTakesTheCoinsAndGrantsNothing) {
    Offer("no_such_pack", 300);
    // The purchase counts as done although no pack matches: 1000 - 300 = 700 coins are left, in
    // the save file as well.
    ASSERT_TRUE(offer->OnBuyOffline());
    EXPECT_EQ(SavedQty(ITEM_COIND), 700);
    EXPECT_EQ(Qty(ITEM_CASH), 0);
}

TEST_F(ShopFixture, GolemPackUnlocksTroop7WithoutTheResourcesItems) {
    Offer("golum_pack", 400);
    ASSERT_TRUE(offer->OnBuyOffline());
    EXPECT_EQ(Qty(ITEM_CASH), 0);
    // Called for its reload, not for its result, so that the troop's level below is read from the
    // file.
    SavedQty(ITEM_COIND);  // from the file from here on
    EXPECT_EQ(Qty(ITEM_COIND), 600);
    EXPECT_EQ(PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(7)->ArmyLevel, 1);
}

TEST_F(ShopFixture, ASpecialTroopTheProfileNeverHadIsUnlockedAllTheSame) {
    // Unlike troop 7, this one has no entry in the profile, so the purchase has to create it and
    // not just raise its level.
    ASSERT_EQ(PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(51), nullptr);
    Offer("human_dragon", 100);
    ASSERT_TRUE(offer->OnBuyOffline());
    const ArmyDefine* dragon = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(51);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->ArmyLevel, 1);
    EXPECT_EQ(dragon->NumOfCards, 0);
}

TEST_F(ShopFixture, BeginnerPackIsMarkedBoughtThenGrantsItsItems) {
    Offer("beginer_pack_1", 1000);
    ASSERT_TRUE(offer->OnBuyOffline());
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_BEGINNER_PURCHASED, 0), 1);
    // The pack's item is coins: 1000 - 1000 + 500 = 500.
    EXPECT_EQ(Qty(ITEM_COIND), 500);
}

TEST_F(ShopFixture, LoadingAppendsAndLookupIsExact) {
    EXPECT_EQ(ShopMng::Instance().GetallItem().size(), 4u);
    const ShopPackDefine* begin = ShopMng::Instance().GetPackById("beginer_pack_1");
    ASSERT_NE(begin, nullptr);
    // The pack has no "desc" in the config, which reads as an empty text and not as an error.
    EXPECT_EQ(begin->mDescription, "");
    EXPECT_EQ(begin->mListItem, (std::vector<ShopPackDefine::ShopItem>{{ITEM_COIND, 500}}));
    // Differs from a real id only in its capitals, and must not match.
    EXPECT_EQ(ShopMng::Instance().GetPackById("Cash_Pack_1"), nullptr);
    ShopMng::Instance().InitShop();
    // The same four packs are read again and added behind the first four.
    EXPECT_EQ(ShopMng::Instance().GetallItem().size(), 8u);  // not cleared first
}

// The page's table and the shipped packs: every item offer has its contents, every price is positive.
TEST(ShopOffers, EveryOfferOfThePageIsSpecialOrAShippedPack) {
    // A variable that is set but empty counts as unset, and the content folder in the source tree
    // is used.
    const char* env = std::getenv("PL_CONTENT_DIR");
    const std::filesystem::path root = env && *env ? std::filesystem::path(env) : std::filesystem::path(PL_SOURCE_DIR) / "content";
    engine::resources::set_content_root(root);
    const auto packs = ShopMng::Parse(engine::resources::text(ShopMng::ConfigFilePath), "GameData/ShopConfig.json");
    // The content root is shared by the whole test program. It is put back before the first
    // assertion, since a failed ASSERT leaves the function at once.
    engine::resources::set_content_root({});
    ASSERT_EQ(ShopPageOffers().size(), 7u);
    for (const ShopOfferDef& o : ShopPageOffers()) {
        SCOPED_TRACE(o.storePackId);
        EXPECT_GT(o.offlinePrice, 0);
        EXPECT_EQ(ShopOfferPrice(o.storePackId), o.offlinePrice);
        const bool shipped =
            std::any_of(packs.begin(), packs.end(), [&](const ShopPackDefine& p) { return p.mStoreProductId == o.storePackId; });
        // Exactly one of the two must hold. An offer that is neither special nor shipped would
        // sell nothing, and a special one that is also in the packs would have contents that are
        // ignored.
        EXPECT_NE(ShopMng::IsSpecialPack(o.storePackId), shipped);
    }
    EXPECT_EQ(ShopOfferPrice("chest_pack_1"), 400);
    // An id that isn't on the page gives no price at all, which differs from a price of 0.
    EXPECT_EQ(ShopOfferPrice("nothing"), std::nullopt);
}

}  // namespace
