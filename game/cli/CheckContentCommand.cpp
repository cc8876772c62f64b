#include <cstdlib>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/cli/Commands.h"
#include "game/app/ContentCheck.h"

namespace cli {

void RegisterCheckContent(CLI::App& app) {
    auto* cmd = app.add_subcommand("check-content", "Check every shipped resource; prints each fault as file, key and reason");
    // Also accepted after the subcommand, where a modder is likely to type it.
    cmd->add_option("--content", globals().contentDir, "Folder with the content to check (default: the installed content/)");
    cmd->callback([] {
        engine::log::set_stderr_level(engine::log::Level::Error);
        const std::filesystem::path root =
            globals().contentDir.empty() ? std::filesystem::path(PL_DEFAULT_CONTENT_DIR) : std::filesystem::path(globals().contentDir);
        if (!std::filesystem::is_directory(root)) {
            std::cerr << "check-content: " << root.string() << ": not a folder\n";
            std::exit(2);
        }
        const auto faults = ContentCheck::Run(root);
        for (const auto& f : faults) {
            std::cout << f.file << ": " << (f.key.empty() ? "(file)" : f.key) << ": " << f.reason << '\n';
        }
        if (!faults.empty()) {
            std::cerr << "check-content: " << faults.size() << " fault" << (faults.size() == 1 ? "" : "s") << " in "
                      << root.string() << '\n';
            std::exit(1);
        }
        std::cerr << "check-content: " << root.string() << ": no faults\n";
    });
}

}  // namespace cli
