// The fuzz targets' checks, run over the seed corpus and every crash the fuzzer ever found, in the
// ordinary (sanitised) build: a reader that breaks again on a known input fails here, without clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/checks/FuzzChecks.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFuzz = fs::path(PL_SOURCE_DIR) / "fuzz";

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<fuzzcheck::Target> {
protected:
    void SetUp() override { engine::log::set_stderr_enabled(false); }
    void TearDown() override { engine::log::set_stderr_enabled(true); }
};

}  // namespace

// Every target starts from a few real files of its kind; an empty corpus would fuzz blind.
TEST_P(FuzzInputs, HasASeedCorpus) { EXPECT_FALSE(FilesIn(kFuzz / "corpus" / GetParam().name).empty()); }

TEST_P(FuzzInputs, SeedsAndFoundCrashesPassTheCheck) {
    const fuzzcheck::Target& t = GetParam();
    for (const char* set : {"corpus", "regressions"}) {
        for (const fs::path& file : FilesIn(kFuzz / set / t.name)) {
            std::string failure;
            try {
                failure = t.check(Read(file));
            } catch (const std::exception& e) {
                failure = std::string("escaped exception: ") + e.what();
            }
            EXPECT_EQ(failure, "") << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs, ::testing::ValuesIn(fuzzcheck::Targets()),
                         [](const ::testing::TestParamInfo<fuzzcheck::Target>& p) { return std::string(p.param.name); });

// Damaged input is the readers' daily bread: each refuses it quietly, and a sound replay passes.
TEST(FuzzChecks, DamagedInputIsRefusedQuietly) {
    for (const fuzzcheck::Target& t : fuzzcheck::Targets()) {
        EXPECT_EQ(t.check("{not json"), "") << t.name;
        EXPECT_EQ(t.check(""), "") << t.name;
    }
    const std::string replay = R"({"format":"portal-legions-replay","version":1,"stage":1,"seed":7,"canvas":[540,960],
        "fixed_step":0.016666666666666666,"frames":10,"pointers":[]})";
    EXPECT_EQ(fuzzcheck::Replay(replay), "");
}
