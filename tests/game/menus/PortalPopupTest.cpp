// Portal steps: the unlock charges the stored price, each upgrade the grown price (1.9 x, whole
// gems), and the popup shows exactly what its button charges; speed falls 0.5 s per upgrade after
// the unlock; the last level shows "Max Lvl" with its button off; every step is saved.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/menus/PortalCtrl.h"
#include "game/menus/PortalPopup.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

// Drives portals through the real panel. Open() has to run before Portal() or popup is used,
// because it builds the scene and finds the popup.
class PortalSteps : public ArmyPagesFixture {
protected:
    PortalPopup* popup = nullptr;
    // The index is the portal's place among the children of PortalList, and the tests use the same
    // index for the saved portal list.
    PortalCtrl* Portal(int i) {
        engine::Entity* list = Find("PortalList");
        return list->transform().child(i)->entity().get_component<PortalCtrl>();
    }
    // The panel opened through its button (which also copies the profile's portals in).
    void Open() {
        Build();
        Find("PortalsBtn")->get_component<engine::ui::Button>()->press();
        Frames(1);
        popup = Find(PortalPopup::OBJECT_NAME)->get_component<PortalPopup>();
        ASSERT_NE(popup, nullptr);
    }
    // The amount the popup shows and the amount a press of its button takes.
    void ExpectShownIsCharged(PortalCtrl* p) {
        // Read before the press, because the press redraws the popup with the next step's price:
        // the first portal shows 114, and 216 once that is paid.
        const int shown = std::stoi(popup->mCostTxt->text);
        const int before = Cash();
        ASSERT_TRUE(popup->mUpgradeBtn->interactable());
        popup->mUpgradeBtn->press();
        EXPECT_EQ(before - Cash(), shown);
        (void)p;
    }
};

TEST(PortalPrice, GrowsByOnePointNineInWholeGems) {
    // The fraction is dropped, not rounded: 361 x 1.9 = 685.9 gives 685, and 1 stays 1. Whole
    // products such as 190 x 1.9 = 361 must not lose a gem to floating-point error.
    const struct { int cost, grown; } cases[] = {{100, 190}, {190, 361}, {361, 685}, {60, 114}, {80, 152}, {0, 0}, {1, 1}};
    for (const auto& c : cases) EXPECT_EQ(PortalCtrl::GrownPrice(c.cost), c.grown) << c.cost;
}

TEST(PortalPrice, SpeedReadsInSecondsWithoutNoise) {
    EXPECT_EQ(PortalCtrl::SpeedText(6.f), "Speed: 6s");
    // Two subtractions of 0.5 must still read as a plain 5, with no decimals; a real half, as in
    // 4.5, keeps its digit.
    EXPECT_EQ(PortalCtrl::SpeedText(6.f - 0.5f - 0.5f), "Speed: 5s");
    EXPECT_EQ(PortalCtrl::SpeedText(4.5f), "Speed: 4.5s");
}

TEST_F(PortalSteps, TheFirstPortalClimbsToItsLastLevelChargingWhatThePopupShows) {
    // The initial profile: portal 0 open at level 1, speed 6, stored price 60.
    SetCash(100000);
    Open();
    PortalCtrl* p = Portal(0);
    ASSERT_EQ(p->mLevel, 1);
    p->OnOpenDetailMenu();
    ASSERT_EQ(popup->Portal(), p);
    // Each price grows from the one stored before it: 60 gives 114, then 216 (from 216.6), 410
    // (from 410.4) and 779. The amount shown is charged and then becomes the stored price, so both
    // columns hold the same number. Speed drops from 6 by 0.5 a row.
    const struct {
        int level;
        float speed;
        int stored;
        const char* shown;
    } steps[] = {{2, 5.5f, 114, "114"}, {3, 5.f, 216, "216"}, {4, 4.5f, 410, "410"}, {5, 4.f, 779, "779"}};
    EXPECT_EQ(popup->mUpgradeTxt->text, "Upgrade");
    EXPECT_EQ(popup->mCostTxt->text, "114") << "the price of the step the button takes, not the stored 60";
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(popup->mCostTxt->text, s.shown);
        ExpectShownIsCharged(p);
        EXPECT_EQ(p->mLevel, s.level);
        EXPECT_FLOAT_EQ(p->mSpd, s.speed);
        EXPECT_EQ(p->mUpgradeCost, s.stored);
        const PortalDef& saved = Saved().GetArmyProfile().GetListPortal()[0];
        EXPECT_EQ(saved.mLevel, s.level);
        EXPECT_FLOAT_EQ(saved.mSpeed, s.speed);
        // In the profile unlockCost carries the running price, not just the price of the unlock,
        // so a reloaded portal goes on from the right step.
        EXPECT_EQ(saved.unlockCost, s.stored);
    }
    EXPECT_EQ(popup->mUpgradeTxt->text, "Max Lvl");
    EXPECT_FALSE(popup->mUpgradeBtn->interactable());
    EXPECT_FALSE(popup->upgradeValueTxt->active_self());
    EXPECT_FALSE(popup->mUpgradeBtn->transform().child(1)->entity().active_self());
    EXPECT_EQ(popup->mSpeedTxt->text, "Speed: 4s");
    EXPECT_FALSE(popup->mCostTxt->entity().parent()->active_self()) << "no step left to price";
    EXPECT_EQ(p->mLevelTxt->text, "Lvl 5");
    const int before = Cash();
    // Calls the step directly, past the disabled button, so OnUpgrade() itself has to hold the
    // level limit.
    EXPECT_FALSE(p->OnUpgrade()) << "nothing past the last level";
    EXPECT_EQ(Cash(), before);
}

TEST_F(PortalSteps, ALockedPortalUnlocksAtItsStoredPriceKeepingItsSpeed) {
    for (int id = 1; id <= 7; ++id) PlayerProfile::Instance().WinBattle(id, 1);  // portal 1 opens after stage 7
    Open();
    PortalCtrl* p = Portal(1);
    ASSERT_EQ(p->mLevel, 0);
    // At level 0 the step costs the stored price as it is, while an open portal charges the grown
    // one.
    const int price = p->mUpgradeCost;
    // The two sides of the limit: one gem short keeps the button off, the exact price turns it on.
    // The popup is opened again for each row so that it is filled with the new cash amount.
    const struct {
        int cash;
        bool clickable;
    } cases[] = {{price - 1, false}, {price, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        SetCash(c.cash);
        p->OnOpenDetailMenu();
        EXPECT_EQ(popup->mUpgradeTxt->text, "Unlock");
        EXPECT_EQ(popup->mCostTxt->text, std::to_string(price));
        EXPECT_EQ(popup->mUpgradeBtn->interactable(), c.clickable);
        // Hidden in both rows, even when the unlock is affordable, because unlocking leaves the
        // speed unchanged.
        EXPECT_FALSE(popup->upgradeValueTxt->active_self());
        EXPECT_FALSE(popup->mVfx->active_self());
        EXPECT_FALSE(popup->IsAnimating());
    }
    const float speed = p->mSpd;
    ExpectShownIsCharged(p);
    // The last row above left exactly the price in the purse, so paying it empties the purse.
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(p->mLevel, 1);
    EXPECT_FLOAT_EQ(p->mSpd, speed);
    // The unlock also grows the stored price: one bought for 100 would leave 190 behind.
    EXPECT_EQ(p->mUpgradeCost, PortalCtrl::GrownPrice(price));
    EXPECT_TRUE(Sent("PortalUnlock", "ID_1", 1));
    EXPECT_EQ(popup->mUpgradeTxt->text, "Upgrade");
    EXPECT_TRUE(popup->IsAnimating());
    EXPECT_EQ(p->mPortalImage->color, PortalCtrl::UNLOCKED_TINT);
}

TEST_F(PortalSteps, TooLittleCashRefusesTheStepAndTheButton) {
    Open();
    PortalCtrl* p = Portal(0);
    // One gem under the step price: with 60 stored the step costs 114, so the purse holds 113. The
    // refusal is checked twice, on the button and in a direct OnUpgrade() call, and must leave
    // level and cash alone.
    SetCash(p->StepPrice() - 1);
    p->OnOpenDetailMenu();
    EXPECT_FALSE(popup->mUpgradeBtn->interactable());
    EXPECT_FALSE(popup->upgradeValueTxt->active_self());
    EXPECT_FALSE(p->OnUpgrade());
    EXPECT_EQ(p->mLevel, 1);
    EXPECT_EQ(Cash(), p->StepPrice() - 1);
    popup->OnExit();
    EXPECT_FALSE(popup->entity().active_self());
}

TEST_F(PortalSteps, EachButtonSaysItsLevelOrTheStageThatOpensIt) {
    Open();
    // The label has three forms: the level of an open portal, the stage still to be won, and
    // "Locked" for a portal whose stage is won but which has not been bought. Portal 1 goes from
    // the second form to the third below.
    const char* want[] = {"Lvl 1", "Win stage 7", "Win stage 20", "Win stage 45"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Portal(i)->mLevelTxt->text, want[i]) << i;
    for (int id = 1; id <= 7; ++id) PlayerProfile::Instance().WinBattle(id, 1);
    Find("PortalsBtn")->get_component<engine::ui::Button>()->press();  // opened again: redrawn
    Frames(1);
    EXPECT_EQ(Portal(1)->mLevelTxt->text, "Locked");
}

}  // namespace
