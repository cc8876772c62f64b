#include "DataTestSupport.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/data/GlobalDefine.h"

namespace {

const char* kInitial = R"({
  "Inventory": {"items": [{"itemId": 0, "quantity": 300}, {"itemId": 1, "quantity": 50}, {"itemId": 3, "quantity": 0}]},
  "ArmyProfile": {
    "portals": [{"id": 0, "level": 1, "levelUnlock": 0, "speed": 6.0, "unlockCost": 60},
                {"id": 1, "level": 0, "levelUnlock": 7, "speed": 6.0, "unlockCost": 80}],
    "selectedFormID": 2,
    "armies": [{"troopId": 0, "numOfCards": 0, "troopLevel": 1}, {"troopId": 7, "numOfCards": 0, "troopLevel": 0}]
  }})";

class PlayerProfileTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Resource("GameData/PlayerProfile/p", kInitial);
    }
    static PlayerProfile& P() { return PlayerProfile::Instance(); }
    engine::Storage& St() { return engine::storage(); }

    // A saved profile with progress on top of the initial one.
    void SaveProgress() {
        P().LoadData();
        P().WinBattle(1, 3);
        P().GetInventoryProfile().AddItem(ITEM_COIND, 1000);
        P().GetArmyProfile().UpGradePortal(1, 2, 5.5f, 152);
        ASSERT_TRUE(P().SaveProfile());
    }
    // The next load of the main scene.
    static void Reload() { P().LoadData(); }
    void WriteSave(const std::string& text) { ASSERT_TRUE(St().write("p.abx", text)); }
    std::string SavedJson() { return GlobalDefine::Base64Decode(*St().read("p.abx")); }
};

TEST_F(PlayerProfileTest, FirstStartUsesTheInitialProfileAndWritesNothing) {
    P().LoadData();
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_COIND), 300);
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_INFINITY_GEM), 0);
    ASSERT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);
    EXPECT_EQ(P().GetArmyProfile().GetListArmies()[1], ArmyDefine(7, 0, 0));
    EXPECT_TRUE(P().GetArmyProfile().GetListForm().empty());
    EXPECT_EQ(P().GetArmyProfile().GetSelectedFormId(), 2);
    EXPECT_EQ(P().GetArmyProfile().GetListPortal()[1], PortalDef(1, 0, 7, 6.0f, 80));
    EXPECT_EQ(P().GetCurrentBattleID(), 1);
    EXPECT_EQ(P().GetCurrentHero(), -1);
    EXPECT_EQ(P().GetTotalInitTroop(), 5);
    EXPECT_EQ(P().GetNextLvlUpdateInitTroop(), 300);
    EXPECT_FALSE(P().IsRewardPathItemClaimed(0));
    EXPECT_FALSE(St().exists("p.abx"));
    P().LoadData();  // the same object again: nothing appended twice
    EXPECT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
}

TEST_F(PlayerProfileTest, SaveFileLayoutIsBase64OfTheFieldsInOrder) {
    P().LoadData();
    P().GetArmyProfile().UnlockForm(1);
    ASSERT_TRUE(P().SaveProfile());
    EXPECT_EQ(SavedJson(),
              R"({"mArmy":{"mListArmies":[{"ArmyId":0,"ArmyLevel":1,"NumOfCards":0},{"ArmyId":7,"ArmyLevel":0,"NumOfCards":0}],)"
              R"("mListForm":[{"FormId":1,"FormLevel":1}],)"
              R"("mListPortal":[{"mID":0,"mLevel":1,"mUnlockLevel":0,"mSpeed":6.0,"unlockCost":60},)"
              R"({"mID":1,"mLevel":0,"mUnlockLevel":7,"mSpeed":6.0,"unlockCost":80}],"mSelectedFormId":2},)"
              R"("mInventory":{"mItemList":[{"mId":0,"mNumOfItem":300,"mIconPath":""},{"mId":1,"mNumOfItem":50,"mIconPath":""},)"
              R"({"mId":3,"mNumOfItem":0,"mIconPath":""}]},"mListWinBattle":[],"mCurrentBattleID":1,)"
              R"("mListRewardPathClaimed":[],"mHegistInfinitiBattle":1,"mListHerosUnlocked":[],"mCurrentHero":-1,)"
              R"("mCurrentInitiTroopId":0,"mNextLvlCost":300,"mNumOfInitialTroop":5,"mListRewardPathGoldClaimed":[]})");
}

TEST_F(PlayerProfileTest, RoundTripKeepsEverythingAndPortalUpgradesSurvive) {
    SaveProgress();
    // The resource now opens portal 1 two stages later.
    Resource("GameData/PlayerProfile/p",
             std::string(kInitial).replace(std::string(kInitial).find("\"levelUnlock\": 7"), 16, "\"levelUnlock\": 9"));
    Restart();  // the next start of the game
    PlayerProfile* before = &P();
    Reload();
    EXPECT_NE(&P(), before);  // a fresh copy read from the file
    EXPECT_FALSE(P().IsInitialDone());
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_COIND), 1300);
    EXPECT_EQ(P().GetCurrentBattleID(), 2);
    ASSERT_NE(P().GetBattleSaveByID(1), nullptr);
    EXPECT_EQ(P().GetBattleSaveByID(1)->mNumOfStar, 3);
    // Bought level, speed and price stay; the unlock level follows the resource.
    EXPECT_EQ(P().GetArmyProfile().GetListPortal()[1], PortalDef(1, 2, 9, 5.5f, 152));
    EXPECT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);

    // An unsaved change reverts at the next load.
    P().GetInventoryProfile().AddItem(ITEM_CASH, 999);
    Reload();
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_CASH), 50);
}

TEST_F(PlayerProfileTest, WinRecordsStarsAndTheNextOpenStage) {
    using GameFeatures::SocialManager;
    P().LoadData();
    P().WinBattle(3, 2);
    EXPECT_EQ(P().GetCurrentBattleID(), 4);
    EXPECT_EQ(SocialManager::GetLeaderboardScore(SocialManager::LEADERBOARD_STAR_CHALLENGE), 2);
    const int reports = SocialManager::GetInstance().GetLeaderboardReports();
    P().WinBattle(3, 1);  // lower: the better result is kept, nothing reported
    EXPECT_EQ(P().GetBattleSaveByID(3)->mNumOfStar, 2);
    EXPECT_EQ(P().GetTotalBattleSaveStar(), 2);
    EXPECT_EQ(P().GetCurrentBattleID(), 4);
    EXPECT_EQ(SocialManager::GetInstance().GetLeaderboardReports(), reports);
    P().WinBattle(3, 3);  // higher: the new total is reported
    EXPECT_EQ(SocialManager::GetInstance().GetLeaderboardReports(), reports + 1);
    EXPECT_EQ(SocialManager::GetLeaderboardScore(SocialManager::LEADERBOARD_STAR_CHALLENGE), 3);
    P().WinBattle(1, 1);  // an earlier stage won later moves the open stage back to 2
    EXPECT_EQ(P().GetCurrentBattleID(), 2);
    EXPECT_EQ(P().GetTotalBattleSaveStar(), 4);

    const auto& events = AnalyticsMng::Instance().GetSentEvents();
    EXPECT_EQ(events.back(), (AnalyticsMng::Event{"UserProcess", "UnlockLvl", 1}));
    EXPECT_EQ(SocialManager::GetAchievementProgress(SocialManager::ACHIEVEMENT_THE_BOSS_KILLER), 0.0);
    for (int id = 4; id <= 6; ++id) P().WinBattle(id, 3);  // total reaches 13
    EXPECT_EQ(SocialManager::GetAchievementProgress(SocialManager::ACHIEVEMENT_THE_BOSS_KILLER), 100.0);

    auto maxLvl = [&] {
        int n = 0;
        for (const auto& e : AnalyticsMng::Instance().GetSentEvents()) n += e == AnalyticsMng::Event{"Max_Lvl", "lvl100", 1};
        return n;
    };
    P().WinBattle(119, 1);
    EXPECT_EQ(maxLvl(), 0);
    P().WinBattle(120, 1);
    P().WinBattle(120, 2);
    EXPECT_EQ(maxLvl(), 1);
}

TEST_F(PlayerProfileTest, ArmyOperations) {
    Resource("GameData/ArmyConfig/armyConfig", R"({"Troops":[{"filePath":"GameData/ArmyConfig/t"}]})");
    Resource("GameData/ArmyConfig/t", R"({"id":0,"levelConfig":[{"level":1,"hp":10},{"level":31,"hp":10}]})");
    Resource("GameData/FormConfig/FormConfig", R"({"Forms":[{"ID":1,"leve":[{"cost":1},{"cost":2}]}]})");
    ArmyConfig::Instance().InitTroopData("GameData/ArmyConfig/armyConfig");
    ArmyConfig::Instance().InitFormData("GameData/FormConfig/FormConfig");
    P().LoadData();
    ArmyProfile& army = P().GetArmyProfile();

    army.AddTroopCards(4, 2);  // no entry: created locked with the cards
    EXPECT_EQ(*army.GetArmyDefineById(4), ArmyDefine(4, 0, 2));
    army.UnlockTroop(4);
    EXPECT_EQ(*army.GetArmyDefineById(4), ArmyDefine(4, 1, 2));
    army.UnlockTroop(5);  // no entry: nothing
    EXPECT_EQ(army.GetArmyDefineById(5), nullptr);
    army.AddTroopCards(4, -5);
    EXPECT_EQ(army.GetArmyDefineById(4)->NumOfCards, -3);

    army.GetListArmies()[0].ArmyLevel = 30;
    army.LevelUpTroop(0);  // 31 is in the file
    EXPECT_EQ(army.GetArmyDefineById(0)->ArmyLevel, 31);
    army.LevelUpTroop(0);  // no level 32
    EXPECT_EQ(army.GetArmyDefineById(0)->ArmyLevel, 31);
    army.LevelUpTroop(4);  // no configuration for troop 4
    EXPECT_EQ(army.GetArmyDefineById(4)->ArmyLevel, 1);

    army.UnlockForm(1);
    army.LevelUpForm(1);
    army.LevelUpForm(1);
    EXPECT_EQ(army.GetFormDefineById(1)->FormLevel, 2);
    EXPECT_EQ(army.GetFormDefineById(0), nullptr);
    army.UpGradePortal(42, 3, 1.0f, 1);  // unknown portal: nothing
    EXPECT_EQ(army.GetListPortal().size(), 2u);

    EXPECT_EQ(P().GetItemByIdAndObjectType(0, GAME_OBJECT_TROOP), P().GetInventoryProfile().GetItemDefByID(ITEM_CARD_TROOP_SPEADMAN));
    EXPECT_NE(P().GetItemByIdAndObjectType(0, GAME_OBJECT_TROOP), nullptr);
    EXPECT_EQ(P().GetItemByIdAndObjectType(5, GAME_OBJECT_TROOP), nullptr);
    EXPECT_EQ(P().GetItemByIdAndObjectType(0, GAME_OBJECT_FORM), nullptr);

    P().UnlockHero(0);
    P().UnlockHero(0);
    EXPECT_TRUE(P().IsHeroUnlocked(0));
    EXPECT_FALSE(P().IsHeroUnlocked(1));
    P().ClaimRewardPathItem(4);
    EXPECT_TRUE(P().IsRewardPathItemClaimed(4));
}

TEST_F(PlayerProfileTest, InventoryAddsSpendsAndCreatesRows) {
    P().LoadData();
    Inventory& inv = P().GetInventoryProfile();
    inv.AddItem(ITEM_COIND, -50);
    EXPECT_EQ(inv.GetQuantityById(ITEM_COIND), 250);
    inv.AddItem(ITEM_BOOK, -4);  // a row the player never held: created with exactly that amount
    EXPECT_EQ(inv.GetQuantityById(ITEM_BOOK), -4);
    inv.AdjustNumOfItem(ITEM_INFINITY_GEM, 9);  // no row: ignored
    EXPECT_EQ(inv.GetItemDefByID(ITEM_INFINITY_GEM), nullptr);
    inv.AdjustNumOfItem(ITEM_CASH, 9);
    EXPECT_EQ(inv.GetQuantityById(ITEM_CASH), 9);
    inv.AddItem(ITEM_CASH, 2147483647);
    EXPECT_EQ(inv.GetQuantityById(ITEM_CASH), 2147483647);  // saturates instead of wrapping
}

// Every way a save can be damaged: the file is kept, the last good save comes back, and a second
// load reads the restored file rather than stacking the initial profile on it.
TEST_F(PlayerProfileTest, DamagedSaveIsKeptAsideAndTheBackupRestored) {
    SaveProgress();
    P().WinBattle(2, 1);
    ASSERT_TRUE(P().SaveProfile());  // the save with stage 1 only is now the backup
    ASSERT_TRUE(St().exists(PlayerProfile::BACKUP_FILE));

    const std::string good = *St().read("p.abx");
    const std::string damages[] = {
        "not base64 at all!",
        GlobalDefine::Base64Encode("{\"mArmy\":"),  // bad JSON
        good.substr(0, good.size() / 2),            // truncated
        "",                                         // empty
        GlobalDefine::Base64Encode("[1,2,3]"),      // JSON, but not a profile
    };
    int n = 0;
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(n);
        Restart();
        WriteSave(damaged);
        P().LoadData();
        const std::string aside = "p.abx.damaged-" + std::to_string(++n);
        ASSERT_TRUE(St().exists(aside));
        EXPECT_EQ(*St().read(aside), damaged);   // nothing lost
        EXPECT_EQ(P().GetCurrentBattleID(), 2);  // the backup's progress
        EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_COIND), 1300);
        const auto notice = PlayerProfile::TakeLoadNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_NE(notice->find(aside), std::string::npos);
        EXPECT_FALSE(PlayerProfile::TakeLoadNotice());  // told once

        Reload();  // the restored file is read again: no initial armies appended
        EXPECT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);
        EXPECT_EQ(P().GetCurrentBattleID(), 2);
        EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
    }
}

TEST_F(PlayerProfileTest, DamagedSaveWithoutBackupStartsANewProfile) {
    WriteSave("@@@@");
    P().LoadData();
    EXPECT_TRUE(St().exists("p.abx.damaged-1"));
    EXPECT_FALSE(St().exists("p.abx"));
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_COIND), 300);
    EXPECT_TRUE(PlayerProfile::TakeLoadNotice().has_value());
    P().LoadData();
    EXPECT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);

    // A damaged backup is no better: still a new profile, both files kept.
    ASSERT_TRUE(St().write(PlayerProfile::BACKUP_FILE, "%%%%"));
    WriteSave("@@@@");
    Restart();
    P().LoadData();
    EXPECT_EQ(P().GetCurrentBattleID(), 1);
    EXPECT_EQ(*St().read(PlayerProfile::BACKUP_FILE), "%%%%");
    EXPECT_TRUE(St().exists("p.abx.damaged-2"));
}

// Only the backup is left: it is the player's progress, never a new game that two saves later
// writes over it. A damaged lone backup is kept aside where those saves cannot reach it.
TEST_F(PlayerProfileTest, AMissingSaveComesBackFromAGoodBackup) {
    SaveProgress();
    P().WinBattle(2, 1);
    ASSERT_TRUE(P().SaveProfile());  // the backup now holds stage 1 won, the save stages 1 and 2
    const std::string backup = *St().read(PlayerProfile::BACKUP_FILE);

    struct Case {
        const char* name;
        std::optional<std::string> bak;  // the backup left beside no save; nullopt: none
        int currentBattle;               // what the player finds
        const char* told;                // a piece of the notice; "" for none
    };
    const Case cases[] = {
        {"a good backup", backup, 2, "restored from the last good save"},
        {"a damaged backup", "%%%%", 1, "p.abx.bak.damaged-1"},
        {"no backup", std::nullopt, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Data());
        if (c.bak) {
            ASSERT_TRUE(St().write(PlayerProfile::BACKUP_FILE, *c.bak));
        }
        Restart();
        P().LoadData();
        EXPECT_EQ(P().GetCurrentBattleID(), c.currentBattle);
        const auto notice = PlayerProfile::TakeLoadNotice();
        EXPECT_EQ(notice.has_value(), *c.told != '\0');
        if (notice) {
            EXPECT_NE(notice->find(c.told), std::string::npos) << *notice;
        }
        EXPECT_FALSE(PlayerProfile::TakeLoadNotice());  // told once
        if (c.currentBattle == 2) {
            EXPECT_EQ(*St().read("p.abx"), backup);  // written back, so the next load reads a save again
            Reload();
            EXPECT_EQ(P().GetArmyProfile().GetListArmies().size(), 2u);
            EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
        }
        // Two saves of whatever was loaded keep every earlier file: the good backup stays good, a
        // damaged one stays aside.
        ASSERT_TRUE(P().SaveProfile());
        ASSERT_TRUE(P().SaveProfile());
        if (c.bak == backup) {
            PlayerProfile kept;
            ASSERT_TRUE(PlayerProfile::FromJson(GlobalDefine::Base64Decode(*St().read(PlayerProfile::BACKUP_FILE)), kept));
            EXPECT_EQ(kept.GetCurrentBattleID(), 2);
        } else if (c.bak) {
            EXPECT_EQ(*St().read("p.abx.bak.damaged-1"), *c.bak);
        }
    }
}

TEST_F(PlayerProfileTest, ADamagedBackupIsKeptAsideRatherThanSavedOver) {
    SaveProgress();
    ASSERT_TRUE(St().write(PlayerProfile::BACKUP_FILE, "%%%%"));
    ASSERT_TRUE(P().SaveProfile());  // the good save becomes the backup; the damaged one goes aside
    EXPECT_EQ(*St().read("p.abx.bak.damaged-1"), "%%%%");
    EXPECT_NE(*St().read(PlayerProfile::BACKUP_FILE), "%%%%");
}

// A save that parses but lost members, or holds a member of the wrong type, would load as a
// half-new game, and its next save would rotate it into the backup: eight won stages would become
// one. Each is damaged instead: kept aside, the backup's progress restored, the player told, and the
// damaged text never becomes the backup.
TEST_F(PlayerProfileTest, ASaveThatLostMembersOrTypesIsDamagedAndNeverBecomesTheBackup) {
    P().LoadData();
    for (int id = 1; id <= 8; ++id) P().WinBattle(id, 3);
    ASSERT_TRUE(P().SaveProfile());
    ASSERT_TRUE(P().SaveProfile());  // the backup holds the eight won stages too
    const std::string backup = *St().read(PlayerProfile::BACKUP_FILE);
    nlohmann::ordered_json good = nlohmann::ordered_json::parse(SavedJson());

    auto without = [&](const nlohmann::ordered_json::json_pointer& at) {
        nlohmann::ordered_json j = good;
        j[at.parent_pointer()].erase(at.back());
        return j;
    };
    auto with = [&](const nlohmann::ordered_json::json_pointer& at, const nlohmann::ordered_json& v) {
        nlohmann::ordered_json j = good;
        j[at] = v;
        return j;
    };
    using ptr = nlohmann::ordered_json::json_pointer;
    struct Case {
        const char* name;
        nlohmann::ordered_json json;
        const char* logged;  // the first fault named in the log
    };
    const Case cases[] = {
        {"only mArmy", nlohmann::ordered_json{{"mArmy", good["mArmy"]}}, "mInventory: missing"},
        {"no mListWinBattle", without(ptr("/mListWinBattle")), "mListWinBattle: missing"},
        {"a troop without its level", without(ptr("/mArmy/mListArmies/0/ArmyLevel")), "mArmy.mListArmies[0].ArmyLevel: missing"},
        {"a stage id as text", with(ptr("/mCurrentBattleID"), "9"), "mCurrentBattleID: expected a 32-bit whole number, found string"},
        {"stars with a fraction", with(ptr("/mListWinBattle/3/mNumOfStar"), 2.5), "mListWinBattle[3].mNumOfStar: expected"},
        {"a price past an int", with(ptr("/mNextLvlCost"), 3000000000u), "mNextLvlCost: expected a 32-bit whole number"},
        {"items as an object", with(ptr("/mInventory/mItemList"), nlohmann::ordered_json::object()),
         "mInventory.mItemList: expected an array"},
        {"a null hero", with(ptr("/mCurrentHero"), nullptr), "mCurrentHero: expected"},
        {"a won stage that is a number", with(ptr("/mListWinBattle/0"), 1), "mListWinBattle[0]: expected an object"},
        {"a troop list that is text", with(ptr("/mArmy/mListArmies"), "0,1"), "mArmy.mListArmies: expected an array"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const std::filesystem::path log = Data() / ("load-" + std::to_string(n) + ".log");
        engine::log::set_file(log);
        const std::string damaged = GlobalDefine::Base64Encode(c.json.dump());
        WriteSave(damaged);
        P().LoadData();
        engine::log::close_file();
        const std::string aside = "p.abx.damaged-" + std::to_string(++n);
        ASSERT_TRUE(St().exists(aside));
        EXPECT_EQ(*St().read(aside), damaged);   // nothing lost
        EXPECT_EQ(P().GetCurrentBattleID(), 9);  // the backup's eight won stages
        EXPECT_EQ(P().GetTotalBattleSaveStar(), 24);
        const auto notice = PlayerProfile::TakeLoadNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_NE(notice->find(aside), std::string::npos) << *notice;
        std::ifstream logged(log);
        const std::string logText((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
        EXPECT_NE(logText.find(std::string("p.abx: damaged: ") + c.logged), std::string::npos) << logText;

        // The damaged save never becomes the backup, whichever way it comes back.
        WriteSave(damaged);
        ASSERT_TRUE(P().SaveProfile());
        EXPECT_EQ(*St().read(PlayerProfile::BACKUP_FILE), backup);
        EXPECT_EQ(*St().read("p.abx.damaged-" + std::to_string(++n)), damaged);  // moved aside, not rotated
    }
}

// Members this build does not know (a newer build's) are no loss: such a save loads whole.
TEST_F(PlayerProfileTest, UnknownMembersAreNoLoss) {
    SaveProgress();
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SavedJson());
    j["mSomethingNewer"] = {1, 2};
    j["mArmy"]["mListArmies"][0]["mPrestige"] = 4;
    WriteSave(GlobalDefine::Base64Encode(j.dump()));
    Restart();
    P().LoadData();
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
    EXPECT_EQ(P().GetCurrentBattleID(), 2);
    EXPECT_FALSE(St().exists("p.abx.damaged-1"));
}

// A data folder that takes no save (read-only, full, gone) would lose the session without a word:
// the first failed save tells the player, once, and what it said is why.
TEST_F(PlayerProfileTest, ASaveThatCannotBeWrittenIsToldOnce) {
    SaveProgress();
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
    St().simulate_write_failure_after(0);
    P().WinBattle(2, 3);
    EXPECT_FALSE(P().SaveProfile());
    const auto told = PlayerProfile::TakeLoadNotice();
    ASSERT_TRUE(told.has_value());
    EXPECT_NE(told->find("Your progress cannot be saved: cannot write"), std::string::npos) << *told;
    EXPECT_NE(told->find("simulated failure after 0 bytes"), std::string::npos) << *told;
    P().WinBattle(3, 3);
    EXPECT_FALSE(P().SaveProfile());
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());  // once a run
    St().simulate_write_failure_after(std::nullopt);
    EXPECT_TRUE(P().SaveProfile());
    EXPECT_EQ(GlobalDefine::Base64Decode(*St().read("p.abx")), P().ToJson());

    // The next start finds such a folder at its first load, before anything is played for nothing.
    Restart();
    St().simulate_write_failure_after(0);
    P().LoadData();
    const auto atStart = PlayerProfile::TakeLoadNotice();
    ASSERT_TRUE(atStart.has_value());
    EXPECT_NE(atStart->find("Your progress cannot be saved"), std::string::npos) << *atStart;
    EXPECT_EQ(P().GetCurrentBattleID(), 4);  // what was saved still loads
    EXPECT_FALSE(P().SaveProfile());
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
    St().simulate_write_failure_after(std::nullopt);
    EXPECT_FALSE(St().exists(PlayerProfile::WRITE_CHECK_FILE));
}

TEST_F(PlayerProfileTest, SaveNeverOverwritesADamagedFileOrLosesTheOldOne) {
    SaveProgress();
    // The file was damaged behind our back after the load: it is moved aside, not replaced.
    WriteSave("garbage");
    ASSERT_TRUE(P().SaveProfile());
    EXPECT_EQ(*St().read("p.abx.damaged-1"), "garbage");
    // A failed write leaves the previous save whole.
    const std::string before = *St().read("p.abx");
    P().WinBattle(9, 3);
    St().simulate_write_failure_after(3);
    EXPECT_FALSE(P().SaveProfile());
    St().simulate_write_failure_after(std::nullopt);
    EXPECT_EQ(*St().read("p.abx"), before);
}

}  // namespace

// A save written by the game before its code names were spelled right (fixtures/old-save.abx,
// with a value off its default in every member): the stored member names did not change, so it
// loads whole and is written back the same.
TEST_F(PlayerProfileTest, ASaveFromBeforeTheRenamesLoadsWithEveryMember) {
    engine::resources::set_content_root(Shipped());
    const std::filesystem::path fixtures = std::filesystem::path(PL_SOURCE_DIR) / "tests/game/data/fixtures";
    std::ifstream in(fixtures / "old-save.abx", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(saved.empty());
    WriteSave(saved);

    P().LoadData();
    EXPECT_FALSE(PlayerProfile::TakeLoadNotice());
    std::ifstream expected(fixtures / "old-save.json");
    // The one member newer than that save: the gold track's claims, none yet.
    nlohmann::json want = nlohmann::json::parse(expected);
    want["mListRewardPathGoldClaimed"] = nlohmann::json::array();
    EXPECT_EQ(nlohmann::json::parse(P().ToJson()), want);
    EXPECT_EQ(P().GetHighestInfinity(), 12);
    EXPECT_EQ(P().GetCurrentHero(), 2);
    EXPECT_TRUE(P().IsHeroUnlocked(0));
    EXPECT_TRUE(P().IsRewardPathItemClaimed(3));
    EXPECT_FALSE(P().IsRewardPathItemClaimed(3, true)) << "the old ids are the normal track's";
    EXPECT_EQ(P().GetArmyProfile().GetSelectedFormId(), 2);
    EXPECT_EQ(P().GetTotalBattleSaveStar(), 15);
    EXPECT_EQ(P().GetInventoryProfile().GetQuantityById(ITEM_INFINITY_GEM), 45);

    ASSERT_TRUE(P().SaveProfile());
    EXPECT_EQ(nlohmann::json::parse(SavedJson()), want) << "written back whole";
}
