// The page bar of the main map: Troops, Formations, Heroes and Shop are on it; each opens its page,
// a page the scene lacks answers with a shake and "Coming soon"; the two upgrade badges sit on the
// Troops and Formations buttons, so a tap on a badge opens that page.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/menus/CommanderMenu.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/ShopMenu.h"
#include "game/menus/TroopsMenu.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

class PageBar : public ArmyPagesFixture {
protected:
    engine::ui::Button* Btn(std::string_view name) const { return Find(name)->get_component<engine::ui::Button>(); }
};

TEST_F(PageBar, EachButtonOpensItsPage) {
    Build();
    const struct {
        const char* button;
        eMenuDef page;
        std::string_view pageObject;  // the page seen on screen afterwards
    } cases[] = {{"TroopBtn", MENU_TROOP, TroopsMenu::OBJECT_NAME},
                 {"FormBtn", MENU_FORM, Forms_Menu::OBJECT_NAME},
                 {"CommanderBtn", MENU_COMMANDER, CommanderMenu::OBJECT_NAME},
                 {"ShopBtn", MENU_TROOP_SHOP, ShopMenu::OBJECT_NAME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        MenuMng::Instance()->EnterMenu(MENU_MAIN);
        Frames(30);
        engine::ui::Button* b = Btn(c.button);
        ASSERT_TRUE(b->entity().active_in_hierarchy());
        b->press();
        Frames(1);
        EXPECT_EQ(MenuMng::Instance()->CurrentMenuDef(), c.page);
        engine::Entity* page = Find(c.pageObject);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->active_in_hierarchy());
        EXPECT_FALSE(LockedSlot::HintShown(b->entity())) << "an existing page is not coming soon";
    }
}

TEST_F(PageBar, ThePageNotInTheSceneAnswersComingSoon) {
    Build();
    MenuMng* menus = MenuMng::Instance();
    menus->mTroopMenu = {};  // a scene without the troops page
    ASSERT_FALSE(menus->HasPage(MENU_TROOP));
    engine::ui::Button* troops = Btn("TroopBtn");
    ASSERT_TRUE(troops->entity().active_in_hierarchy());
    troops->press();
    Frames(1);
    EXPECT_EQ(menus->CurrentMenuDef(), MENU_MAIN);
    ASSERT_TRUE(LockedSlot::HintShown(troops->entity()));
    EXPECT_EQ(LockedSlot::Hint(troops->entity())->text, "Coming soon");
}

TEST_F(PageBar, TheUpgradeBadgesLieOnTheButtonsOfTheirPages) {
    // 400 coins pass the troop test; 30 cash pass the formation test (formation 0's level 1).
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, 400);
    Build();
    MenuMng::Instance()->EnterMenu(MENU_MAIN);
    Frames(1);
    ASSERT_TRUE(main->mTroopUpdateAlarm && main->mFormUpdateAlarm);
    EXPECT_TRUE(main->mTroopUpdateAlarm->active_self());
    EXPECT_TRUE(main->mFormUpdateAlarm->active_self());
    EXPECT_EQ(main->mTroopUpdateAlarm->parent(), &Btn("TroopBtn")->entity());
    EXPECT_EQ(main->mFormUpdateAlarm->parent(), &Btn("FormBtn")->entity());
    EXPECT_FALSE(main->mFormUpdateAlarm->get_component<engine::ui::Image>()->raycast_target) << "a tap on it reaches the button";
}

}  // namespace
