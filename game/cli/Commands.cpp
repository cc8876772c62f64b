/*
 * Holds what the subcommands share: the option values, the check on whole numbers, and the steps
 * that prepare a run and judge its saves. CLI11 writes the two folder options into globals()
 * during the parse. Afterwards ApplyGlobals points the process at the content and then at the data
 * folder, and CheckSaved settles the exit code once the run is over.
 */
#include "game/cli/Commands.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"

#include <charconv>
#include <iostream>
#include <system_error>

namespace cli {

namespace {
constexpr const char* kGlobalGroup = "Options every subcommand takes";
}  // namespace

// Built on the first call and kept until the process ends, so the addresses bound into the options
// stay valid.
GlobalOptions& globals() {
    static GlobalOptions g;
    return g;
}

CLI::Option* AddContentOption(CLI::App& cmd, const std::string& help) {
    return cmd
        .add_option("--content", globals().contentDir,
                    help.empty() ? "Folder with the game's content (default: the installed content/)" : help)
        ->type_name("DIR")
        ->group(kGlobalGroup);
}

CLI::Option* AddDataDirOption(CLI::App& cmd, const std::string& help) {
    return cmd
        .add_option("--data-dir", globals().dataDir,
                    help.empty() ? "Folder for saves and preferences (default: $XDG_DATA_HOME/portal-legions)" : help)
        ->type_name("DIR")
        ->group(kGlobalGroup);
}

// Call this after the subcommands are registered, since it walks only those already present. An
// option the command has is skipped because CLI11 throws when a name is added twice.
void AddGlobalOptions(CLI::App& app) {
    if (!app.get_option_no_throw("--content")) AddContentOption(app);
    if (!app.get_option_no_throw("--data-dir")) AddDataDirOption(app);
    // Nested ones too (`data profile --data-dir D`); option groups are nameless and belong to their parent.
    for (CLI::App* sub : app.get_subcommands([](CLI::App* s) { return !s->get_name().empty(); })) AddGlobalOptions(*sub);
}

CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    std::string desc;
    // Help shows a bound only where it says something: "INT:2..100000", "INT:>=1".
    if (max != kAnySeed && max != static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        desc = std::to_string(min) + ".." + std::to_string(max);
    else if (min > 0)
        desc = ">=" + std::to_string(min);
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const bool negative = !text.empty() && text.front() == '-';
            // Only a leading minus is set apart, so "+5", "1.5" and an empty text all fail the
            // digit test below.
            const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return text + " is not a whole number";
            std::uint64_t v = 0;
            // Past 64 bits from_chars reports the overflow and leaves v at 0, so v alone cannot be
            // relied on and tooLarge is tested beside it.
            const bool tooLarge = std::from_chars(digits.data(), digits.data() + digits.size(), v).ec == std::errc::result_out_of_range;
            // With a min of 0, "-0" passes as zero while "-5" is less than 0. A huge negative
            // number is caught here too, before the next line could call it too large.
            if (negative && (tooLarge || v != 0 || min > 0)) return text + " is less than " + std::to_string(min);
            if (tooLarge || v > max) return text + " is more than " + std::to_string(max);
            if (v < min) return text + " is less than " + std::to_string(min);
            return {};
        },
        desc);
}

std::filesystem::path DefaultContentDir() {
    // An installed game (the .deb, a `cmake --install` prefix) carries its content beside it; the
    // build tree's executable has none there and reads the sources' content/.
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, the error code leads
    // to the built-in path instead of an exception.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "portal-legions" / "content";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return PL_DEFAULT_CONTENT_DIR;
}

bool UseContent(std::string_view who) {
    const GlobalOptions& g = globals();
    engine::resources::set_default_content_root(DefaultContentDir());
    if (!g.contentDir.empty()) engine::resources::set_content_root(g.contentDir);
    // Read back rather than taken from the option, because without --content the root is decided
    // elsewhere.
    const std::filesystem::path root = engine::resources::content_root();
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) return true;
    if (!g.contentDir.empty())
        std::cerr << who << "--content " << g.contentDir << ": not a folder\n";
    else
        std::cerr << who << "the content folder " << root.string() << " is not a folder; give --content DIR\n";
    return false;
}

int ApplyGlobals(std::string_view who) {
    if (!UseContent(who)) return kBadInput;
    const GlobalOptions& g = globals();
    const std::filesystem::path dir = g.dataDir.empty() ? engine::Storage::default_root() : std::filesystem::path(g.dataDir);
    // Made now rather than on the first save: a folder that cannot be made would otherwise lose
    // every save of the session, each failure only logged.
    std::error_code ec;
    // Makes missing parents as well, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << who << "cannot make the data folder " << dir.string() << ": "
                  << (ec ? ec.message() : std::string("a file of that name is in the way")) << "\n";
        return kFailed;
    }
    engine::set_data_dir(dir);
    // The log path is built from the storage root, so the data folder must be set first.
    engine::log::set_file(engine::storage().root() / "portal-legions.log");
    return kOk;
}

int CheckSaved(std::string_view who, int code) {
    const std::size_t failed = engine::storage().failed_writes();
    // With no refused write the run's own code passes through unchanged, kUnfinished included.
    if (failed == 0) return code;
    std::cerr << who << "progress could not be saved (" << failed << (failed == 1 ? " write" : " writes")
              << " failed): " << engine::storage().first_write_failure().value_or("") << "\n";
    return kFailed;
}

}  // namespace cli
