/*
 * Checks the daily missions from load to reward: progress, saving, the reset on a new day, claims,
 * and recovery from damaged files. The fixture writes a mission resource and a profile and fixes
 * the date; a test then calls Restart, which rebuilds the game data and loads it from disk as a
 * new process would. Live state is read through Mission and the state on disk through Saved, so a
 * test can tell a change in memory from one that was written. Date, content and save files must be
 * in place before Restart, because loading is where they take effect.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Calendar.h"
#include "engine/io/Storage.h"
#include "game/data/GlobalDefine.h"
#include "game/features/DailyMissionSystem.h"
#include "tests/game/data/DataTestSupport.h"

using namespace GameFeatures;

namespace {

// Two kill missions (only the first may advance), a coin mission, a boss mission nobody reports.
constexpr const char* kMissions = R"({
  "mListMission": [
    {"mId": 10, "mType": 0, "mCurrentProcess": 0, "mRequirement": 10, "mTitle": "Kill", "mDes": "Kill 10",
     "mClaimed": false, "mInvenItemID": 0, "mNumber": 100},
    {"mId": 11, "mType": 0, "mCurrentProcess": 0, "mRequirement": 5, "mTitle": "Kill more", "mDes": "Kill 5",
     "mClaimed": false, "mInvenItemID": 1, "mNumber": 3},
    {"mId": 12, "mType": 3, "mCurrentProcess": 0, "mRequirement": 1000, "mTitle": "Spend", "mDes": "Spend",
     "mClaimed": false, "mInvenItemID": 2, "mNumber": 1},
    {"mId": 13, "mType": 2, "mCurrentProcess": 0, "mRequirement": 1, "mTitle": "Boss", "mDes": "Boss",
     "mClaimed": false, "mInvenItemID": 0, "mNumber": 1}
  ],
  "mDayOfYear": 0
})";

// Item 0 starts at 1000, so the reward of 100 from mission 10 must end at 1100.
constexpr const char* kProfile = R"({"Inventory": {"items": [{"itemId": 0, "quantity": 1000}, {"itemId": 1, "quantity": 5}]},
  "ArmyProfile": {"portals": [], "armies": []}})";

class DailyMissionTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Resource("GameData/dm", kMissions);
        Resource("GameData/PlayerProfile/p", kProfile);
        // A fixed date keeps the day comparison independent of the machine's clock.
        SetToday(2026, 6, 15);
    }

    // Hour 12 keeps the set moment far from a change of date.
    static void SetToday(int y, int m, int d) { engine::Calendar::set_override(engine::Calendar::to_unix(y, m, d, 12)); }

    // Loads as a fresh process would.
    DailyMissionSystem& Restart() {
        // The base class drops the old state first, then the profile and the missions load into
        // the new one. Use the returned reference or fetch the instance again afterwards, not one
        // taken before the restart.
        DataFixture::Restart();
        PlayerProfile::Instance().LoadData();
        DailyMissionSystem::Instance().InitMissionConfig();
        return DailyMissionSystem::Instance();
    }

    // Takes a position in the list, not an mId: index 0 is mission 10. The reference points into
    // the live list, so tests also use it to set progress directly. An index outside the list
    // throws.
    static DailyMission& Mission(int index) { return DailyMissionSystem::Instance().GetConfig().mListMission.at(index); }

    // Decodes the file on its own, without touching the live system. A missing or unreadable file
    // fails the test and yields a default config, so the empty optional is not dereferenced.
    static DailyMissionConfig Saved() {
        const auto text = engine::storage().read(DailyMissionSystem::ConfigFilePath);
        EXPECT_TRUE(text.has_value());
        auto config = DailyMissionSystem::Decode(text.value_or(""));
        EXPECT_TRUE(config.has_value());
        return config.value_or(DailyMissionConfig{});
    }
};

TEST_F(DailyMissionTest, ProgressGoesToTheFirstMissionOfItsTypeWithinZeroAndTheRequirement) {
    struct Case {
        int start;
        int report;
        int expected;
    };
    // Progress is held between 0 and the requirement of 10: 3 + 20 becomes 10 and 3 - 5 becomes 0.
    // The extreme reports end on the same bounds, 0 plus the largest int on 10 and 5 plus the
    // smallest int on 0.
    const Case cases[] = {
        {3, 20, 10}, {3, -5, 0}, {3, 4, 7}, {10, 1, 10}, {0, std::numeric_limits<int>::max(), 10}, {5, std::numeric_limits<int>::min(), 0}};
    auto& dm = Restart();
    for (const Case& c : cases) {
        // Set by hand so that no case depends on the one before. Mission 1 shares the type and is
        // zeroed to show that it gets none of the report.
        Mission(0).mCurrentProcess = c.start;
        Mission(1).mCurrentProcess = 0;
        dm.UpdateMissionProcess(MISSION_KILL_ENEMY, c.report);
        EXPECT_EQ(Mission(0).mCurrentProcess, c.expected) << c.start << " + " << c.report;
        EXPECT_EQ(Mission(1).mCurrentProcess, 0) << "a later mission of the same type advanced";
    }
    // A claimed mission still takes progress; unreported types stay untouched.
    Mission(0).mClaimed = true;
    Mission(0).mCurrentProcess = 9;
    dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 5);
    EXPECT_EQ(Mission(0).mCurrentProcess, 10);
    dm.UpdateMissionProcess(MISSION_INFINITY_BATTLE, 3);  // no mission of the type: nothing happens
    EXPECT_EQ(Mission(3).mCurrentProcess, 0);
}

TEST_F(DailyMissionTest, ProgressIsNotSavedUntilSaveData) {
    auto& dm = Restart();
    dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 4);
    // Restart has already written a save with progress 0, so this reads an existing file and not a
    // missing one.
    EXPECT_EQ(Saved().mListMission.at(0).mCurrentProcess, 0);
    ASSERT_TRUE(dm.SaveData());
    EXPECT_EQ(Saved().mListMission.at(0).mCurrentProcess, 4);
}

TEST_F(DailyMissionTest, FirstStartTakesTheResourceAndWritesTheSaveInItsLayout) {
    auto& dm = Restart();
    ASSERT_TRUE(dm.HasList());
    // The resource says day 0; the first start replaces it with the current day.
    EXPECT_EQ(dm.GetConfig().mDayOfYear, engine::Calendar::now_utc().day_of_year);
    const auto text = engine::storage().read(DailyMissionSystem::ConfigFilePath);
    ASSERT_TRUE(text);
    // The save is JSON wrapped in Base64. ordered_json keeps the keys in the order of the text,
    // while the plain json type would sort them by name and hide a change of layout.
    const auto j = nlohmann::ordered_json::parse(GlobalDefine::Base64Decode(*text));
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // mYear is written even though the resource does not have it.
    EXPECT_EQ(keys, (std::vector<std::string>{"mListMission", "mDayOfYear", "mYear"}));
    std::vector<std::string> missionKeys;
    for (const auto& [k, v] : j["mListMission"][0].items()) missionKeys.push_back(k);
    EXPECT_EQ(missionKeys, (std::vector<std::string>{"mId", "mType", "mCurrentProcess", "mRequirement", "mTitle", "mDes", "mClaimed",
                                                     "mInvenItemID", "mNumber"}));
}

TEST_F(DailyMissionTest, SameDayKeepsProgressAndClaimsAnyOtherDayResetsThem) {
    struct Case {
        const char* what;
        int y, m, d;  // the second start
        bool reset;
    };
    // The reset depends on the date being different, not later, so a clock set back resets as
    // well. 15 June is day 166 in both 2026 and 2027, so the last case passes only if the year is
    // compared too.
    const Case cases[] = {
        {"same day", 2026, 6, 15, false},
        {"next day", 2026, 6, 16, true},
        {"an earlier day (clock set back)", 2026, 6, 14, true},
        {"the same day of the year, a year later", 2027, 6, 15, true},
    };
    for (const Case& c : cases) {
        // Drops the save of the previous case, which may carry another date.
        engine::storage().remove(DailyMissionSystem::ConfigFilePath);
        SetToday(2026, 6, 15);
        auto& dm = Restart();
        dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 6);
        // Set directly so that no reward is paid; only the flag matters here.
        Mission(2).mClaimed = true;
        dm.SaveData();

        SetToday(c.y, c.m, c.d);
        Restart();
        EXPECT_EQ(Mission(0).mCurrentProcess, c.reset ? 0 : 6) << c.what;
        EXPECT_EQ(Mission(2).mClaimed, !c.reset) << c.what;
        EXPECT_EQ(Saved().mListMission.at(0).mCurrentProcess, c.reset ? 0 : 6) << c.what << ": the reset is saved";
    }
}

TEST_F(DailyMissionTest, NewYearResetsASaveOfDay365OnDayOne) {
    // A file as older builds wrote it: no year, day 365, progress made.
    DailyMissionConfig old;
    engine::serial::from_json_string(kMissions, old);
    old.mDayOfYear = 365;
    old.mListMission[0].mCurrentProcess = 7;
    old.mListMission[0].mClaimed = true;
    std::string json = engine::serial::to_json_string(old);
    // The encoder writes the unset year as 0, so it has to be cut out of the text to get a file
    // without the key. If the text were not found, replace would throw on the bad position and the
    // test would fail.
    json.replace(json.find(",\"mYear\":0"), std::string(",\"mYear\":0").size(), "");
    ASSERT_TRUE(engine::storage().write(DailyMissionSystem::ConfigFilePath, GlobalDefine::Base64Encode(json)));

    SetToday(2027, 1, 1);
    auto& dm = Restart();
    // Day 1 differs from the stored 365, so the list is reset and stamped with the new day and
    // year.
    EXPECT_EQ(dm.GetConfig().mDayOfYear, 1);
    EXPECT_EQ(dm.GetConfig().mYear, 2027);
    EXPECT_EQ(Mission(0).mCurrentProcess, 0);
    EXPECT_FALSE(Mission(0).mClaimed);

    // The same older file on its own day keeps its progress and learns its year.
    old.mDayOfYear = 1;
    ASSERT_TRUE(
        engine::storage().write(DailyMissionSystem::ConfigFilePath, GlobalDefine::Base64Encode(engine::serial::to_json_string(old))));
    // This time the text still holds a year of 0. Since the day matches, 0 is taken as unknown and
    // not as a different year, so the progress of 7 stays and 2027 is filled in.
    Restart();
    EXPECT_EQ(Mission(0).mCurrentProcess, 7);
    EXPECT_EQ(DailyMissionSystem::Instance().GetConfig().mYear, 2027);
}

TEST_F(DailyMissionTest, ClaimPaysTheRewardReportsItAndSavesBothFiles) {
    PlayerProfile::Instance().LoadData();
    auto& dm = Restart();
    dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 10);
    // The argument is the mission's mId, not its position in the list.
    dm.OnMissionRewardClaimed(10);

    EXPECT_TRUE(Mission(0).mClaimed);
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 1100);
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back(), (AnalyticsMng::Event{"DailyMission", "Reward_0", 100}));
    EXPECT_TRUE(Saved().mListMission.at(0).mClaimed);
    // Reading the profile again from disk discards the value in memory, so the second 1100 can
    // only come from the file.
    ReloadProfile();
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND), 1100) << "profile saved";

    // An unknown id pays nothing but still saves the progress made since.
    const std::size_t events = AnalyticsMng::Instance().GetSentEvents().size();
    // Reporting progress does not write the file by itself, so the 30 found on disk below must
    // come from the claim call.
    dm.UpdateMissionProcess(MISSION_USE_COIN, 30);
    dm.OnMissionRewardClaimed(999);
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().size(), events);
    EXPECT_EQ(Saved().mListMission.at(2).mCurrentProcess, 30);
}

TEST_F(DailyMissionTest, SpendingCoinsCountsAndSavesAtOnceOtherItemsDoNot) {
    PlayerProfile::Instance().LoadData();
    Restart();
    Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    // Spending 250 arrives as progress of +250, and it reaches the disk without a SaveData call,
    // unlike progress reported directly.
    inv.AddItem(ITEM_COIND, -250);
    EXPECT_EQ(Mission(2).mCurrentProcess, 250);
    EXPECT_EQ(Saved().mListMission.at(2).mCurrentProcess, 250);
    // Neither spending another item nor gaining coins may move the coin mission, so it stays at
    // 250.
    inv.AddItem(ITEM_CASH, -2);
    inv.AddItem(ITEM_COIND, 400);
    EXPECT_EQ(Mission(2).mCurrentProcess, 250);
    // A row the player never had is created by the spend, without counting.
    Context().Data().ReplaceProfile(std::make_unique<PlayerProfile>());
    PlayerProfile::Instance().GetInventoryProfile().AddItem(ITEM_COIND, -50);
    EXPECT_EQ(Mission(2).mCurrentProcess, 250);
}

TEST_F(DailyMissionTest, DamagedSaveIsKeptAsideAndTheBackupOrTheResourceTakesOver) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Used only cut in half. Whichever step rejects the result, the JSON inside is incomplete.
    const std::string goodJson = R"({"mListMission":[{"mId":10,"mType":0,"mCurrentProcess":1}],"mDayOfYear":1})";
    const std::string good = GlobalDefine::Base64Encode(goodJson);
    const Case cases[] = {
        {"not Base64", "@@@ not base64 @@@"},
        {"Base64 of bad JSON", GlobalDefine::Base64Encode("{\"mListMission\": [")},
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty file", ""},
        {"a JSON array", GlobalDefine::Base64Encode("[1,2,3]")},
    };
    for (const bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.what) + (withBackup ? " (with backup)" : " (no backup)");
            // An empty data folder for each case makes the file set aside the first one, which is
            // why its name below ends in damaged-1.
            std::filesystem::remove_all(Data());
            SetToday(2026, 6, 15);
            // A good day of progress, saved twice so the backup holds it too.
            auto& dm = Restart();
            dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 4);
            // The backup trails the save by one call: after the first it still lacks the new
            // progress, after the second it holds the 4.
            dm.SaveData();
            dm.SaveData();
            if (!withBackup) engine::storage().remove(DailyMissionSystem::BACKUP_FILE);
            // Written past SaveData, so the backup is not replaced. In the cases without a backup
            // the 4 is therefore lost and the resource starts again at 0.
            ASSERT_TRUE(engine::storage().write(DailyMissionSystem::ConfigFilePath, c.text));

            auto& again = Restart();
            ASSERT_TRUE(again.HasList()) << label;
            // The damaged text is kept exactly as it was. The fallback value tells a missing copy
            // from the empty file case, where the expected text is itself empty.
            EXPECT_EQ(engine::storage().read("dm.abx.damaged-1").value_or("<missing>"), c.text) << label;
            EXPECT_EQ(Mission(0).mCurrentProcess, withBackup ? 4 : 0) << label;
            EXPECT_EQ(again.GetConfig().mListMission.size(), 4u) << label;
            // Taking the notice also clears it, so the order of these two checks matters.
            EXPECT_TRUE(again.TakeLoadNotice().has_value()) << label;
            EXPECT_FALSE(again.TakeLoadNotice().has_value()) << label << ": told once";
            EXPECT_EQ(Saved().mListMission.size(), 4u) << label << ": a good file is back in place";
        }
    }
}

TEST_F(DailyMissionTest, WrongFieldTypesReadAsDefaults) {
    // Each bad field falls back alone and does not spoil its neighbours: mRequirement keeps its 5
    // beside a text in mId. The second entry is a bare 7 and still becomes a mission, made of
    // defaults only.
    const std::string json =
        R"({"mListMission":[{"mId":"ten","mType":0,"mCurrentProcess":"lots","mRequirement":5,"mClaimed":1}, 7],"mDayOfYear":"today"})";
    ASSERT_TRUE(engine::storage().write(DailyMissionSystem::ConfigFilePath, GlobalDefine::Base64Encode(json)));
    auto& dm = Restart();
    // Two entries show that the file was accepted; the resource would have given four.
    ASSERT_EQ(dm.GetConfig().mListMission.size(), 2u);
    EXPECT_EQ(Mission(0).mId, -1);
    EXPECT_EQ(Mission(0).mRequirement, 5);
    EXPECT_FALSE(Mission(0).mClaimed);
    EXPECT_EQ(Mission(1).mTitle, "Title");
    // The unreadable progress counts as 0, so 0 + 2 gives 2, within the requirement of 5.
    dm.UpdateMissionProcess(MISSION_KILL_ENEMY, 2);
    EXPECT_EQ(Mission(0).mCurrentProcess, 2);
}

TEST_F(DailyMissionTest, WithoutAListNothingIsWrittenOverTheFuture) {
    // No save exists yet, so removing the resource leaves no source for a list.
    std::filesystem::remove(Content() / "GameData" / "dm.json");
    auto& dm = Restart();
    EXPECT_FALSE(dm.HasList());
    // Progress and claims without a list must pass quietly. Nothing may be written either, or a
    // later start would find an empty save instead of taking the resource.
    dm.UpdateMissionProcess(MISSION_BATTLE, 1);
    dm.OnMissionRewardClaimed(10);
    EXPECT_FALSE(dm.SaveData());
    EXPECT_FALSE(engine::storage().exists(DailyMissionSystem::ConfigFilePath));
}

TEST_F(DailyMissionTest, ShippedMissionListIsPlayable) {
    // Switches from the fixture's small resource to the real content; it must come before Restart,
    // which reads the list.
    engine::resources::set_content_root(Shipped());
    auto& dm = Restart();
    ASSERT_TRUE(dm.HasList());
    const auto& list = dm.GetConfig().mListMission;
    ASSERT_GE(list.size(), 4u);
    std::set<int> ids, types;
    for (const DailyMission& m : list) {
        // insert reports false in second when the value is already in the set, which is how
        // duplicates are found.
        EXPECT_TRUE(ids.insert(m.mId).second) << "duplicate id " << m.mId;
        // Only the first mission of a type ever advances, and nothing reports boss kills.
        EXPECT_TRUE(types.insert(m.mType).second) << "mission " << m.mId << " can never advance";
        EXPECT_NE(m.mType, MISSION_KILL_BOSS) << m.mId;
        EXPECT_GT(m.mRequirement, 0) << m.mId;
        EXPECT_GT(m.mNumber, 0) << m.mId;
        // The reward must be a real item: ITEM_COIND is the lowest valid id and ITEM_COUNT lies
        // one past the highest.
        EXPECT_TRUE(m.mInvenItemID >= ITEM_COIND && m.mInvenItemID < ITEM_COUNT) << m.mId;
    }
}

}  // namespace
