// The commander page: prices and the not-enough-cash refusal, unlocking selects and saves, the
// select button toggles the selection the battle reads, the archer is coming soon, and the viewer
// shows the commander on display.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/menus/Commander3D.h"
#include "game/menus/CommanderMenu.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

// Drives the commander page through its own handlers and checks the widgets, the cash, the events
// sent and the profile returned by Saved(). Open() has to run before the page is touched, because
// page stays null until the menus are built and entered. ShowCommander() then sets which commander
// OnUnlockChar() and OnUserSelected() act on, so it comes before either of them. Commander ids
// start at 0, and -1 stands for no commander leading.
class CommanderPage : public ArmyPagesFixture {
protected:
    CommanderMenu* page = nullptr;
    // Returns void because the ASSERT macros of gtest can only be used in a function that returns
    // nothing.
    void Open() {
        Build();
        page = Enter<CommanderMenu>(MENU_COMMANDER, &MenuMng::mCommanderMenu);
        ASSERT_NE(page, nullptr);
    }
    // A null reference reads as hidden instead of being followed.
    bool Shown(const engine::Ref<engine::Entity>& o) const { return o && o->active_self(); }
    std::string SelectLabel() const { return page->mSelectBtn->transform().child(0)->entity().get_component<engine::ui::Text>()->text; }
    // The price text sits one level deeper than the select label: first child of the button's
    // first child. Both helpers depend on the order of children in the layout.
    std::string PriceShown() const {
        return page->mUnlockBtn->transform().child(0)->child(0)->entity().get_component<engine::ui::Text>()->text;
    }
};

TEST_F(CommanderPage, UnlockNeedsTheWholePriceAndThenSelectsAndSaves) {
    // Both commanders are tried on each side of their price: 5049 is one short of 5050 and
    // refused, 5050 is exactly enough and leaves 0, and 9000 against 7050 leaves 1950.
    const struct {
        int id;
        int cash;
        bool unlocks;
        const char* price;
    } cases[] = {{0, 5049, false, "5,050"}, {0, 5050, true, "5,050"}, {1, 7049, false, "7,050"}, {1, 9000, true, "7,050"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "commander " << c.id << " with " << c.cash);
        // Every case needs a new profile. Without the reset, commander 0 bought in the second case
        // would still lead in the third, which expects -1.
        Fresh();
        Open();
        SetCash(c.cash);
        page->ShowCommander(c.id);
        EXPECT_EQ(PriceShown(), c.price);
        EXPECT_TRUE(Shown(page->mLockIcon));
        page->OnUnlockChar();
        Frames(1);
        if (c.unlocks) {
            EXPECT_EQ(Cash(), c.cash - CommanderMenu::PriceOf(c.id));
            EXPECT_EQ(PopupText(), "");
            EXPECT_TRUE(Sent("UnlockHero", "HeroID", c.id));
            EXPECT_FALSE(page->mUnlockBtn->entity().active_self());
            EXPECT_TRUE(page->mSelectBtn->entity().active_self());
            EXPECT_EQ(SelectLabel(), "Unselect") << "the commander just bought leads the army";
            // Ownership, leader and remaining cash are all read from the saved profile, since one
            // purchase has to store the three together.
            PlayerProfile& saved = Saved();
            EXPECT_TRUE(saved.IsHeroUnlocked(c.id));
            EXPECT_EQ(saved.GetCurrentHero(), c.id);
            EXPECT_EQ(saved.GetInventoryProfile().GetQuantityById(ITEM_CASH), c.cash - CommanderMenu::PriceOf(c.id));
        } else {
            EXPECT_EQ(PopupText(), "You don't have enough cash.");
            EXPECT_EQ(Cash(), c.cash);
            EXPECT_FALSE(PlayerProfile::Instance().IsHeroUnlocked(c.id));
            EXPECT_EQ(PlayerProfile::Instance().GetCurrentHero(), -1);
            EXPECT_EQ(SentCount("UnlockHero"), 0);
        }
    }
}

TEST_F(CommanderPage, SelectingTheSelectedCommanderAgainClearsTheChoice) {
    // Unlocking straight in the profile costs nothing and selects nobody, so the button starts at
    // "Select" for an owned commander.
    PlayerProfile::Instance().UnlockHero(0);
    PlayerProfile::Instance().UnlockHero(1);
    Open();
    page->ShowCommander(1);
    ASSERT_TRUE(page->mSelectBtn->entity().active_self());
    EXPECT_EQ(SelectLabel(), "Select");
    page->OnUserSelected();
    EXPECT_EQ(SelectLabel(), "Unselect");
    EXPECT_EQ(page->mSelectBtn->entity().get_component<engine::ui::Image>()->sprite, page->mSelectedSprite);
    EXPECT_TRUE(Sent("SelectHero", "HeroID", 1));
    EXPECT_EQ(Saved().GetCurrentHero(), 1);

    page->ShowCommander(0);  // another commander: the button offers to select it instead
    EXPECT_EQ(SelectLabel(), "Select");
    // Looking at commander 0 did not change the stored choice. That is why the next press on 1
    // clears it; had browsing dropped the choice, the press would select 1 and the label would
    // read "Unselect".
    page->ShowCommander(1);
    page->OnUserSelected();  // again on the selected one: no commander leads
    EXPECT_EQ(SelectLabel(), "Select");
    EXPECT_EQ(page->mSelectBtn->entity().get_component<engine::ui::Image>()->sprite, page->mUnselectedSprite);
    EXPECT_EQ(Saved().GetCurrentHero(), -1);
}

TEST_F(CommanderPage, EachCommanderShowsItsSkillsModelAndFocus) {
    Open();
    const struct {
        int id;
        bool knight, mage, archer, soon, unlock;
    } cases[] = {{0, true, false, false, false, true}, {1, false, true, false, false, true}, {2, false, false, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // With this much cash, a hidden unlock button cannot be put down to a price the player
        // can't pay.
        SetCash(1000000);
        page->ShowCommander(c.id);
        EXPECT_EQ(Shown(page->mKnightSkills), c.knight);
        EXPECT_EQ(Shown(page->mMageSkills), c.mage);
        EXPECT_EQ(Shown(page->mArcherSkills), c.archer);
        EXPECT_EQ(Shown(page->mComingSoonBtn), c.soon);
        EXPECT_EQ(page->mUnlockBtn->entity().active_self(), c.unlock) << "the archer is not for sale";
        ASSERT_NE(Commander3D::Instance(), nullptr);
        EXPECT_EQ(Commander3D::Instance()->ShownId(), c.id);
        // k counts the list entries as they are visited, so the entries must stand in id order:
        // for commander 1 only the second entry may have its focus image on.
        int k = 0;
        for (engine::Transform* entry : page->mCommanderList->transform().children())
            EXPECT_EQ(entry->find("FocusImg")->entity().active_self(), k++ == c.id);
    }
    // The archer cannot be bought, whatever reaches the unlock.
    const int before = Cash();
    page->ShowCommander(2);
    // The handler is called directly because the button is hidden for this commander. The cash is
    // still the 1,000,000 of the last loop pass, so the refusal does not come from the price.
    page->OnUnlockChar();
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(PlayerProfile::Instance().IsHeroUnlocked(2));
}

TEST_F(CommanderPage, ThePageOpensOnTheKnightWithItsViewerAndLeavesWithIt) {
    Open();
    // Another commander is put on display first, so that finding 0 after the return shows that
    // entering the page resets it.
    page->ShowCommander(1);
    MenuMng::Instance()->EnterMenu(MENU_MAIN);
    Frames(1);
    EXPECT_FALSE(page->m3DViewer->active_self());
    MenuMng::Instance()->EnterMenu(MENU_COMMANDER);
    Frames(1);
    EXPECT_TRUE(page->m3DViewer->active_self());
    EXPECT_EQ(page->CurrentHeroId(), 0);
    EXPECT_EQ(Commander3D::Instance()->ShownId(), 0);
}

}  // namespace
