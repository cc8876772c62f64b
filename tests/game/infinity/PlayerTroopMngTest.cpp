// The Infinity roster in its scene: the base troop choice, the roll and its price (charged once),
// the base troops of a run's first level, and the first Infinity battle's tutorial.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Tween.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/features/TutMng.h"
#include "game/menus/UpdateInventory.h"
#include "game/services/AnalyticsMng.h"
#include "tests/game/infinity/InfinityFixture.h"

namespace {
std::string Shown(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : std::string("<none>"); }
}  // namespace

// Choice 0 is what a freshly opened scene starts with. After choosing 3, button 3 must be at full
// brightness and each other button at BUTTON_GREY; the check reads the red and blue channels.
TEST_F(InfinityFixture, TheChosenBaseTroopIsLitAndTheOthersGrey) {
    Open();
    EXPECT_EQ(roster->mPlayerBaseTroopId, 0);
    roster->PlayerChooseBaseTroop(3);
    EXPECT_EQ(roster->mPlayerBaseTroopId, 3);
    for (std::size_t i = 0; i < roster->mListTroopBtn.size(); ++i) {
        const auto* img = roster->mListTroopBtn[i]->get_component<engine::ui::Image>();
        const float c = i == 3 ? 1.f : PlayerTroopMng::BUTTON_GREY;
        EXPECT_FLOAT_EQ(img->color.r, c) << "button " << i;
        EXPECT_FLOAT_EQ(img->color.b, c) << "button " << i;
    }
    // A troop beyond the buttons is ignored.
    roster->PlayerChooseBaseTroop(static_cast<int>(roster->mListTroopBtn.size()));
    // The index passed was the button count, one past the last valid index, so the earlier choice
    // has to remain.
    EXPECT_EQ(roster->mPlayerBaseTroopId, 3);
}

// Compares the army's size at the start of two levels in a row: the first adds the rolled group
// and the base troops, the second adds the rolled group alone to the survivors.
TEST_F(InfinityFixture, BaseTroopsComeWithTheFirstLevelOnly) {
    Open();
    Steer();
    roster->PlayerChooseBaseTroop(3);
    StartLevel(1);
    // Steered: the roll is 2 x R(1, 3) = 2, clamped to 3, of kind R(0, 2) = 0.
    EXPECT_EQ(roster->mNumOfRandomTroop, 3);
    // Three rolled troops plus the seven that base troop 3 brings; kinds 0 and 1 would bring
    // twelve.
    EXPECT_EQ(Count(CELL), 3 + 7);
    EXPECT_EQ(roster->mTotalBaseTroop, 7);
    StepSeconds(0.5);
    KillAll(VIRUS);
    // An assert, because moving on to the next level only makes sense from a won battle.
    ASSERT_EQ(gm->GetPhase(), InfinityGameMng::Phase::Won);
    gm->SetNextLvl();
    // Counted after the level change and before the start, so the difference measured below is
    // only what StartGame adds.
    const int army = Count(CELL);
    roster->GenerateRandomTroop();
    gm->StartGame();
    // If the base troops came again, the count would be seven higher than this.
    EXPECT_EQ(Count(CELL), army + roster->mNumOfRandomTroop);
}

// The draws are not steered here, so the picture and texts are compared with whatever the roll
// stored, and the count with its possible range.
TEST_F(InfinityFixture, ARollShowsItsGroupAndTheLevelChangeHidesIt) {
    Open();
    EXPECT_EQ(roster->mRandomTroopObj->sprite, roster->mUnknownSpriteTroop);
    EXPECT_FALSE(roster->mRandomTroopLvlObj->entity().active_self());
    roster->GenerateRandomTroop();
    EXPECT_TRUE(roster->mIsGeneratedRandomTroop);
    EXPECT_EQ(roster->mRandomTroopObj->sprite, ArmyConfig::Instance().GetTroopConfigById(roster->mRandomTroopID)->GetSpritePath());
    EXPECT_EQ(Shown(roster->mRandomTroopLvlObj), std::string("Lvl ") + std::to_string(roster->mLvlOfRandomTroop));
    EXPECT_EQ(Shown(roster->mRandomTroopNumObj), std::string("x") + std::to_string(roster->mNumOfRandomTroop));
    EXPECT_TRUE(roster->mRandomTroopLvlObj->entity().active_self());
    // Level 1: three or four troops of level 1.
    EXPECT_GE(roster->mNumOfRandomTroop, 3);
    // At level 1 the count is twice a draw of 1 or 2: 2 is raised to the minimum of 3, and 4
    // stays.
    EXPECT_LE(roster->mNumOfRandomTroop, 4);
    EXPECT_EQ(roster->mLvlOfRandomTroop, 1);
    roster->ResetRandomTroop();
    EXPECT_FALSE(roster->mIsGeneratedRandomTroop);
    EXPECT_EQ(roster->mRandomTroopObj->sprite, roster->mUnknownSpriteTroop);
    EXPECT_FALSE(roster->mRandomTroopNumObj->entity().active_self());
}

TEST_F(InfinityFixture, ARerollIsChargedOnceOnTheProfileAndOnTheCounter) {
    // 25 pays for exactly two rolls at 10 and leaves 5, which is too little for a third.
    SetHeld(ITEM_CASH, 25);
    PlayerProfile::Instance().SaveProfile();
    Open();
    Step(2);
    const UpdateInventory* counters = eng->find_with_tag(UpdateInventory::TAG)->get_component<UpdateInventory>();
    ASSERT_EQ(Shown(counters->TxGem), "25");
    // The button's children are reached by position: child 0 holds the label and child 1 the cost
    // icon, so reordering them in the scene breaks this test.
    engine::Entity* label = &roster->mRollBtn->transform().child(0)->entity();
    engine::Entity* costIcon = &roster->mRollBtn->transform().child(1)->entity();
    const auto* button = roster->mRollBtn->get_component<engine::ui::Button>();

    // Each row is the state after one roll, and the label, icon and lock already describe the next
    // one. After the third free roll the cash is still 25, but the label is REROLL_LABEL and the
    // cost shows, because the fourth roll costs 10.
    struct Case {
        int cashAfter, counterReports;
        const char* label;
        bool costShown, interactable;
    };
    // Three free rolls, then 10 cash each, told to the counter once; with 9 or less left the
    // button locks.
    const Case cases[] = {
        {25, 0, PlayerTroopMng::ROLL_LABEL, false, true},  {25, 0, PlayerTroopMng::ROLL_LABEL, false, true},
        {25, 0, PlayerTroopMng::REROLL_LABEL, true, true}, {15, 1, PlayerTroopMng::REROLL_LABEL, true, true},
        {5, 1, PlayerTroopMng::REROLL_LABEL, true, false},
    };
    int roll = 0;
    for (const Case& c : cases) {
        ++roll;
        roster->GenerateRandomTroop();
        // Each report to the counter is one count-up of it; finished at once, they show the result.
        EXPECT_EQ(engine::tween::kill(*counters->TxGem, true), c.counterReports) << "roll " << roll;
        // One frame passes before the button and counter are read.
        Step(1);
        EXPECT_EQ(Held(ITEM_CASH), c.cashAfter) << "roll " << roll;
        EXPECT_EQ(Shown(counters->TxGem), std::to_string(c.cashAfter)) << "roll " << roll;
        EXPECT_EQ(label->get_component_in_children<engine::ui::Text>(true)->text, c.label) << "roll " << roll;
        EXPECT_EQ(costIcon->active_self(), c.costShown) << "roll " << roll;
        EXPECT_EQ(button->is_interactable(), c.interactable) << "roll " << roll;
    }
    // A roll that comes through the locked button anyway takes nothing below zero.
    roster->GenerateRandomTroop();
    // The call goes straight to the roster, past the button's lock. The price of 10 exceeds the 5
    // held, so nothing is taken.
    EXPECT_EQ(Held(ITEM_CASH), 5);
    // Read again after reloading the profile, so the charges must have reached the save and not
    // just the profile in memory.
    EXPECT_EQ(ReloadProfile().GetInventoryProfile().GetQuantityById(ITEM_CASH), 5);
}

TEST_F(InfinityFixture, TheNextLevelsRollsAreFreeAgain) {
    SetHeld(ITEM_CASH, 100);
    Open();
    Steer();
    // Three free rolls and one at 10 take the cash from 100 to 90.
    for (int i = 0; i < 4; ++i) roster->GenerateRandomTroop();
    EXPECT_EQ(Held(ITEM_CASH), 90);
    gm->mNumOfEnemy = 1;
    gm->StartGame();
    StepSeconds(0.5);
    KillAll(VIRUS);
    gm->SetNextLvl();
    // The price is back to 0 as soon as the level changes, before the next battle starts. Without
    // that reset the roll below would be the fifth and leave 80.
    EXPECT_EQ(roster->NextRollCost(), 0);
    roster->GenerateRandomTroop();
    EXPECT_EQ(Held(ITEM_CASH), 90);
}

// The test only clicks through the tutorial and never calls the roster or the game manager to act,
// so the roll and the battle start must come from the clicks themselves.
TEST_F(InfinityFixture, TheFirstInfinityTutorialPressesChoiceRollAndBattleOnce) {
    Open(/*tutorial=*/true);
    auto* tut = eng->find("InfinityTutorial")->get_component<TutMng>();
    ASSERT_NE(tut, nullptr);
    EXPECT_EQ(tut->mType, TUT_INFINITY_BATTLE);
    ASSERT_TRUE(tut->mTutMenu->active_self());
    EXPECT_EQ(tut->mText->text, "Choose your initial troops for the battle");
    tut->OnUserClick();
    StepSeconds(0.4);
    EXPECT_EQ(tut->mText->text, "Roll to get new troops.");
    tut->OnUserClick();
    EXPECT_TRUE(roster->mIsGeneratedRandomTroop);
    StepSeconds(0.4);
    EXPECT_EQ(tut->mText->text, "Start the battle. Keep your army alive as long as possible.");
    // Still 0 after the choice and the roll: the tutorial counts as done only once the click that
    // starts the battle has gone through.
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_INFINITY_BATTLE, 0), 0);
    tut->OnUserClick();
    EXPECT_EQ(gm->GetPhase(), InfinityGameMng::Phase::Fighting);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_INFINITY_BATTLE, 0), 1);
    // Counts by event name over everything sent, so a second report would fail the test as well as
    // a missing one.
    int reported = 0;
    for (const auto& e : AnalyticsMng::Instance().GetSentEvents())
        if (e.name == "TUT_Infinity") ++reported;
    EXPECT_EQ(reported, 1);
    StepSeconds(0.4);
    EXPECT_EQ(tut->mText->text, TutMng::INFINITY_DONE_TEXT);
    // No click here: the closing text goes away by itself within this time.
    StepSeconds(3.1);
    EXPECT_FALSE(tut->mTutMenu->active_self());
}

TEST_F(InfinityFixture, TheTutorialDoesNotComeBackOnceDone) {
    // Set before the scene opens, so the tutorial finds itself already done.
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_INFINITY_BATTLE, 1);
    Open(/*tutorial=*/true);
    engine::Entity* tut = eng->find("InfinityTutorial");
    ASSERT_NE(tut, nullptr);
    // The tutorial's entity is still in the scene; only its menu stays hidden.
    EXPECT_FALSE(tut->get_component<TutMng>()->mTutMenu->active_self());
    // With the tutorial out of the way, rolling and starting the battle must work by direct calls.
    roster->GenerateRandomTroop();
    gm->StartGame();
    EXPECT_EQ(gm->GetPhase(), InfinityGameMng::Phase::Fighting);
}
