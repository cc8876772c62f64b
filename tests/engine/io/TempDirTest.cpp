/*
 * Pins down who owns a temporary folder made by engine::TempDir and when it disappears. Inner
 * scopes end an owner's life early, so the checks after them see what its destructor left on disk.
 * Ownership is followed through moves and release, and creation is made to fail both under an
 * explicit parent and under the one taken from the environment.
 */
#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name pointer itself, so the name must outlive the guard, but copies the old value,
    // since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }

private:
    const char* mName;
    // Empty means the variable was unset, which the destructor restores with unsetenv; a variable
    // set to "" is kept as an empty string instead.
    std::optional<std::string> mOld;
};

TEST(TempDirTest, MakesAFreshFolderAndRemovesItWithWhatItHolds) {
    // Declared outside the scope so the path is still known once its owner is destroyed.
    fs::path kept;
    {
        engine::TempDir dir("pl-tempdir-test");
        kept = dir.path();
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        EXPECT_EQ(kept.parent_path(), fs::temp_directory_path());
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(kept.filename().string().rfind("pl-tempdir-test-", 0), 0u) << kept;

        // Two at once never share a folder.
        engine::TempDir other("pl-tempdir-test");
        EXPECT_NE(other.path(), kept);

        fs::create_directories(kept / "saves" / "deep");
        std::ofstream(kept / "saves" / "deep" / "p.abx") << "save";
    }
    EXPECT_FALSE(fs::exists(kept)) << kept << " is left behind";
}

TEST(TempDirTest, AMoveHandsTheFolderOnAndReleaseKeepsIt) {
    engine::TempDir parent("pl-tempdir-test");
    fs::path path;
    {
        engine::TempDir a("child", parent.path());
        path = a.path();
        EXPECT_EQ(path.parent_path(), parent.path());
        engine::TempDir b = std::move(a);
        EXPECT_TRUE(a.path().empty());
        EXPECT_EQ(b.path(), path);
        { engine::TempDir gone = std::move(b); }
        // Both a and b are still alive here, so the removal came from gone's destructor.
        EXPECT_FALSE(fs::exists(path)) << "the last owner removes it";
    }

    fs::path released;
    {
        engine::TempDir c("child", parent.path());
        released = c.release();
        EXPECT_TRUE(c.path().empty());
    }
    // It lies inside parent, whose own removal at the end of the test takes it along.
    EXPECT_TRUE(fs::is_directory(released)) << "a released folder is the caller's to remove";
}

TEST(TempDirTest, AFolderThatCannotBeMadeIsAnErrorNamingItsParent) {
    // /proc takes no new folders, not even from root.
    try {
        engine::TempDir dir("pl-tempdir-test", "/proc/no-such-folder");
        FAIL() << "made " << dir.path();
    } catch (const engine::TempDirError& e) {
        EXPECT_EQ(e.parent(), fs::path("/proc/no-such-folder"));
        EXPECT_NE(std::string(e.what()).find("/proc/no-such-folder"), std::string::npos) << e.what();
    }

    // The same for a $TMPDIR that is no folder.
    ScopedEnv tmp("TMPDIR", "/no/such/tmp");
    try {
        engine::TempDir dir("pl-tempdir-test");
        FAIL() << "made " << dir.path();
    } catch (const engine::TempDirError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/tmp"), std::string::npos) << e.what();
    }
}

}  // namespace
