#include "game/cli/Commands.h"

#include <iostream>

namespace cli {

void RegisterData(CLI::App& app) {
    auto* cmd = app.add_subcommand("data", "data (arrives with a later build)");
    cmd->callback([] {
        std::cerr << "portal-legions data: not available in this build yet\n";
        std::exit(2);
    });
}

}  // namespace cli
