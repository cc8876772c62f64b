// A player's army from the pages' buttons to the field: a troop unlocked and levelled on its detail
// panel and picked for a portal, a formation unlocked, upgraded and selected, a commander bought,
// a portal upgraded; all of it read back by the next start of the game, and then a stage played
// headless where that troop spawns, that formation is ordered and that commander's skill is used.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/io/Preferences.h"
#include "game/data/TroopProgress.h"
#include "game/menus/CommanderMenu.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/PortalCtrl.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/sim/BattleSim.h"
#include "tests/game/menus/ArmyPagesFixture.h"

namespace {

constexpr int kTroop = 1;
constexpr int kForm = 0;
constexpr int kPortal = 0;
constexpr int kStage = 3;

class ArmyPlayThrough : public ArmyPagesFixture {
protected:
    // The next start: a fresh context and scene over the same data folder.
    void NextStart() {
        mRunner.reset();
        mEngine.reset();
        Restart();
        engine::set_data_dir(Data());
        PlayerProfile::Instance().LoadData();
    }
    static const PortalDef* Portal(int id) {
        for (const PortalDef& d : PlayerProfile::Instance().GetArmyProfile().GetListPortal())
            if (d.mID == id) return &d;
        return nullptr;
    }
};

TEST_F(ArmyPlayThrough, WhatThePagesBuyIsKeptAndFoughtWith) {
    Build();
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    ArmyDefine* troop = army.GetArmyDefineById(kTroop);
    ASSERT_NE(troop, nullptr);
    ASSERT_EQ(troop->ArmyLevel, 0) << "the troop starts locked";
    const int cardsForLevel2 = TroopProgress::CARDS_PER_LEVEL * 1;
    troop->NumOfCards = 1 + cardsForLevel2;  // one to unlock, then the level-up's
    p.GetInventoryProfile().AddItem(ITEM_COIND, 100000);
    SetCash(CommanderMenu::mKnightCost + 1000);

    // The troop's detail panel: "Unlock", then the level-up.
    auto* detail = Find(TroopDetailMenu::OBJECT_NAME)->get_component<TroopDetailMenu>();
    detail->OnEnter(kTroop);
    detail->OnUpgradeTroop();
    Frames(60 * 3);  // the unlock sequence
    detail->OnUpgradeTroop();
    ASSERT_EQ(army.GetArmyDefineById(kTroop)->ArmyLevel, 2);
    // The portal's troop picker.
    ASSERT_TRUE(TroopProgress::ChoosePortalTroop(p, kPortal, kTroop));

    auto* forms = Enter<Forms_Menu>(MENU_FORM, &MenuMng::mFormMenu);
    ASSERT_NE(forms, nullptr);
    forms->ShowForm(kForm);
    ASSERT_TRUE(forms->UpGradeForm());
    Frames(60 * 4);  // the unlock sequence
    forms->ShowForm(kForm);
    ASSERT_TRUE(forms->UpGradeForm());
    forms->OnSelectedNewForm();

    auto* heroes = Enter<CommanderMenu>(MENU_COMMANDER, &MenuMng::mCommanderMenu);
    ASSERT_NE(heroes, nullptr);
    heroes->ShowCommander(CommanderMenu::KNIGHT);
    heroes->OnUnlockChar();

    MenuMng::Instance()->EnterMenu(MENU_MAIN);
    Frames(30);
    Find("PortalsBtn")->get_component<engine::ui::Button>()->press();
    Frames(1);
    auto* portal = Find("PortalList")->transform().child(kPortal)->entity().get_component<PortalCtrl>();
    const int portalLevel = portal->mLevel;
    ASSERT_TRUE(portal->OnUpgrade());

    NextStart();
    {
        const PlayerProfile& kept = PlayerProfile::Instance();
        ASSERT_NE(kept.GetArmyProfile().GetArmyDefineById(kTroop), nullptr);
        EXPECT_EQ(kept.GetArmyProfile().GetArmyDefineById(kTroop)->ArmyLevel, 2);
        EXPECT_EQ(TroopProgress::PortalTroop(kPortal), kTroop);
        ASSERT_NE(kept.GetArmyProfile().GetFormDefineById(kForm), nullptr);
        EXPECT_EQ(kept.GetArmyProfile().GetFormDefineById(kForm)->FormLevel, 2);
        EXPECT_EQ(kept.GetArmyProfile().GetSelectedFormId(), kForm);
        EXPECT_TRUE(kept.IsHeroUnlocked(CommanderMenu::KNIGHT));
        EXPECT_EQ(kept.GetCurrentHero(), CommanderMenu::KNIGHT);
        ASSERT_NE(Portal(kPortal), nullptr);
        EXPECT_EQ(Portal(kPortal)->mLevel, portalLevel + 1);
    }

    BattleSimOptions o;
    o.stage = kStage;
    o.dataDir = Data();
    const BattleSimResult r = BattleSim::Run(o);
    ASSERT_TRUE(r.ended);
    std::set<int> playerTroops, formsOrdered;
    std::set<std::string> skills;
    for (const std::string& line : r.trace) {
        const auto ev = nlohmann::json::parse(line);
        const std::string name = ev.value("event", "");
        if (name == "spawn" && ev.value("side", "") == "player") playerTroops.insert(ev.value("troop", -1));
        if (name == "form_up" && ev.value("side", "") == "player") formsOrdered.insert(ev.value("form", -1));
        if (name == "skill") skills.insert(ev.value("name", ""));
    }
    EXPECT_TRUE(playerTroops.count(kTroop)) << "the portal's troop never spawned";
    EXPECT_TRUE(formsOrdered.count(kForm)) << "the selected formation was never ordered";
    EXPECT_TRUE(skills.count("knight_troops") || skills.count("knight_shield")) << "no knight skill was used";
    EXPECT_FALSE(skills.count("mage_lightning") || skills.count("mage_frost")) << "a commander not chosen acted";
}

}  // namespace
