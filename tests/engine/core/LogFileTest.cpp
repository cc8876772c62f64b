#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log file never grows past its cap: the full file becomes "<file>.1" (the older one goes)
// and a new file begins, both at start-up and while the game runs.
TEST(LogFile, AFullFileIsRotatedAndAtMostTwoAreKept) {
    engine::TempDir dir("pl-log-test");
    const fs::path file = dir.path() / "portal-legions.log";
    engine::log::set_stderr_enabled(false);
    engine::log::set_max_file_bytes(100);

    // A file left full by an earlier run is rotated when it is opened.
    std::ofstream(file) << std::string(150, 'x') << '\n';
    engine::log::set_file(file);
    EXPECT_EQ(Text(fs::path(file.string() + ".1")), std::string(150, 'x') + '\n');
    EXPECT_EQ(Text(file), "");

    // Lines of 20 bytes ("[info] line nn ....\n"): five fit, the sixth starts a new file.
    for (int i = 10; i < 40; ++i) engine::log::info("line ", i, " ....");
    engine::log::close_file();
    const std::string now = Text(file), before = Text(fs::path(file.string() + ".1"));
    EXPECT_LE(now.size(), 100u);
    EXPECT_LE(before.size(), 100u);
    EXPECT_NE(now.find("line 39"), std::string::npos) << now;  // the newest line is never lost
    EXPECT_NE(before.find("line 34"), std::string::npos) << before;
    EXPECT_EQ((now + before).find(std::string(150, 'x')), std::string::npos);  // the oldest went
    EXPECT_FALSE(fs::exists(file.string() + ".2"));

    engine::log::set_max_file_bytes(engine::log::kMaxFileBytes);
    engine::log::set_stderr_enabled(true);
}

}  // namespace
