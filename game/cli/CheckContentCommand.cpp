/*
 * Runs ContentCheck over one folder, --content or the default, and turns the result into an exit
 * code. Faults go to standard output and the closing summary to standard error, so a script can
 * read one fault per line without the count getting in.
 */
#include <iostream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/app/ContentCheck.h"
#include "game/cli/Commands.h"

namespace cli {

namespace {

int run_check_content() {
    // Messages below the error level would otherwise mix with the summary on stderr.
    engine::log::set_stderr_level(engine::log::Level::Error);
    const std::filesystem::path root = globals().contentDir.empty() ? DefaultContentDir() : std::filesystem::path(globals().contentDir);
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "check-content: " << root.string() << ": not a folder\n";
        return kBadInput;
    }
    const auto faults = ContentCheck::Run(root);
    // An empty key means the fault concerns the file as a whole.
    for (const auto& f : faults) {
        std::cout << f.file << ": " << (f.key.empty() ? "(file)" : f.key) << ": " << f.reason << '\n';
    }
    if (!faults.empty()) {
        std::cerr << "check-content: " << faults.size() << " fault" << (faults.size() == 1 ? "" : "s") << " in " << root.string() << '\n';
        return kFailed;
    }
    std::cerr << "check-content: " << root.string() << ": no faults\n";
    return kOk;
}

}  // namespace

void RegisterCheckContent(CLI::App& app) {
    auto* cmd = app.add_subcommand("check-content", "Check every shipped resource; prints each fault as file, key and reason");
    AddContentOption(*cmd, "Folder with the content to check (default: the installed content/)");
    SetHandler(*cmd, run_check_content);
}

}  // namespace cli
