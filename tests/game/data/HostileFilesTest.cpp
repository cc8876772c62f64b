// The data folder as an attacker (or a dying card) leaves it: every file the game reads at start-up
// is damaged in turn, and each must end as a damaged file does — kept aside byte for byte, the
// player told, the game going on — never as a crash.
#include "DataTestSupport.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "game/data/GlobalDefine.h"
#include "game/features/RouletteSystem.h"

namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string NestedObject(std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += "{\"mArmy\":";
    s += "1";
    return s + std::string(depth, '}');
}

class HostileFilesTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        engine::Calendar::set_override(engine::Calendar::to_unix(2026, 6, 15, 12));
    }
    engine::Storage& St() { return engine::storage(); }

    // One start-up reader of the data folder: the file it reads, how to run it, and what it told.
    struct Reader {
        const char* file;
        std::function<void()> load;
        std::function<std::optional<std::string>()> notice;  // what the player is told
    };
    std::vector<Reader> Readers() {
        return {
            {"prefs.json", [] { engine::prefs().reload(); },
             [] {
                 const std::string& aside = engine::prefs().damaged_copy();
                 return aside.empty() ? std::nullopt : std::optional<std::string>(aside);
             }},
            {"p.abx", [] { PlayerProfile::Instance().LoadData(); }, [] { return PlayerProfile::TakeLoadNotice(); }},
            {"dm.abx", [] { GameFeatures::DailyMissionSystem::Instance().InitMissionConfig(); },
             [] { return GameFeatures::DailyMissionSystem::Instance().TakeLoadNotice(); }},
            {"lr.abx", [] { GameFeatures::RouletteSystem::Instance().InitRouletteConfig(); },
             [] { return GameFeatures::RouletteSystem::Instance().TakeLoadNotice(); }},
        };
    }
};

TEST_F(HostileFilesTest, DeeplyNestedFilesAreKeptAsideAndThePlayerTold) {
    struct Damage {
        const char* name;
        std::string json;
    };
    const Damage damages[] = {
        {"arrays 200,000 deep", Nested(200000)},
        {"objects 200,000 deep", NestedObject(200000)},
        {"unclosed, 300,000 deep", std::string(300000, '[')},
    };
    for (const Reader& reader : Readers()) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(reader.file) + ", " + d.name);
            Restart();
            std::filesystem::remove_all(Data());
            // The save files are Base64 of their JSON; the preferences are JSON.
            const bool base64 = std::string_view(reader.file) != "prefs.json";
            const std::string text = base64 ? GlobalDefine::Base64Encode(d.json) : d.json;
            ASSERT_TRUE(St().write(reader.file, text));
            reader.load();
            const std::string aside = std::string(reader.file) + ".damaged-1";
            ASSERT_TRUE(St().exists(aside));
            EXPECT_EQ(*St().read(aside), text);  // nothing lost
            const auto told = reader.notice();
            ASSERT_TRUE(told.has_value());
            EXPECT_NE(told->find(aside), std::string::npos) << *told;
        }
    }
}

// A content file is not the player's: it is not moved, but reading it is a fault naming the file,
// never a crash.
TEST_F(HostileFilesTest, DeeplyNestedContentIsAFaultNamingTheFile) {
    engine::resources::set_content_root(Content());
    Resource("GameData/BattleConfig/BattleConfig", "{\"Battles\":" + Nested(200000) + "}");
    std::vector<ContentFault> faults;
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE, &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "GameData/BattleConfig/BattleConfig.json");
    EXPECT_NE(faults[0].reason.find("nested deeper than 256 levels at line 1, column 267"), std::string::npos) << faults[0].reason;
    EXPECT_TRUE(BattleConfigMng::Instance().GetListBattle().empty());
}

// Numbers of a damaged or edited save that would overflow the game's int arithmetic (the stage
// build subtracts from the stage id, the star total adds, a level is raised by one) are held to
// what they can mean at load; a profile left without any troop gets the starting one, since a
// battle nobody fights never ends.
TEST_F(HostileFilesTest, SavedNumbersOutsideTheirMeaningAreHeldAtLoad) {
    PlayerProfile::Instance().LoadData();
    PlayerProfile::Instance().WinBattle(1, 3);
    ASSERT_TRUE(PlayerProfile::Instance().SaveProfile());
    const auto good = nlohmann::ordered_json::parse(GlobalDefine::Base64Decode(*St().read("p.abx")));
    using ptr = nlohmann::ordered_json::json_pointer;
    struct Case {
        const char* at;
        nlohmann::ordered_json value;
        std::function<int(const PlayerProfile&)> read;
        int kept;
    };
    const Case cases[] = {
        {"/mCurrentBattleID", -2147483647 - 1, [](const PlayerProfile& p) { return p.GetCurrentBattleID(); }, 1},
        {"/mCurrentBattleID", 2147483647, [](const PlayerProfile& p) { return p.GetCurrentBattleID(); }, PlayerProfile::MAX_STAGE_ID},
        {"/mListWinBattle/0/mNumOfStar", 2147483647, [](const PlayerProfile& p) { return p.GetTotalBattleSaveStar(); }, 3},
        {"/mListWinBattle/0/mNumOfStar", -2147483647 - 1, [](const PlayerProfile& p) { return p.GetTotalBattleSaveStar(); }, 0},
        {"/mArmy/mListArmies/0/ArmyLevel", 2147483647,
         [](const PlayerProfile& p) { return p.GetArmyProfile().GetListArmies()[0].ArmyLevel; }, PlayerProfile::MAX_LEVEL},
        {"/mArmy/mListArmies/0/NumOfCards", -5, [](const PlayerProfile& p) { return p.GetArmyProfile().GetListArmies()[0].NumOfCards; }, 0},
        {"/mInventory/mItemList/0/mNumOfItem", -2147483647 - 1,
         [](const PlayerProfile& p) { return p.GetInventoryProfile().GetQuantityById(ITEM_COIND); }, 0},
        {"/mNumOfInitialTroop", 2147483647, [](const PlayerProfile& p) { return p.GetTotalInitTroop(); },
         PlayerProfile::MAX_INITIAL_TROOPS},
        {"/mHegistInfinitiBattle", 0, [](const PlayerProfile& p) { return p.GetHighestInfinity(); }, 1},
        {"/mArmy/mListPortal/0/mLevel", 2147483647, [](const PlayerProfile& p) { return p.GetArmyProfile().GetListPortal()[0].mLevel; },
         PlayerProfile::MAX_LEVEL},
        // No troop at all: the initial profile's first, at level 1.
        {"/mArmy/mListArmies", nlohmann::ordered_json::array(),
         [](const PlayerProfile& p) { return static_cast<int>(p.GetArmyProfile().GetListArmies().size()); }, 1},
        // In range: untouched.
        {"/mCurrentBattleID", 150, [](const PlayerProfile& p) { return p.GetCurrentBattleID(); }, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " = " + c.value.dump());
        Restart();
        nlohmann::ordered_json j = good;
        j[ptr(c.at)] = c.value;
        ASSERT_TRUE(St().write("p.abx", GlobalDefine::Base64Encode(j.dump())));
        PlayerProfile::Instance().LoadData();
        EXPECT_FALSE(St().exists("p.abx.damaged-1"));  // a whole save, only its numbers held
        EXPECT_EQ(c.read(PlayerProfile::Instance()), c.kept);
    }
    EXPECT_EQ(PlayerProfile::Instance().GetArmyProfile().GetListArmies()[0], ArmyDefine(0, 1, 0));
}

}  // namespace
