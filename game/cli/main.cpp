#include "game/cli/Commands.h"

#include <cstdlib>
#include <iostream>

namespace cli {
GlobalOptions& globals() {
    static GlobalOptions g;
    return g;
}
}  // namespace cli

int main(int argc, char** argv) {
    CLI::App app{"Portal Legions - a real-time army battle game"};
    app.set_version_flag("--version", std::string("portal-legions ") + PL_VERSION);
    app.add_option("--content", cli::globals().contentDir, "Folder with the game's content (default: the installed content/)");
    app.add_option("--data-dir", cli::globals().dataDir, "Folder for saves and preferences (default: $XDG_DATA_HOME/portal-legions)");
    app.require_subcommand(0, 1);
    cli::RegisterPlay(app);
    cli::RegisterSim(app);
    cli::RegisterData(app);
    cli::RegisterCheckContent(app);
    CLI11_PARSE(app, argc, argv);
    return EXIT_SUCCESS;
}
