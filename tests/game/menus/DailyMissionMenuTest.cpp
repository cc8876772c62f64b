// The day's missions from the map: finished-unclaimed first, then in progress, then claimed; a
// claim pays once and moves its row to the end a moment later.
#include <gtest/gtest.h>

#include "game/features/DailyMissionSystem.h"
#include "game/menus/DailyMissionMenu.h"
#include "game/menus/MissionItem.h"
#include "tests/game/menus/MainMapFixture.h"

namespace {

using GameFeatures::DailyMission;
using GameFeatures::DailyMissionSystem;
using DailyMissions = MainMapFixture;

// Builds small mission lists by hand and checks their order, first on the static DisplayOrder()
// alone and then on the rows of the opened menu. A mission at 2 of 2 and unclaimed counts as
// finished, one at 1 of 3 as in progress. DisplayOrder() returns positions in the list it was
// given, not mission ids. The menu test works on the shared mission config and player profile, so
// it fills both before it presses the map button. A claim pays at once, while the rows are
// reordered only after a delay.
DailyMission Mission(int id, int progress, int need, bool claimed, int item = ITEM_COIND, int amount = 100) {
    DailyMission m;
    m.mId = id;
    m.mCurrentProcess = progress;
    m.mRequirement = need;
    m.mClaimed = claimed;
    m.mInvenItemID = item;
    m.mNumber = amount;
    m.mTitle = "Mission " + std::to_string(id);
    return m;
}

TEST(DailyMissionOrder, DoneFirstThenInProgressThenClaimedEachInListOrder) {
    // A in progress, B claimed, C done: C, A, B.
    EXPECT_EQ(DailyMissionMenu::DisplayOrder({Mission(0, 1, 3, false), Mission(1, 3, 3, true), Mission(2, 5, 5, false)}),
              (std::vector<std::size_t>{2, 0, 1}));
    // Position 0 is complete as well, but its claimed flag outweighs that and sends it last.
    // Positions 2 and 3 are finished, 1 and 4 in progress, and each pair keeps its list order.
    EXPECT_EQ(DailyMissionMenu::DisplayOrder({Mission(0, 3, 3, true), Mission(1, 0, 3, false), Mission(2, 2, 2, false),
                                              Mission(3, 1, 1, false), Mission(4, 0, 9, false)}),
              (std::vector<std::size_t>{2, 3, 1, 4, 0}));
    EXPECT_TRUE(DailyMissionMenu::DisplayOrder({}).empty());
}

TEST_F(DailyMissions, AClaimPaysOnceAndItsRowMovesToTheEnd) {
    // Starting from zero makes the final quantity equal to what the claims paid.
    PlayerProfile::Instance().GetInventoryProfile().InitInventory(
        R"({"items":[{"itemId":0,"quantity":0},{"itemId":1,"quantity":0},{"itemId":2,"quantity":0}]})");
    Build();
    // Held by reference, so the assignment below replaces the system's own list. It has to happen
    // before the button opens the menu.
    auto& list = DailyMissionSystem::Instance().GetConfig().mListMission;
    list = {Mission(10, 1, 3, false), Mission(11, 3, 3, true), Mission(12, 5, 5, false, ITEM_COIND, 250)};
    engine::Entity* button = Find("DailyMissionBtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->active_self());
    button->get_component<engine::ui::Button>()->press();
    Frames(2);
    auto* menu = Find(DailyMissionMenu::OBJECT_NAME)->get_component<DailyMissionMenu>();
    ASSERT_TRUE(menu->entity().active_self());
    std::vector<MissionItem*> rows = menu->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetMissionId(), 12);
    EXPECT_EQ(rows[1]->GetMissionId(), 10);
    EXPECT_EQ(rows[2]->GetMissionId(), 11);
    EXPECT_EQ(rows[1]->sliderText->text, "1/3");
    EXPECT_TRUE(rows[1]->progressObj->active_self());
    EXPECT_FALSE(rows[2]->buttonClaim->interactable());
    EXPECT_EQ(rows[2]->buttonClaimText->text, "Claimed");
    EXPECT_EQ(rows[0]->alarmIcon->sprite, MissionItem::ICON_COMPLETE);

    rows[0]->buttonClaim->press();
    // The rows have not been refreshed yet, so rows[0] is still mission 12. Calling ClaimItem()
    // directly goes past the button.
    rows[0]->ClaimItem();  // a second press pays nothing
    rows[2]->ClaimItem();  // nor does a claimed one
    // A second payment for mission 12 would give 500, and one for mission 11 would give 350.
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 250);
    EXPECT_EQ(menu->Rows()[0]->GetMissionId(), 12) << "the row stays until the refresh";
    Frames(100);  // 1.5 s at 60 frames a second
    // Read again because the vector taken before the claim keeps the old order.
    rows = menu->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetMissionId(), 10);
    // Missions 11 and 12 are now both claimed and keep their list order, which leaves 12 last.
    EXPECT_EQ(rows[2]->GetMissionId(), 12);
    EXPECT_EQ(rows[2]->alarmIcon->sprite, MissionItem::ICON_CLAIMED);

    // Saved: the claim survives a restart of the feature.
    DailyMissionSystem::Instance().InitMissionConfig();
    // Starts false, so the check also fails if mission 12 is no longer in the reloaded list.
    bool claimed = false;
    for (const DailyMission& m : DailyMissionSystem::Instance().GetConfig().mListMission)
        if (m.mId == 12) claimed = m.mClaimed;
    EXPECT_TRUE(claimed);
}

}  // namespace
