// The idle chest from the map: a tap on the chest in the world opens its panel, the clock starts
// at the first opening, amounts follow stars and hours with their caps, a claim pays once and
// restarts the clock, a video doubles it, and a clock set back pays nothing.
#include <gtest/gtest.h>

#include "engine/core/Calendar.h"
#include "engine/core/Camera.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/IdleRewardMenu.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

namespace ui = engine::ui;
using GameFeatures::AdsMng;
using IdleChest = MainMapFixture;

constexpr std::int64_t kNow = 1798000000;  // a fixed UTC moment, late 2026

int Quantity(eITEM_ID item) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item); }

class IdleChestMenu : public IdleChest {
protected:
    void SetUp() override {
        IdleChest::SetUp();
        engine::Calendar::set_override(kNow);
        PlayerProfile::Instance().GetInventoryProfile().InitInventory(
            R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0},{"itemId":2,"quantity":0}]})");
    }
    void TearDown() override {
        engine::Calendar::set_override(std::nullopt);
        IdleChest::TearDown();
    }
    // Wins of three stars (the last one fewer) up to the total.
    static void Stars(int total) {
        for (int id = 1; total > 0; ++id, total -= 3) PlayerProfile::Instance().WinBattle(id, std::min(3, total));
    }
    IdleRewardMenu* Menu() { return Find(IdleRewardMenu::OBJECT_NAME)->get_component<IdleRewardMenu>(); }
    static void StoredTime(std::string text) { engine::prefs().set_string(GlobalDefine::PREF_IDLE_REWARD_TIME, std::move(text)); }
    static std::string StoredTime() { return engine::prefs().get_string(GlobalDefine::PREF_IDLE_REWARD_TIME, "null"); }
};

TEST_F(IdleChestMenu, TheMapOpensThePanelThenATapOnTheChestInTheWorldDoes) {
    Stars(50);
    Build();
    ASSERT_EQ(StoredTime(), "null");
    // The map opens the panel by itself a moment after it shows; the first opening starts the clock.
    Frames(90);
    IdleRewardMenu* menu = Menu();
    ASSERT_TRUE(menu->entity().active_self());
    EXPECT_EQ(StoredTime(), "2026-12-23T04:26:40Z");
    menu->OnExit();
    Frames(60);
    ASSERT_FALSE(menu->entity().active_self());

    engine::Entity* chest = Find(MainMenu::IDLE_CHEST_NAME);
    ASSERT_NE(chest, nullptr);
    const glm::vec3 at = engine::Camera::main()->world_to_screen(chest->transform().position() + glm::vec3(0.f, 1.2f, 0.f));
    ASSERT_GT(at.z, 0.f);
    mRunner->tap(mEngine->clock().frame_count() + 1, glm::vec2(at));
    Frames(90);  // the lid opens, then the panel
    ASSERT_TRUE(menu->entity().active_self());
    EXPECT_EQ(menu->mCoinRewar->text, "x0");
    EXPECT_FALSE(menu->mClaimBtn->interactable());
    EXPECT_FALSE(menu->mx4Btn->interactable());
    EXPECT_EQ(menu->mTotalStar->text, "50");
    EXPECT_EQ(menu->mCoinEarnTxt->text, "Coin earn: 400/h");
    EXPECT_EQ(menu->mCashEarnTxt->text, "Cash earn: 7.5/h");

    // A tap that starts on an interface element never reaches the chest behind it.
    menu->OnExit();
    Frames(60);
    ASSERT_FALSE(menu->entity().active_self());
    const glm::vec2 button = ui::RectTransform::of(*Find("RewardPathBar"))->screen_rect().center();
    mRunner->tap(mEngine->clock().frame_count() + 1, button);
    Frames(90);
    EXPECT_FALSE(menu->entity().active_self());
}

TEST_F(IdleChestMenu, AmountsGrowWithTimeAndAClaimPaysOnceAndRestartsTheClock) {
    Stars(50);
    StoredTime(IdleReward::FormatTime(kNow - 3 * 3600));
    Build();
    main->OnOpenIdleReward();
    Frames(2);
    IdleRewardMenu* menu = Menu();
    EXPECT_EQ(menu->mCoinRewar->text, "x1200");
    EXPECT_EQ(menu->mCashRewar->text, "x22");
    ASSERT_TRUE(menu->mClaimBtn->interactable());

    // Open for an hour: the live update shows the hour's growth.
    engine::Calendar::advance(3600);
    Frames(60 * 6);
    EXPECT_EQ(menu->mCoinRewar->text, "x1600");

    menu->mClaimBtn->press();
    menu->ClaimReward(false);  // a second claim in the same moment pays nothing
    EXPECT_EQ(Quantity(ITEM_COIND), 1600);
    EXPECT_EQ(Quantity(ITEM_CASH), 30);
    EXPECT_EQ(StoredTime(), IdleReward::FormatTime(engine::Calendar::unix_now()));
    EXPECT_EQ(menu->mCoinRewar->text, "x0");
    Frames(60 * 3);
    EXPECT_FALSE(menu->entity().active_self()) << "closes itself after the claim";
    PlayerProfile::Instance().LoadData();
    EXPECT_EQ(Quantity(ITEM_COIND), 1600) << "saved";
}

TEST_F(IdleChestMenu, OldTimeTextStillReadsAndAClockSetBackPaysNothing) {
    Stars(50);
    // The form older builds stored: 3 hours before kNow (04:26:40 UTC).
    StoredTime("12/23/2026 1:26:40 AM");
    Build();
    main->OnOpenIdleReward();
    Frames(2);
    EXPECT_EQ(Menu()->mCoinRewar->text, "x1200");
    Menu()->OnExit();
    Frames(60);

    StoredTime(IdleReward::FormatTime(kNow + 3600));  // a claim "in the future"
    main->OnOpenIdleReward();
    Frames(2);
    EXPECT_EQ(Menu()->mCoinRewar->text, "x0");
    EXPECT_EQ(Menu()->mCashRewar->text, "x0");
    EXPECT_FALSE(Menu()->mClaimBtn->interactable());
    Menu()->ClaimReward(false);
    EXPECT_EQ(Quantity(ITEM_COIND), 0);
}

TEST_F(IdleChestMenu, AWatchedVideoDoublesTheClaimAndASkippedOnePaysNothing) {
    Stars(50);
    StoredTime(IdleReward::FormatTime(kNow - 3 * 3600));
    Build();
    AdsMng* ads = AdsMng::Instance();
    ASSERT_TRUE(mRunner->run_until([&] { return ads->mIsRewardVideoReady; }, 600));
    auto* service = ads->entity().get_component<LocalAdsService>();
    main->OnOpenIdleReward();
    Frames(2);
    IdleRewardMenu* menu = Menu();

    service->SetScript({LocalAdsService::AdScript::Skipped});
    menu->mx4Btn->press();
    Frames(5);
    EXPECT_FALSE(menu->mx4Btn->entity().active_self());
    EXPECT_EQ(Quantity(ITEM_COIND), 0);
    EXPECT_TRUE(menu->mClaimBtn->interactable()) << "the plain claim stays";

    menu->OnExit();
    Frames(60);
    ASSERT_TRUE(mRunner->run_until([&] { return ads->mIsRewardVideoReady && service->IsPlacementReady(ads->RewardAdsPlacement); }, 600));
    main->OnOpenIdleReward();
    Frames(2);
    service->SetScript({LocalAdsService::AdScript::Watched});
    menu->mx4Btn->press();
    ASSERT_TRUE(mRunner->run_until([&] { return Quantity(ITEM_COIND) > 0; }, 2000));
    EXPECT_EQ(Quantity(ITEM_COIND), 2400);
    EXPECT_EQ(Quantity(ITEM_CASH), 44);
}

}  // namespace
