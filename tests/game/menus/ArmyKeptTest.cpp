// What the player buys on the army pages is kept across a new start of the game: the commander
// bought and selected, the formation unlocked, upgraded and selected, the portal upgraded, and the
// pages of the next start show it.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/menus/CommanderMenu.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/PortalCtrl.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

class ArmyKept : public ArmyPagesFixture {
protected:
    // The next start: a fresh context and scene over the same data folder.
    void NextStart() {
        mRunner.reset();
        mEngine.reset();
        Restart();
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
        BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        RewardPathSystem::Instance().InitReward();
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
        Build();
    }
    PortalCtrl* Portal(int i) const { return Find("PortalList")->transform().child(i)->entity().get_component<PortalCtrl>(); }
};

TEST_F(ArmyKept, CommanderFormationAndPortalSurviveARestart) {
    Build();
    SetCash(CommanderMenu::mMageCost + 1000);
    auto* heroes = Enter<CommanderMenu>(MENU_COMMANDER, &MenuMng::mCommanderMenu);
    heroes->ShowCommander(CommanderMenu::MAGE);
    heroes->OnUnlockChar();
    auto* forms = Enter<Forms_Menu>(MENU_FORM, &MenuMng::mFormMenu);
    forms->ShowForm(1);
    ASSERT_TRUE(forms->UpGradeForm());
    Frames(60 * 4);  // the unlock sequence
    forms->ShowForm(1);
    ASSERT_TRUE(forms->UpGradeForm());  // to level 2
    forms->OnSelectedNewForm();
    MenuMng::Instance()->EnterMenu(MENU_MAIN);
    Frames(30);
    Find("PortalsBtn")->get_component<engine::ui::Button>()->press();
    Frames(1);
    ASSERT_TRUE(Portal(0)->OnUpgrade());
    const int cashLeft = Cash();

    NextStart();
    const PlayerProfile& p = PlayerProfile::Instance();
    EXPECT_TRUE(p.IsHeroUnlocked(CommanderMenu::MAGE));
    EXPECT_EQ(p.GetCurrentHero(), CommanderMenu::MAGE);
    ASSERT_NE(p.GetArmyProfile().GetFormDefineById(1), nullptr);
    EXPECT_EQ(p.GetArmyProfile().GetFormDefineById(1)->FormLevel, 2);
    EXPECT_EQ(p.GetArmyProfile().GetSelectedFormId(), 1);
    EXPECT_EQ(Cash(), cashLeft);

    heroes = Enter<CommanderMenu>(MENU_COMMANDER, &MenuMng::mCommanderMenu);
    heroes->ShowCommander(CommanderMenu::MAGE);
    EXPECT_TRUE(heroes->mSelectBtn->entity().active_self());
    EXPECT_FALSE(heroes->mUnlockBtn->entity().active_self());
    forms = Enter<Forms_Menu>(MENU_FORM, &MenuMng::mFormMenu);
    forms->ShowForm(1);
    EXPECT_EQ(forms->mUpgradeTxt->text, "Lvl 3 Upgrade");
    MenuMng::Instance()->EnterMenu(MENU_MAIN);
    Frames(30);
    Find("PortalsBtn")->get_component<engine::ui::Button>()->press();
    Frames(1);
    EXPECT_EQ(Portal(0)->mLevel, 2);
    EXPECT_FLOAT_EQ(Portal(0)->mSpd, 5.5f);
}

}  // namespace
