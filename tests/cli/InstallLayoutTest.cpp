// An installed game (`cmake --install`, the .deb) finds its content beside its executable, under
// <prefix>/share/portal-legions/content, and the build tree's executable keeps reading the sources'
// content/. Checked with a copy of the executable in a scratch prefix.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/TempDir.h"
#include "tests/cli/CliProcess.h"

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
    const char* name;
    bool withInstalledContent;
};

class InstallLayout : public ::testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(InstallLayout, ContentComesFromBesideTheExecutable) {
    engine::TempDir prefix("pl-install");
    fs::create_directories(prefix.path() / "bin");
    testcli::CliProcess cli;
    cli.exe = prefix.path() / "bin" / "portal-legions";
    fs::copy_file(PL_CLI_EXE, cli.exe);
    const fs::path installed = prefix.path() / "share" / "portal-legions" / "content";
    if (GetParam().withInstalledContent) fs::create_directories(installed / "GameData");

    const testcli::CliRun r = cli.run({"check-content"});
    if (GetParam().withInstalledContent) {
        // An empty content folder is all faults, and the report names the installed folder.
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(installed.string()), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.code, 0) << r.out << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InstallLayout, ::testing::Values(LayoutCase{"Installed", true}, LayoutCase{"BuildTree", false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });
