#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "tests/engine/io/TempDir.h"

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::set_stderr_enabled(false); }
    void TearDown() override {
        engine::log::close_file();
        engine::log::set_stderr_enabled(true);
    }

    testio::TempDir dir;
    engine::Storage store{dir.path()};
};

TEST_F(PreferencesTest, ValuesPersistAcrossStoreInstances) {
    {
        engine::Preferences p(store);
        p.set_int("FirstOpen", 1);
        p.set_int("PortalSave_3", -2147483647 - 1);
        p.set_float("SoundVolume", 0.3f);
        p.set_float("MusicVolum", 0.0f);
        p.set_string("IdleRewardTime", "2024-03-01T10:00:00Z \xe2\x9c\x93");
        p.set_string("Empty", "");
    }  // nothing to flush: every set is already on disk
    engine::Preferences q(store);
    EXPECT_EQ(q.get_int("FirstOpen"), 1);
    EXPECT_EQ(q.get_int("PortalSave_3"), -2147483647 - 1);
    EXPECT_EQ(q.get_float("SoundVolume", 1.0f), 0.3f);
    EXPECT_EQ(q.get_float("MusicVolum", 1.0f), 0.0f);
    EXPECT_EQ(q.get_string("IdleRewardTime", "null"), "2024-03-01T10:00:00Z \xe2\x9c\x93");
    EXPECT_TRUE(q.has_key("Empty"));
    EXPECT_EQ(q.get_string("Empty", "null"), "");
    EXPECT_TRUE(q.damaged_copy().empty());
}

TEST_F(PreferencesTest, DefaultsAndSeparateTypes) {
    engine::Preferences p(store);
    EXPECT_EQ(p.get_int("FirstBattle"), 0);
    EXPECT_EQ(p.get_int("PlayerStage", 1), 1);
    EXPECT_EQ(p.get_float("SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(p.get_string("IdleRewardTime", "null"), "null");
    EXPECT_FALSE(p.has_key("FirstBattle"));
    EXPECT_FALSE(store.exists("prefs.json"));  // reading writes nothing

    p.set_int("Volume", 3);
    EXPECT_EQ(p.get_float("Volume", -1.0f), -1.0f);
    EXPECT_EQ(p.get_string("Volume", "def"), "def");
    p.set_float("Volume", 0.5f);  // a key holds one value: the float replaces the int
    EXPECT_EQ(p.get_int("Volume", -1), -1);
    EXPECT_EQ(p.get_float("Volume"), 0.5f);

    engine::Preferences again(store);
    EXPECT_EQ(again.get_int("Volume", -1), -1);
    EXPECT_EQ(again.get_float("Volume"), 0.5f);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    engine::Preferences p(store);
    p.set_int("a", 1);
    p.set_int("b", 2);
    p.delete_key("a");
    p.delete_key("never-set");
    EXPECT_FALSE(p.has_key("a"));
    EXPECT_FALSE(engine::Preferences(store).has_key("a"));
    EXPECT_TRUE(engine::Preferences(store).has_key("b"));
    p.delete_all();
    EXPECT_FALSE(p.has_key("b"));
    EXPECT_FALSE(engine::Preferences(store).has_key("b"));
}

TEST_F(PreferencesTest, EverySetIsWrittenAtomically) {
    engine::Preferences p(store);
    p.set_int("FirstOpen", 1);
    store.simulate_write_failure_after(5);
    p.set_int("FirstOpen", 2);  // the disk refuses: the old file stays whole
    EXPECT_EQ(p.get_int("FirstOpen"), 2);
    store.simulate_write_failure_after(std::nullopt);
    EXPECT_EQ(engine::Preferences(store).get_int("FirstOpen"), 1);
    // No temporary file is left; the load kept the sound file as the backup.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndReportedOnce) {
    const char* damaged[] = {
        "{\"ints\": {\"FirstOpen\": 1",            // cut short
        "[1, 2, 3]",                               // not an object
        R"({"ints": [1]})",                        // section of the wrong shape
        R"({"ints": {"FirstOpen": "1"}})",         // value of the wrong type
        R"({"ints": {"FirstOpen": 4294967296}})",  // beyond 32 bits
        R"({"floats": {"SoundVolume": "loud"}})",
        R"({"strings": {"IdleRewardTime": 5}})",
        "\xff\xfe garbage",
    };
    int n = 0;
    for (const char* text : damaged) {
        ++n;
        std::ofstream(dir.path() / "prefs.json", std::ios::binary | std::ios::trunc) << text;
        const auto logFile = dir.path() / ("log-" + std::to_string(n) + ".txt");
        engine::log::set_file(logFile);

        engine::Preferences p(store);
        EXPECT_FALSE(p.has_key("FirstOpen")) << text;
        const std::string aside = "prefs.json.damaged-" + std::to_string(n);
        EXPECT_EQ(p.damaged_copy(), aside) << text;
        EXPECT_EQ(store.read(aside), std::string(text));  // the damaged text is kept, byte for byte
        EXPECT_FALSE(store.exists("prefs.json"));
        p.get_int("FirstOpen");
        p.get_float("SoundVolume");

        engine::log::close_file();
        std::ifstream in(logFile);
        std::string line;
        int warnings = 0;
        while (std::getline(in, line)) {
            if (line.find("prefs.json") != std::string::npos) {
                ++warnings;
                EXPECT_NE(line.find(aside), std::string::npos) << line;
            }
        }
        EXPECT_EQ(warnings, 1) << text;

        // The store works normally afterwards and the next load is clean.
        p.set_int("FirstOpen", 1);
        EXPECT_EQ(engine::Preferences(store).get_int("FirstOpen"), 1);
        ASSERT_TRUE(store.remove("prefs.json"));
        ASSERT_TRUE(store.remove("prefs.json.bak"));  // each case without a backup
    }
}

// The preferences keep a backup as the saves do: the sound file of each start. A damaged or lost
// file comes back from it; a damaged backup is never taken for good values.
TEST_F(PreferencesTest, ADamagedOrLostFileComesBackFromTheBackup) {
    const std::string good = R"({"version":1,"ints":{"FirstOpen":1,"PortalSave_3":4},"floats":{},"strings":{}})";
    const std::string damaged = "{\"ints\": {\"FirstOpen\": 1";
    struct Case {
        const char* name;
        std::optional<std::string> file, backup;
        int portal;      // PortalSave_3 after the load (-1: empty preferences)
        bool restored;   // taken from the backup
        bool keptAside;  // the file moved to prefs.json.damaged-1
    };
    const Case cases[] = {
        {"sound file, no backup", good, std::nullopt, 4, false, false},
        {"damaged file, sound backup", damaged, good, 4, true, true},
        {"lost file, sound backup", std::nullopt, good, 4, true, false},
        {"damaged file, damaged backup", damaged, damaged, -1, false, true},
        {"lost file, damaged backup", std::nullopt, "[1]", -1, false, false},
        {"first run", std::nullopt, std::nullopt, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : dir.listing()) ASSERT_TRUE(store.remove(name));
        if (c.file) {
            ASSERT_TRUE(store.write("prefs.json", *c.file));
        }
        if (c.backup) {
            ASSERT_TRUE(store.write("prefs.json.bak", *c.backup));
        }
        engine::Preferences p(store);
        EXPECT_EQ(p.get_int("PortalSave_3", -1), c.portal);
        EXPECT_EQ(p.restored_from_backup(), c.restored);
        EXPECT_EQ(store.exists("prefs.json.damaged-1"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(store.read("prefs.json.damaged-1"), c.file);
        }
        if (c.portal == 4) {
            // Written back at once, and a sound file is the next backup.
            EXPECT_EQ(engine::Preferences(store).get_int("PortalSave_3", -1), 4);
            EXPECT_EQ(store.read("prefs.json.bak"), store.read("prefs.json"));
        }
        if (c.backup && c.portal == -1) {
            EXPECT_EQ(store.read("prefs.json.bak"), c.backup);  // a damaged backup stays as it was
        }
    }
}

TEST_F(PreferencesTest, UnusualFloatsSurvive) {
    engine::Preferences p(store);
    p.set_float("tiny", 1e-45f);
    p.set_float("nan", std::nanf(""));
    engine::Preferences q(store);
    EXPECT_EQ(q.get_float("tiny"), 1e-45f);
    EXPECT_TRUE(std::isnan(q.get_float("nan")));  // kept as a float key, not dropped or damaged
    EXPECT_TRUE(q.damaged_copy().empty());
}

TEST(PreferencesProcessWide, SetDataDirRepointsStorageAndPreferences) {
    testio::TempDir a, b;
    const auto before = engine::storage().root();
    engine::set_data_dir(a.path());
    engine::prefs().set_int("LoginGPS", 0);
    engine::set_data_dir(b.path());
    EXPECT_FALSE(engine::prefs().has_key("LoginGPS"));
    engine::set_data_dir(a.path());
    EXPECT_EQ(engine::prefs().get_int("LoginGPS", 1), 0);
    EXPECT_TRUE(std::filesystem::exists(a.path() / "prefs.json"));
    // Back to the old folder without reloading: a test has no business reading the player's files.
    engine::storage().set_root(before);
}

}  // namespace
