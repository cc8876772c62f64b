#include "engine/io/Storage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "tests/engine/io/TempDir.h"

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::set_stderr_enabled(false); }
    void TearDown() override { engine::log::set_stderr_enabled(true); }

    std::string file_text(const std::string& name) const {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testio::TempDir dir;
    engine::Storage store{dir.path()};
};

TEST_F(StorageTest, WritesReadsAndReplacesWholeFiles) {
    EXPECT_FALSE(store.exists("p.abx"));
    EXPECT_EQ(store.read("p.abx"), std::nullopt);

    ASSERT_TRUE(store.write("p.abx", "first version, longer than the second"));
    ASSERT_TRUE(store.write("p.abx", "second"));
    EXPECT_TRUE(store.exists("p.abx"));
    EXPECT_EQ(store.read("p.abx"), "second");

    // Binary content and an empty file come back byte for byte.
    const std::string binary("a\0b\xff\n", 5);
    ASSERT_TRUE(store.write("blob", binary));
    EXPECT_EQ(store.read("blob"), binary);
    ASSERT_TRUE(store.write("empty", ""));
    EXPECT_EQ(store.read("empty"), "");

    EXPECT_TRUE(store.remove("p.abx"));
    EXPECT_FALSE(store.exists("p.abx"));
    EXPECT_TRUE(store.remove("p.abx"));  // already gone is not a failure
}

TEST_F(StorageTest, CreatesTheFolderAndSubfoldersOnFirstWrite) {
    engine::Storage nested(dir.path() / "not" / "yet");
    ASSERT_TRUE(nested.write("services/achievements.json", "{}"));
    EXPECT_EQ(nested.read("services/achievements.json"), "{}");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "not" / "yet" / "services" / "achievements.json"));
}

TEST_F(StorageTest, AFolderIsNotAFile) {
    std::filesystem::create_directory(dir.path() / "p.abx");
    EXPECT_FALSE(store.exists("p.abx"));
    EXPECT_EQ(store.read("p.abx"), std::nullopt);
}

TEST_F(StorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(store.write("p.abx", "old save"));
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{100}}) {
        store.simulate_write_failure_after(cut);
        EXPECT_FALSE(store.write("p.abx", "new save that never lands")) << cut;
        EXPECT_EQ(file_text("p.abx"), "old save") << cut;
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"p.abx"}) << cut;
    }
    // A failure on a file that did not exist yet creates nothing.
    EXPECT_FALSE(store.write("dm.abx", "missions"));
    EXPECT_FALSE(store.exists("dm.abx"));

    store.simulate_write_failure_after(std::nullopt);
    ASSERT_TRUE(store.write("p.abx", "new save"));
    EXPECT_EQ(file_text("p.abx"), "new save");
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"p.abx"});
}

TEST_F(StorageTest, RealRenameFailureCleansUp) {
    // A non-empty folder in the way makes the final rename fail, root or not.
    std::filesystem::create_directories(dir.path() / "p.abx" / "inside");
    EXPECT_FALSE(store.write("p.abx", "save"));
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"p.abx"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "p.abx" / "inside"));
}

// Every way a write fails is counted, and the first one kept in words, for the player and the exit
// code; pointing the storage at another folder starts the count again.
TEST_F(StorageTest, FailedWritesAreCountedAndTheFirstIsKept) {
    EXPECT_EQ(store.failed_writes(), 0u);
    EXPECT_EQ(store.first_write_failure(), std::nullopt);
    ASSERT_TRUE(store.write("p.abx", "save"));
    EXPECT_EQ(store.failed_writes(), 0u);

    std::filesystem::create_directories(dir.path() / "lr.abx" / "inside");  // the rename fails
    std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
    store.simulate_write_failure_after(2);  // a full disk
    EXPECT_FALSE(store.write("p.abx", "never lands"));
    store.simulate_write_failure_after(std::nullopt);
    EXPECT_FALSE(store.write("lr.abx", "roulette"));
    EXPECT_FALSE(store.write("blocker/dm.abx", "missions"));  // the folder cannot be made
    EXPECT_EQ(store.failed_writes(), 3u);
    ASSERT_TRUE(store.first_write_failure().has_value());
    EXPECT_NE(store.first_write_failure()->find("p.abx"), std::string::npos) << *store.first_write_failure();
    EXPECT_NE(store.first_write_failure()->find("simulated failure after 2 bytes"), std::string::npos);
    EXPECT_TRUE(store.write("p.abx", "lands"));  // a good write does not clear the record
    EXPECT_EQ(store.failed_writes(), 3u);

    store.set_root(dir.path() / "other");
    EXPECT_EQ(store.failed_writes(), 0u);
    EXPECT_EQ(store.first_write_failure(), std::nullopt);
}

// A save killed between its write and its rename leaves ".<name>.tmp-<pid>-<n>": swept at the next
// start when its process is gone; a running process's (another instance mid-save) and every file
// not of that exact form stay.
TEST_F(StorageTest, TemporariesOfDeadWritersAreSweptAndNothingElse) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);  // reaped: its id names no process now
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool swept;
    };
    const Case cases[] = {
        {".p.abx.tmp-" + gone + "-0", true},
        {".prefs.json.tmp-" + gone + "-12", true},
        {"services/.achievements.json.tmp-" + gone + "-3", true},
        {".p.abx.tmp-" + alive + "-0", false},
        {".p.abx.tmp-" + std::to_string(::getpid()) + "-0", false},
        {"p.abx", false},
        {"p.abx.tmp-" + gone + "-0", false},  // not hidden: not ours
        {".p.abx.tmp-x1-0", false},           // not a process id
        {".p.abx.tmp-" + gone + "-", false},  // no counter
        {".p.abx.tmp-0-0", false},            // id 0 names a process group
        {".p.abx.tmp-4294967297-0", false},   // past a process id
        {".p.abx.damaged-1", false},
    };
    for (const Case& c : cases) ASSERT_TRUE(store.write(c.name, "x")) << c.name;
    std::size_t expected = 0;
    for (const Case& c : cases) expected += c.swept ? 1 : 0;
    EXPECT_EQ(store.sweep_temporaries(), expected);
    for (const Case& c : cases) EXPECT_EQ(store.exists(c.name), !c.swept) << c.name;
    EXPECT_EQ(store.sweep_temporaries(), 0u);
    EXPECT_EQ(engine::Storage(dir.path() / "no-such-folder").sweep_temporaries(), 0u);
}

TEST_F(StorageTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    ASSERT_TRUE(store.write("p.abx.damaged-1", "older damage"));
    ASSERT_TRUE(store.write("p.abx", "damage two"));

    EXPECT_EQ(store.move_aside("p.abx"), "p.abx.damaged-2");
    EXPECT_FALSE(store.exists("p.abx"));

    ASSERT_TRUE(store.write("p.abx", "damage three"));
    EXPECT_EQ(store.move_aside("p.abx"), "p.abx.damaged-3");

    EXPECT_EQ(file_text("p.abx.damaged-1"), "older damage");
    EXPECT_EQ(file_text("p.abx.damaged-2"), "damage two");
    EXPECT_EQ(file_text("p.abx.damaged-3"), "damage three");
    EXPECT_EQ(store.move_aside("p.abx"), std::nullopt);  // nothing left to move
}

TEST_F(StorageTest, RefusesNamesThatLeaveTheFolder) {
    const char* bad[] = {"", "/etc/passwd", "..", "../p.abx", "saves/../../p.abx", "./p.abx", "a//b", "saves/", "a\\..\\b"};
    for (const char* name : bad) {
        EXPECT_THROW(store.read(name), engine::StorageError) << name;
        EXPECT_THROW(store.exists(name), engine::StorageError) << name;
        EXPECT_THROW(store.write(name, "x"), engine::StorageError) << name;
        EXPECT_THROW(store.remove(name), engine::StorageError) << name;
        EXPECT_THROW(store.move_aside(name), engine::StorageError) << name;
    }
    try {
        store.read("../p.abx");
        FAIL() << "no error";
    } catch (const engine::StorageError& e) {
        EXPECT_EQ(e.name(), "../p.abx");
        EXPECT_NE(std::string(e.what()).find("'../p.abx'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "p.abx"));
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : mName(name) {
        if (const char* v = std::getenv(name)) mOld = v;
    }
    ~EnvGuard() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    void set(const char* value) { value ? ::setenv(mName, value, 1) : ::unsetenv(mName); }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(StorageRoot, FollowsXdgDataHomeThenHome) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    home.set("/home/player");

    xdg.set("/data/xdg");
    EXPECT_EQ(engine::Storage::default_root(), std::filesystem::path("/data/xdg/portal-legions"));
    xdg.set("");
    EXPECT_EQ(engine::Storage::default_root(), std::filesystem::path("/home/player/.local/share/portal-legions"));
    xdg.set("relative/dir");  // the XDG rules say a relative value is to be ignored
    EXPECT_EQ(engine::Storage::default_root(), std::filesystem::path("/home/player/.local/share/portal-legions"));
    xdg.set(nullptr);
    EXPECT_EQ(engine::Storage::default_root(), std::filesystem::path("/home/player/.local/share/portal-legions"));
}

TEST(StorageRoot, ProcessWideInstanceCanBeRepointed) {
    testio::TempDir dir;
    const auto before = engine::storage().root();
    engine::storage().set_root(dir.path());
    EXPECT_TRUE(engine::storage().write("lr.abx", "x"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lr.abx"));
    engine::storage().set_root(before);
}

}  // namespace
