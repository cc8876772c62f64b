#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

using testcli::CliRun;

enum class Stream { Out, Err };

// One command line and how it must end: the exit code and a piece of what it prints.
struct CliCase {
    const char* name;
    std::vector<std::string> args;  // "{tmp}" is the test's scratch folder, "{content}" the shipped content/
    int code;
    Stream stream;
    std::string piece;
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No case may touch the real data folder or leave a temporary folder where others look.
        fs::create_directories(Tmp() / "xdg");
        fs::create_directories(Tmp() / "tmp");
        cli.env["XDG_DATA_HOME"] = (Tmp() / "xdg").string();
        cli.env["TMPDIR"] = (Tmp() / "tmp").string();

        fs::create_directories(Tmp() / "empty");
        fs::create_directories(Tmp() / "used");
        Write(Tmp() / "used" / "p.abx", "a player's save");
        Write(Tmp() / "not-json.replay", "this is not JSON\n");
        Write(Tmp() / "object.replay", "{\"a\": 1}\n");
        Write(Tmp() / "garbage.abx", "%%% not a save file %%%\n");
        // A number past the largest double, in every reader a command line reaches.
        Write(Tmp() / "huge-number.json", "{\"a\": 1e999}\n");
        Write(Tmp() / "huge-number.replay", "{\"format\": \"portal-legions-replay\", \"stage\": 1e999}\n");
        Write(Tmp() / "huge-number.abx", "eyJhIjogMWU5OTl9\n");  // {"a": 1e999}
        // Replays whose stage does not exist or whose length would never end.
        const std::string replayHead = R"({"format": "portal-legions-replay", "version": 1, "seed": 1, "canvas": [540, 960], )"
                                       R"("fixed_step": 0.0166666, "pointers": [], )";
        Write(Tmp() / "no-stage.replay", replayHead + R"("stage": 9999, "frames": 10})");
        Write(Tmp() / "endless.replay", replayHead + R"("stage": 1, "frames": 1000000000000000})");
        // A data folder whose save cannot be written, even by root: a folder where p.abx goes.
        fs::create_directories(Tmp() / "unsavable" / "p.abx" / "inside");
        fs::create_directories(Tmp() / "huge-save");
        Write(Tmp() / "huge-save" / "p.abx", "eyJhIjogMWU5OTl9\n");
        fs::create_directories(Tmp() / "huge-content" / "GameData" / "BattleConfig");
        Write(Tmp() / "huge-content" / "GameData" / "BattleConfig" / "BattleConfig.json", "{\"Battles\": [{\"id\": 1e999}]}\n");
    }

    fs::path Tmp() const { return mScratch.path(); }

    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    std::vector<std::string> Expand(std::vector<std::string> args) const {
        for (std::string& a : args) {
            for (const auto& [key, value] :
                 {std::pair<std::string, std::string>{"{tmp}", Tmp().string()}, {"{content}", std::string(PL_SOURCE_DIR) + "/content"}})
                for (std::size_t at; (at = a.find(key)) != std::string::npos;) a.replace(at, key.size(), value);
        }
        return args;
    }

    CliRun Run(const std::vector<std::string>& args) const { return cli.run(Expand(args)); }

    // Whatever the outcome, the process ended through main(): no sanitizer report, no abort.
    static void ExpectNoCrash(const CliRun& r) {
        for (const char* sign : {"terminate called", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(r.err.find(sign), std::string::npos) << sign << " in:\n" << r.err;
        EXPECT_LT(r.code, 128) << "killed by signal " << r.code - 128;
    }

    std::vector<std::string> LeftInTmpdir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Tmp() / "tmp")) names.push_back(e.path().filename().string());
        return names;
    }

    testcli::CliProcess cli;

private:
    engine::TempDir mScratch{"pl-cli-test"};
};

class CliCaseTest : public CliTest, public ::testing::WithParamInterface<CliCase> {};

TEST_P(CliCaseTest, EndsWithItsCodeAndSaysWhy) {
    const CliCase& c = GetParam();
    const CliRun r = Run(c.args);
    ExpectNoCrash(r);
    EXPECT_EQ(r.code, c.code) << "stdout:\n" << r.out << "\nstderr:\n" << r.err;
    const std::string& text = c.stream == Stream::Out ? r.out : r.err;
    EXPECT_NE(text.find(c.piece), std::string::npos)
        << "expected \"" << c.piece << "\" on " << (c.stream == Stream::Out ? "stdout" : "stderr") << ", got:\n"
        << text;
    // A temporary data folder made before the failure is gone with it.
    EXPECT_TRUE(LeftInTmpdir().empty()) << LeftInTmpdir().front();
}

// Exit codes: 0 done, 1 the work failed, 2 a wrong command line or a missing or malformed input.
const CliCase kCases[] = {
    // Help, and the options every subcommand takes shown wherever help is asked for.
    {"Help", {"--help"}, 0, Stream::Out, "Options every subcommand takes"},
    {"NestedHelpShowsGlobals", {"data", "profile", "--help"}, 0, Stream::Out, "--data-dir DIR"},
    {"SimHelpKeepsItsDataDir", {"sim", "--help"}, 0, Stream::Out, "Save folder to play with (default: a fresh temporary one)"},
    {"Version", {"--version"}, 0, Stream::Out, "portal-legions "},
    {"UnknownSubcommand", {"frobnicate"}, 2, Stream::Err, "frobnicate"},
    {"UnknownOption",
     {"sim", "--stage", "1", "--bogus"},
     2,
     Stream::Err,
     "portal-legions sim: The following argument was not expected: --bogus"},
    {"NestedSubcommandMissing", {"data"}, 2, Stream::Err, "portal-legions data: A subcommand is required"},
    {"NothingToPlay", {"sim"}, 2, Stream::Err, "--stage N (1 or more), --replay FILE, --skirmish N or --infinity is needed"},

    // Bad numbers, named by their option.
    {"StageNotANumber", {"sim", "--stage", "abc"}, 2, Stream::Err, "--stage: abc is not a whole number"},
    {"NegativeSeed", {"sim", "--seed", "-1", "--stage", "1"}, 2, Stream::Err, "--seed: -1 is less than 0"},
    {"SeedTooLarge",
     {"sim", "--seed", "99999999999999999999", "--stage", "1"},
     2,
     Stream::Err,
     "--seed: 99999999999999999999 is more than"},
    {"StageZero", {"sim", "--stage", "0"}, 2, Stream::Err, "--stage: 0 is less than 1"},
    {"StagePastAnInt", {"sim", "--stage", "99999999999"}, 2, Stream::Err, "--stage: 99999999999 is more than 2147483647"},
    {"PlayStageZero", {"play", "--stage", "0"}, 2, Stream::Err, "--stage: 0 is less than 1"},
    {"StagePastTheLast", {"sim", "--stage", "99999"}, 2, Stream::Err, "stage 99999 is not in GameData/BattleConfig/BattleConfig.json"},
    {"SkirmishTooSmall", {"sim", "--skirmish", "1"}, 2, Stream::Err, "--skirmish: 1 is less than 2"},
    {"InfinityLevelsZero", {"sim", "--infinity", "--levels", "0"}, 2, Stream::Err, "--levels: 0 is less than 1"},
    {"LevelsWithoutInfinity", {"sim", "--stage", "1", "--levels", "3"}, 2, Stream::Err, "--levels requires --infinity"},
    {"InfinityWithAStage", {"sim", "--infinity", "--stage", "1"}, 2, Stream::Err, "excludes"},
    {"TriesZero", {"sim", "--campaign", "--tries", "0"}, 2, Stream::Err, "--tries: 0 is less than 1"},
    {"CastleStagesBackwards", {"sim", "--castle", "--stages", "5-3"}, 2, Stream::Err, "--stages wants A-B with 1 <= A <= B, not \"5-3\""},
    {"CastleStageAndStages",
     {"sim", "--castle", "--stage", "2", "--stages", "1-3"},
     2,
     Stream::Err,
     "--stage and --stages cannot go together"},
    {"CastleWithSkirmish", {"sim", "--castle", "--skirmish", "10"}, 2, Stream::Err, "excludes"},
    {"TroopIdNotANumber", {"data", "troop", "abc"}, 2, Stream::Err, "ID: abc is not a whole number"},
    {"TroopNotInTable", {"data", "troop", "99999"}, 2, Stream::Err, "troop 99999 is not in GameData/ArmyConfig/armyConfig.json"},
    {"BadWindowSize", {"play", "--size", "12"}, 2, Stream::Err, "--size must look like 540x960"},

    // Missing files and folders.
    {"ReplayMissing", {"sim", "--replay", "/no/such/file"}, 2, Stream::Err, "/no/such/file: cannot be read"},
    {"ContentMissingBefore", {"--content", "/no/such/dir", "sim", "--stage", "1"}, 2, Stream::Err, "--content /no/such/dir: not a folder"},
    {"ContentMissingAfter", {"sim", "--stage", "1", "--content", "/no/such/dir"}, 2, Stream::Err, "--content /no/such/dir: not a folder"},
    {"ContentMissingNested", {"data", "stages", "--content", "/no/such/dir"}, 2, Stream::Err, "--content /no/such/dir: not a folder"},
    {"ContentMissingCheck", {"check-content", "--content", "/no/such/dir"}, 2, Stream::Err, "/no/such/dir: not a folder"},
    {"SaveMissing", {"data", "save-decode", "/no/such/p.abx"}, 2, Stream::Err, "/no/such/p.abx: cannot be read"},
    {"ProfileFolderMissing", {"data", "profile", "--data-dir", "/no/such/dir"}, 2, Stream::Err, "/no/such/dir: no such folder"},
    // A content folder without the tables: a fault, never an empty table with exit 0, never a crash.
    {"ContentWithoutTables", {"data", "--content", "{tmp}/empty", "forms"}, 1, Stream::Err, "GameData/FormConfig/FormConfig.json"},
    {"ContentWithoutProfile",
     {"data", "profile", "--content", "{tmp}/empty", "--data-dir", "{tmp}/empty"},
     1,
     Stream::Err,
     "GameData/PlayerProfile/p"},

    // Garbage files, named with what is wrong.
    {"ReplayNotJson", {"sim", "--replay", "{tmp}/not-json.replay"}, 2, Stream::Err, "not-json.replay: JSON syntax error"},
    {"ReplayStageMissing",
     {"sim", "--replay", "{tmp}/no-stage.replay"},
     2,
     Stream::Err,
     "no-stage.replay: the recording's stage 9999 is not in GameData/BattleConfig/BattleConfig.json"},
    {"ReplayEndless", {"sim", "--replay", "{tmp}/endless.replay"}, 2, Stream::Err, "endless.replay: key 'frames': must be a whole number"},
    {"ReplayNotAReplay", {"sim", "--replay", "{tmp}/object.replay"}, 2, Stream::Err, "object.replay: key 'format'"},
    {"SaveGarbage", {"data", "save-decode", "{tmp}/garbage.abx"}, 2, Stream::Err, "garbage.abx: not a save file"},
    {"SaveEncodeNotJson", {"data", "save-encode", "{tmp}/not-json.replay"}, 2, Stream::Err, "not-json.replay: JSON syntax error"},
    {"SaveEncodeNumberTooLarge",
     {"data", "save-encode", "{tmp}/huge-number.json"},
     2,
     Stream::Err,
     "huge-number.json: the number 1e999 at line 1, column 7 is too large"},
    {"SaveDecodeNumberTooLarge",
     {"data", "save-decode", "{tmp}/huge-number.abx"},
     2,
     Stream::Err,
     "huge-number.abx: decodes, but not to JSON: the number 1e999 at line 1, column 7 is too large"},
    {"ReplayNumberTooLarge",
     {"sim", "--replay", "{tmp}/huge-number.replay"},
     2,
     Stream::Err,
     "huge-number.replay: the number 1e999 at line 1, column 46 is too large"},
    {"ContentNumberTooLarge",
     {"check-content", "--content", "{tmp}/huge-content"},
     1,
     Stream::Out,
     "GameData/BattleConfig/BattleConfig.json: (file): the number 1e999 at line 1, column 21 is too large"},
    {"TableNumberTooLarge", {"data", "stages", "--content", "{tmp}/huge-content"}, 1, Stream::Err, "the number 1e999 at line 1, column 21"},
    // A save the number spoils is a damaged save: kept aside, the player told, a new game shown.
    {"ProfileNumberTooLarge", {"data", "profile", "--data-dir", "{tmp}/huge-save"}, 0, Stream::Err, "p.abx.damaged-1"},
    {"CampaignInAPlayersFolder", {"campaign", "--data-dir", "{tmp}/used"}, 2, Stream::Err, "is not empty"},

    // Paths that cannot be written (/proc takes no new files, not even from root), reported before
    // any battle is played.
    {"TraceUnwritable", {"sim", "--stage", "1", "--trace", "/proc/x/y"}, 1, Stream::Err, "--trace /proc/x/y: cannot be written"},
    {"RecordUnwritable",
     {"sim", "--stage", "1", "--record", "/proc/x/y.replay"},
     1,
     Stream::Err,
     "--record /proc/x/y.replay: cannot make the folder /proc/x"},
    {"DataDirUnwritable", {"sim", "--data-dir", "/proc/x", "--stage", "1"}, 1, Stream::Err, "cannot make the data folder /proc/x"},
    {"DataDirUnwritableBefore", {"--data-dir", "/proc/x", "campaign"}, 1, Stream::Err, "cannot make the data folder /proc/x"},
    // A folder that takes no save: the progress is lost, so the run fails and says why.
    {"SaveUnwritable",
     {"sim", "--stage", "1", "--data-dir", "{tmp}/unsavable"},
     1,
     Stream::Err,
     "portal-legions sim: progress could not be saved"},
    {"FolderTakesNoFile", {"sim", "--stage", "1", "--data-dir", "/proc/self"}, 1, Stream::Err, "cannot write /proc/self/"},
    {"DataDirIsAFile", {"sim", "--stage", "1", "--data-dir", "{tmp}/garbage.abx"}, 1, Stream::Err, "cannot make the data folder"},

    // Global options after nested subcommands, and between them.
    {"ContentAfterNested", {"data", "troop", "3", "--content", "{content}"}, 0, Stream::Out, "\"id\": 3"},
    {"DataDirAfterNested", {"data", "profile", "--data-dir", "{tmp}/empty"}, 0, Stream::Out, "\"mArmy\""},
    {"DataDirBetweenNested", {"data", "--data-dir", "{tmp}/empty", "profile"}, 0, Stream::Out, "\"mArmy\""},
    {"ListScenesWithGlobals",
     {"play", "--list-scenes", "--data-dir", "{tmp}/empty", "--content", "{content}"},
     0,
     Stream::Out,
     "GamePlaySence"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CliCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CliCase>& param) { return std::string(param.param.name); });

// `data profile --data-dir D` reads D's save, whichever place the option takes: a save edited
// through `data save-encode` comes back from every spelling.
TEST_F(CliTest, ProfileIsReadFromTheDataDirGivenAnywhere) {
    const CliRun fresh = Run({"data", "profile", "--data-dir", "{tmp}/empty"});
    ExpectNoCrash(fresh);
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    nlohmann::json profile = nlohmann::json::parse(fresh.out);
    ASSERT_TRUE(profile.is_object());
    ASSERT_TRUE(profile.contains("mCurrentBattleID")) << fresh.out;
    ASSERT_NE(profile["mCurrentBattleID"], 42);
    EXPECT_TRUE(fs::is_empty(Tmp() / "empty")) << "reading a profile writes nothing";

    profile["mCurrentBattleID"] = 42;
    Write(Tmp() / "edited.json", profile.dump());
    const CliRun encoded = Run({"data", "save-encode", "{tmp}/edited.json"});
    ASSERT_EQ(encoded.code, 0) << encoded.err;
    fs::create_directories(Tmp() / "player");
    Write(Tmp() / "player" / "p.abx", encoded.out);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"data", "profile", "--data-dir", "{tmp}/player"},
                                                 {"data", "--data-dir", "{tmp}/player", "profile"},
                                                 {"--data-dir", "{tmp}/player", "data", "profile"},
                                                 // the innermost wins, as the last word typed
                                                 {"--data-dir", "{tmp}/empty", "data", "profile", "--data-dir", "{tmp}/player"}}) {
        const CliRun r = Run(args);
        ExpectNoCrash(r);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(nlohmann::json::parse(r.out)["mCurrentBattleID"], 42) << args[1] << " " << args[2];
    }
}

// The one case that plays: stage 1 in a given folder, with the folder option before the
// subcommand's own, saves there and leaves no temporary folder behind.
TEST_F(CliTest, SimPlaysAStageInTheGivenDataDir) {
    const CliRun r = Run({"sim", "--data-dir", "{tmp}/player", "--stage", "1", "--json", "--trace", "{tmp}/stage-1.trace"});
    ExpectNoCrash(r);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json result = nlohmann::json::parse(r.out);
    EXPECT_EQ(result["ended"], true);
    EXPECT_TRUE(fs::exists(Tmp() / "player" / "p.abx")) << "the stage's save went elsewhere";
    EXPECT_GT(fs::file_size(Tmp() / "stage-1.trace"), 0u);
    EXPECT_TRUE(LeftInTmpdir().empty());
}

// The castle mode: a range on one profile, one object a try, the stage kept in the folder between
// the tries (each of which is a fresh start).
TEST_F(CliTest, SimCastlePlaysItsStagesInTurnOnOneProfile) {
    const CliRun r = Run({"sim", "--castle", "--data-dir", "{tmp}/castle", "--stages", "1-2", "--json", "--trace", "{tmp}/castle.trace"});
    ExpectNoCrash(r);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int stage = 1;
    while (std::getline(lines, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        for (const char* key : {"victory", "stage", "rewards", "game_time", "wall_time"}) EXPECT_TRUE(j.contains(key)) << key;
        EXPECT_EQ(j["stage"], stage);
        if (j["victory"] == true) ++stage;
    }
    EXPECT_EQ(stage, 3);
    EXPECT_GT(fs::file_size(Tmp() / "castle.trace"), 0u);
    // Asked again without a stage, the folder's saved stage is played.
    const CliRun next = Run({"sim", "--castle", "--data-dir", "{tmp}/castle", "--json"});
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(nlohmann::json::parse(next.out)["stage"], 3);
}

// Without --data-dir a run plays in temporary folders (the sim's and the skirmish's own), and both
// are gone when it ends.
TEST_F(CliTest, SkirmishRemovesItsTemporaryFolders) {
    const CliRun r = Run({"sim", "--skirmish", "2", "--frames", "2", "--json"});
    ExpectNoCrash(r);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["troops"], 2);
    EXPECT_TRUE(LeftInTmpdir().empty()) << LeftInTmpdir().front();
}

// An Infinity run prints its summary as one object, writes its trace, and keeps no temporary folder.
TEST_F(CliTest, InfinityRunPrintsItsSummaryAndWritesItsTrace) {
    const std::string trace = (Tmp() / "infinity.trace").string();
    const CliRun r = Run({"sim", "--infinity", "--levels", "1", "--seed", "3", "--trace", trace, "--json"});
    ExpectNoCrash(r);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    for (const char* key : {"levels_won", "best_level", "gems", "coins", "game_time", "wall_time"}) EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["levels_won"], 1);
    EXPECT_EQ(j["best_level"], 1);
    std::ifstream in(trace);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    EXPECT_NE(first.find("\"event\":\"roll\""), std::string::npos) << first;
    EXPECT_TRUE(LeftInTmpdir().empty()) << LeftInTmpdir().front();
}

// A temporary folder that cannot be made is an error naming where it was to be made.
TEST_F(CliTest, UnusableTmpdirIsNamed) {
    cli.env["TMPDIR"] = "/proc/no-such-tmp";
    const CliRun r = Run({"sim", "--stage", "1"});
    ExpectNoCrash(r);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot make a temporary folder in /proc/no-such-tmp"), std::string::npos) << r.err;
}

}  // namespace
