// The lucky wheel from the map: a free spin first, the spent spin saved as the wheel starts, the
// reward of the sector under the pointer paid once on collect, video spins banked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/features/RouletteSystem.h"
#include "game/menus/RouletteMenu.h"
#include "game/services/AdsMng.h"
#include "game/services/LocalAdsService.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

using GameFeatures::AdsMng;
using Roulette = MainMapFixture;

int Quantity(int item) { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(static_cast<eITEM_ID>(item)); }

// Decodes the counters from the stored file, not from the running system, so a change that was
// never written shows up. With no file it records a failure and returns default counters rather
// than reading an empty optional.
GameFeatures::RouletteConfig SavedCounters() {
    const auto text = engine::storage().read(RouletteSystem::ConfigFilePath);
    EXPECT_TRUE(text.has_value());
    return text ? RouletteSystem::Decode(*text).value_or(GameFeatures::RouletteConfig{}) : GameFeatures::RouletteConfig{};
}

TEST_F(Roulette, AFreeSpinIsSavedAsItStartsAndPaysTheSectorUnderThePointerOnce) {
    PlayerProfile::Instance().GetInventoryProfile().InitInventory(
        R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0},{"itemId":2,"quantity":0}]})");
    RouletteSystem::Instance().InitRouletteConfig();
    Build();
    engine::Entity* button = Find("RouletteBtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->active_self());
    button->get_component<engine::ui::Button>()->press();
    Frames(2);
    auto* menu = Find(RouletteMenu::OBJECT_NAME)->get_component<RouletteMenu>();
    ASSERT_TRUE(menu->entity().active_self());
    EXPECT_EQ(menu->mSpinText->text, "FREE SPIN!");
    EXPECT_EQ(menu->GetSectorAmount(3), RouletteMenu::BASE_AMOUNTS[3]);  // no stars yet: base amounts

    // A fixed seed makes the wheel stop on the same sector in each run. The checks do not name
    // that sector but ask the menu for it, so another seed would do as well.
    engine::Random::seed(11);
    menu->mSpinButton->press();
    ASSERT_TRUE(menu->IsSpinning());
    EXPECT_EQ(SavedCounters().mFreeSpin, 0) << "the spin is spent in the file before the wheel stops";
    menu->Spin();  // a second tap while it turns does nothing
    EXPECT_EQ(RouletteSystem::Instance().GetConfig().mFreeSpin, 0);
    menu->OnExit();  // nor can the panel close under a turning wheel
    // One second at 60 frames a second, well inside the four-second spin, so the panel is still
    // open only because OnExit() was refused.
    Frames(60);
    EXPECT_TRUE(menu->entity().active_self());

    Frames(300);  // past the four seconds at 60 frames a second
    ASSERT_FALSE(menu->IsSpinning());
    ASSERT_TRUE(menu->IsRewardShown());
    const int sector = menu->GetChosenSector();
    // The remainder drops the full turns and leaves the resting angle: a wheel at 1890 degrees
    // rests at 90. The next check keeps those turns and asks for at least five, or 1800 degrees.
    EXPECT_NEAR(std::fmod(menu->GetWheelAngle(), 360.f), RouletteWheel::Sectors()[static_cast<std::size_t>(sector)].mStopAngle, 0.01f);
    EXPECT_GE(menu->GetWheelAngle(), 5 * 360.f);
    const int item = RouletteWheel::Sectors()[static_cast<std::size_t>(sector)].mRewardItem;
    EXPECT_EQ(Quantity(item), 0) << "paid on collect";
    EXPECT_FALSE(menu->mSpinButton->interactable());

    menu->mCollectButton->press();
    // Called before any further frame runs, so the second collect comes while the first is still
    // closing the reward panel.
    menu->ExitPopupRW();  // a second collect pays nothing
    EXPECT_EQ(Quantity(item), menu->GetSectorAmount(sector));
    Frames(30);
    EXPECT_FALSE(menu->IsRewardShown());
    EXPECT_EQ(menu->mSpinText->text, "SPIN!");
    EXPECT_FALSE(menu->mSpinButton->interactable()) << "no spin left";

    // Reloading replaces the quantities in memory with the saved ones, so the reward must have
    // been written on collect.
    PlayerProfile::Instance().LoadData();
    EXPECT_EQ(Quantity(item), menu->GetSectorAmount(sector)) << "the reward is saved";
}

TEST_F(Roulette, AWatchedVideoBanksASpinAndTheBadgeCountsIt) {
    Build();
    // With the free spin gone, the spin button can only come back on through the spin the video
    // earns.
    RouletteSystem::Instance().GetConfig().mFreeSpin = 0;  // today's free spin already used
    auto* menu = Find(RouletteMenu::OBJECT_NAME)->get_component<RouletteMenu>();
    main->OnRouletteBtnClick();
    AdsMng* ads = AdsMng::Instance();
    ASSERT_NE(ads, nullptr);
    // The video takes some frames to become ready. The wait ends as soon as it is, and fails after
    // 600 frames.
    ASSERT_TRUE(mRunner->run_until([&] { return ads->mIsRewardVideoReady; }, 600));
    Frames(1);
    EXPECT_FALSE(menu->mSpinButton->interactable());
    // The first number is the videos left, not those watched: it falls to 7 after one video.
    EXPECT_EQ(menu->mAdsCountText->text, "8/8");
    ASSERT_TRUE(menu->mAdsButton->interactable());
    // Scripts the local ad service so that the video counts as watched to the end; this has to be
    // set before the button asks for it.
    ads->entity().get_component<LocalAdsService>()->SetScript({LocalAdsService::AdScript::Watched});
    menu->mAdsButton->press();
    // A spin from a video goes into mTotalSpin, apart from mFreeSpin. The badge shows this count.
    ASSERT_TRUE(mRunner->run_until([&] { return RouletteSystem::Instance().GetConfig().mTotalSpin == 1; }, 2000));
    Frames(1);
    EXPECT_EQ(menu->mAdsCountText->text, "7/8");
    EXPECT_EQ(SavedCounters().mTotalSpin, 1);
    EXPECT_TRUE(menu->mSpinButton->interactable());
    EXPECT_TRUE(menu->mAlarmIcon->active_self());
    EXPECT_EQ(menu->mAlarmText->text, "1");
}

}  // namespace
