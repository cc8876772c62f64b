#pragma once
// Each subcommand of the portal-legions executable lives in its own file and registers itself here.
#include "engine/core/SceneCatalogue.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace cli {

// What the process returns. Scripts (the balance tuner, CI) tell a lost battle from a broken run by
// these, so each keeps its meaning across every subcommand.
enum ExitCode : int {
    kOk = 0,
    kFailed = 1,      // the work failed: a fault in the content, a file that could not be written
    kBadInput = 2,    // the command line is wrong, or a file or folder it names is missing or malformed
    kUnfinished = 3,  // sim: the battle did not come to an end; campaign: the loop did not go as it should
    kStalled = 4,     // sim --campaign: a stage was lost on every try
};

// Options every subcommand shares.
struct GlobalOptions {
    std::string contentDir;  // --content: the game's data, or a modded copy of it
    std::string dataDir;     // --data-dir: the player's save folder
};

GlobalOptions& globals();

// The work of a subcommand, returning the process's exit code. The parse only records which one
// was chosen; main() runs it afterwards, outside CLI11, so that every destructor (saves, temporary
// folders) runs before the process ends.
using Handler = std::function<int()>;
void SetHandler(CLI::App& cmd, Handler run);

// --content and --data-dir, bound to globals(). Every subcommand takes both, before or after its
// name; a subcommand whose folder means something more particular (sim plays in a fresh temporary
// folder unless given one) adds its own with its own help first, and AddGlobalOptions leaves it.
CLI::Option* AddContentOption(CLI::App& cmd, const std::string& help = "");
CLI::Option* AddDataDirOption(CLI::App& cmd, const std::string& help = "");
void AddGlobalOptions(CLI::App& app);  // on app and on every subcommand below it

// A whole number from min to max, checked before CLI11 converts it: an unsigned option would take
// "-1" as 18446744073709551615, and CLI11's own range check reports a word as out of range. The
// default max fits an int; a 64-bit seed passes kAnySeed.
inline constexpr std::uint64_t kAnySeed = std::numeric_limits<std::uint64_t>::max();
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max = std::numeric_limits<int>::max());

// The content this executable ships with: the folder `cmake --install` lays beside it
// (<prefix>/share/portal-legions/content for <prefix>/bin/portal-legions) when there is one, else
// the content/ of the source tree it was built from.
std::filesystem::path DefaultContentDir();
// Points the process at the content folder (--content, else PL_CONTENT_DIR, else
// DefaultContentDir()). Returns false after telling `who` on stderr when that is not a folder.
bool UseContent(std::string_view who);
// UseContent, then the data folder (--data-dir, else the default), made when missing, with the log
// file there. Returns kOk, or the exit code after an error on stderr. Every subcommand that plays
// calls it first.
int ApplyGlobals(std::string_view who);
// After a run: when the data folder refused any write (read-only, full, gone), tells `who` on
// stderr what failed and returns kFailed, since the run's progress was lost; otherwise `code`.
int CheckSaved(std::string_view who, int code);

void RegisterPlay(CLI::App& app);
// Every scene `play` can open, and the one it starts in.
void AddPlayScenes(engine::SceneCatalogue& scenes);
// `play` with its defaults, for a bare `portal-legions`.
int PlayDefault();
void RegisterSim(CLI::App& app);
void RegisterData(CLI::App& app);
void RegisterCheckContent(CLI::App& app);
void RegisterCampaign(CLI::App& app);  // the headless campaign loop from a first start

}  // namespace cli
