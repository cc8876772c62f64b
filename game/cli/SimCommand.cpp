#include "game/cli/Commands.h"

#include <iostream>

namespace cli {

void RegisterSim(CLI::App& app) {
    auto* cmd = app.add_subcommand("sim", "sim (arrives with a later build)");
    cmd->callback([] {
        std::cerr << "portal-legions sim: not available in this build yet\n";
        std::exit(2);
    });
}

}  // namespace cli
