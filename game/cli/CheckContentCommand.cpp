#include "game/cli/Commands.h"

#include <iostream>

namespace cli {

void RegisterCheckContent(CLI::App& app) {
    auto* cmd = app.add_subcommand("check-content", "check-content (arrives with a later build)");
    cmd->callback([] {
        std::cerr << "portal-legions check-content: not available in this build yet\n";
        std::exit(2);
    });
}

}  // namespace cli
