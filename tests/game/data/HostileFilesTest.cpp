// The data folder as an attacker (or a dying card) leaves it: every file the game reads at start-up
// is damaged in turn, and each must end as a damaged file does — kept aside byte for byte, the
// player told, the game going on — never as a crash.
#include "DataTestSupport.h"

#include <functional>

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

}  // namespace
