#include "game/cli/Commands.h"

#include <iostream>

namespace cli {

void RegisterPlay(CLI::App& app) {
    auto* cmd = app.add_subcommand("play", "play (arrives with a later build)");
    cmd->callback([] {
        std::cerr << "portal-legions play: not available in this build yet\n";
        std::exit(2);
    });
}

}  // namespace cli
