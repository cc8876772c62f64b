/*
 * Exercises the lookup of content files by a path relative to a content root: reading, parsing,
 * error details, refused paths and the choice of root. The fixture fills a temporary folder and
 * makes it the process-wide root before each test, then clears that override. The last test uses
 * no files; it changes the root settings and an environment variable, so it has to put them back
 * itself.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/io/TempDir.h"

namespace {

namespace res = engine::resources;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "GameData" / "BattleConfig");
        std::ofstream(dir.path() / "GameData" / "BattleConfig" / "BattleConfig.json") << R"({"stages":[{"id":1}]})";
        // The explicit length of 5 keeps the final zero byte, which a plain C string would lose;
        // reading it back shows that bytes() does not stop at a zero.
        std::ofstream(dir.path() / "GameData" / "icon.png", std::ios::binary) << std::string("\x89PNG\0", 5);
        res::set_content_root(dir.path());
    }
    // An empty path lifts the override. The root outlives the fixture, so leaving it set would
    // carry this folder into later tests.
    void TearDown() override { res::set_content_root({}); }

    testio::TempDir dir;
};

TEST_F(ResourcesTest, ReadsTextByResourcePath) {
    EXPECT_EQ(res::text("GameData/BattleConfig/BattleConfig"), R"({"stages":[{"id":1}]})");
    EXPECT_TRUE(res::exists("GameData/BattleConfig/BattleConfig"));
    EXPECT_FALSE(res::exists("GameData/BattleConfig/Nope"));
    EXPECT_EQ(res::json("GameData/BattleConfig/BattleConfig").root()["stages"].at(0).get_int("id"), 1);
}

TEST_F(ResourcesTest, RawFilesByPathAndExtension) {
    EXPECT_EQ(res::file_path("GameData/icon", "png"), dir.path() / "GameData" / "icon.png");
    EXPECT_TRUE(res::exists("GameData/icon", "png"));
    EXPECT_EQ(res::bytes("GameData/icon", "png"), std::string("\x89PNG\0", 5));
    // The extension is checked like the path, since a separator and dots in it could also lead to
    // another file.
    EXPECT_THROW(res::file_path("GameData/icon", "png/../x"), res::ResourceError);
    EXPECT_THROW(res::file_path("GameData/icon", ""), res::ResourceError);
}

TEST_F(ResourcesTest, MissingResourceNamesThePathAndTheFileTried) {
    try {
        res::text("GameData/dm");
        FAIL() << "no error";
    } catch (const res::ResourceError& e) {
        EXPECT_EQ(e.path(), "GameData/dm");
        // With no extension given, text() looks for a .json file.
        EXPECT_EQ(e.file(), dir.path() / "GameData" / "dm.json");
        const std::string what = e.what();
        EXPECT_NE(what.find("'GameData/dm'"), std::string::npos) << what;
        EXPECT_NE(what.find((dir.path() / "GameData" / "dm.json").string()), std::string::npos) << what;
    }
}

TEST_F(ResourcesTest, ParseErrorNamesTheResourceFile) {
    std::ofstream(dir.path() / "GameData" / "broken.json") << "{\"a\": }";
    try {
        res::json("GameData/broken");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        // Here the file is named relative to the content root, while ResourceError::file() holds
        // the full path.
        EXPECT_EQ(e.file(), "GameData/broken.json");
    }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheContentFolder) {
    // A secret beside the content folder must stay out of reach.
    std::ofstream(dir.path().parent_path() / (dir.path().filename().string() + "-secret.json")) << "{}";
    for (const char* path : {"", "/etc/passwd", "../secret", "GameData/../../x", "GameData//x", "./GameData/dm", "GameData\\dm"}) {
        EXPECT_THROW(res::text(path), res::ResourceError) << path;
        // Even exists() throws on a malformed path: answering false would make it look like a file
        // that is merely absent.
        EXPECT_THROW(res::exists(path), res::ResourceError) << path;
    }
    std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-secret.json"));
}

TEST(ResourcesRoot, OverrideThenEnvironmentThenDefault) {
    const char* env = std::getenv("PL_CONTENT_DIR");
    // Copied into a string because the pointer from getenv may dangle once the variable is changed
    // below.
    const std::optional<std::string> oldEnv = env ? std::optional<std::string>(env) : std::nullopt;

    res::set_default_content_root("/installed/content");
    ::unsetenv("PL_CONTENT_DIR");
    EXPECT_EQ(res::content_root(), std::filesystem::path("/installed/content"));
    ::setenv("PL_CONTENT_DIR", "/from/env", 1);
    EXPECT_EQ(res::content_root(), std::filesystem::path("/from/env"));
    res::set_content_root("/explicit");
    EXPECT_EQ(res::content_root(), std::filesystem::path("/explicit"));
    // Clearing the override brings the environment variable back into force, not the default.
    res::set_content_root({});
    EXPECT_EQ(res::content_root(), std::filesystem::path("/from/env"));

    res::set_default_content_root({});
    if (oldEnv)
        ::setenv("PL_CONTENT_DIR", oldEnv->c_str(), 1);
    else
        ::unsetenv("PL_CONTENT_DIR");
}

}  // namespace
