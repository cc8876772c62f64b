// The shop page in the real main scene: reached from the page bar, one card per offer, and the
// chest pack bought there opening the chest panel over it.
#include "tests/game/menus/MainMapFixture.h"

#include "engine/io/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "game/castle/CardCtrl.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/MenuMng.h"
#include "game/menus/ShopMenu.h"

namespace {

// Build() is left to each test, so that the profile can be changed before the scene is made from
// it.
class ShopPageTest : public MainMapFixture {
protected:
    void SetUp() override { MainMapFixture::SetUp(); }
};

TEST_F(ShopPageTest, ThePageBarOpensTheShopAndABoughtChestIsShownAndClaimed) {
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, 5000);
    Build();
    engine::Entity* shopBtn = Find("ShopBtn");
    ASSERT_NE(shopBtn, nullptr);
    ASSERT_TRUE(shopBtn->active_in_hierarchy());
    // Runs the button's handler without a tap on the screen, so the check above is what shows that
    // the button is there for the player.
    shopBtn->get_component<engine::ui::Button>()->on_click.invoke();
    EXPECT_EQ(MenuMng::Instance()->CurrentMenuDef(), MENU_TROOP_SHOP);
    auto* shop = Find("ShopMenu")->get_component<ShopMenu>();
    EXPECT_TRUE(shop->entity().active_self());
    EXPECT_EQ(shop->mListOffers->transform().child_count(), static_cast<int>(ShopPageOffers().size()));

    // Read after the scene is built and compared as a difference, so the test doesn't depend on
    // what else the profile holds.
    const int coins = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND);
    IapItemCtrl* chestOffer = shop->GetOffer(ShopMng::CHEST_PACK);
    ASSERT_NE(chestOffer, nullptr);
    ASSERT_TRUE(chestOffer->OnBuyOffline());
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), coins - *ShopOfferPrice(ShopMng::CHEST_PACK));
    auto* chest = Find(ChestMenuCtrl::OBJECT_NAME)->get_component<ChestMenuCtrl>();
    EXPECT_TRUE(chest->entity().active_in_hierarchy());
    // Four cards are drawn, but the panel is expected to hold one card object per entry of
    // TroopDict(), so the two counts are checked apart.
    EXPECT_EQ(chest->TotalCards(), 4);
    // 240 frames, or 4 seconds at 60 a second, for the panel to lay out its cards and offer the
    // claim button.
    Frames(60 * 4);
    int shown = 0;
    // Each comparison adds 1 or 0, so children of the panel that aren't cards are passed over.
    for (engine::Transform* t : chest->mChestPanel->transform().children()) shown += t->entity().get_component<CardCtrl>() != nullptr;
    EXPECT_EQ(shown, static_cast<int>(chest->TroopDict().size()));
    ASSERT_TRUE(chest->mClaimBtn->active_in_hierarchy());
    chest->mClaimBtn->get_component<engine::ui::Button>()->on_click.invoke();
    EXPECT_FALSE(chest->entity().active_self());
    EXPECT_EQ(MenuMng::Instance()->CurrentMenuDef(), MENU_TROOP_SHOP);  // back on the shop, no battle ended
}

// Every card's title and contents lie between its picture and its buy button, clear of the price,
// and fit their boxes at the size they are drawn.
TEST_F(ShopPageTest, EachCardsTextsStayClearOfThePrice) {
    Build();
    MenuMng::Instance()->OpenMenu(MENU_TROOP_SHOP);
    // Gives the page time to settle, since the rectangles read below are those on the screen at
    // this moment.
    Frames(30);
    auto* shop = Find("ShopMenu")->get_component<ShopMenu>();
    namespace ui = engine::ui;
    const auto rectOf = [](engine::Transform& card, std::string_view child) {
        return ui::RectTransform::of(card.find(child)->entity())->screen_rect();
    };
    // screen_rect() is in pixels, while the 30 below is in canvas units. On a screen 540 pixels
    // wide the scale is 0.5 and the gap asked for is 15 pixels.
    const float scale = static_cast<float>(mEngine->screen_size().x) / 1080.f;  // pixels per canvas unit
    for (engine::Transform* card : shop->mListOffers->transform().children()) {
        SCOPED_TRACE(card->entity().name());
        const ui::UiRect buy = rectOf(*card, "BuyBtn");
        const ui::UiRect frame = rectOf(*card, "IconFrame");
        for (std::string_view name : {"Title", "Grants"}) {
            SCOPED_TRACE(name);
            const ui::UiRect r = rectOf(*card, name);
            // The text may start no further left than the right edge of the picture's frame: a
            // frame at x 100 with a width of 80 allows 180 and up.
            EXPECT_GE(r.min.x, frame.min.x + frame.size.x);
            // A clear gap, so glyphs wider than the fixed headless measure still end before it.
            EXPECT_LE(r.min.x + r.size.x + 30.f * scale, buy.min.x) << "ends well before the buy button";
            const auto* text = card->find(name)->entity().get_component<ui::Text>();
            // Measured at the font size really used, which may differ from the one asked for, and
            // compared with the box's own size. No scale is applied here, unlike for the pixel
            // rectangles above.
            const glm::vec2 need = mEngine->service<ui::UiSystem>().measure_text(text->text, text->resolved_font_size(), text->bold);
            const glm::vec2 box = ui::RectTransform::of(text->entity())->size();
            EXPECT_LE(need.x, box.x);
            EXPECT_LE(need.y, box.y);
        }
        const auto* price = card->find("BuyBtn/Price")->entity().get_component<ui::Text>();
        // The price is measured as bold whatever its own setting, and only its width is checked.
        EXPECT_LE(mEngine->service<ui::UiSystem>().measure_text(price->text, price->resolved_font_size(), true).x,
                  ui::RectTransform::of(price->entity())->size().x);
    }
}

TEST_F(ShopPageTest, TheBeginnerOfferGoesOnceBought) {
    Build();
    MenuMng::Instance()->OpenMenu(MENU_TROOP_SHOP);
    auto* shop = Find("ShopMenu")->get_component<ShopMenu>();
    IapItemCtrl* beginner = shop->GetOffer(ShopMng::BEGINNER_PACK);
    ASSERT_NE(beginner, nullptr);
    ASSERT_TRUE(beginner->entity().active_self());
    // Adds the full price to whatever the profile holds, so the purchase can't fail for lack of
    // coins.
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, beginner->OfflinePrice);
    const int cash = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH);
    ASSERT_TRUE(beginner->OnBuyOffline());
    // The bought card is hidden and not destroyed, which is why the same pointer can be used again
    // after the page is reopened.
    EXPECT_FALSE(beginner->entity().active_self());
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH), cash + 10);
    // Leaves the page and opens it again, because filling the page a second time must not bring
    // the bought card back.
    MenuMng::Instance()->OnBackToMain();
    Frames(30);
    MenuMng::Instance()->OpenMenu(MENU_TROOP_SHOP);
    EXPECT_FALSE(beginner->entity().active_self());
}

}  // namespace
