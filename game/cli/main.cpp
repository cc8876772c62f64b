#include "game/cli/Commands.h"

#include "game/app/GameContext.h"

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"

#include <cstdlib>
#include <iostream>

namespace cli {
GlobalOptions& globals() {
    static GlobalOptions g;
    return g;
}

void ApplyGlobals() {
    const GlobalOptions& g = globals();
    engine::resources::set_default_content_root(PL_DEFAULT_CONTENT_DIR);
    if (!g.contentDir.empty()) engine::resources::set_content_root(g.contentDir);
    engine::set_data_dir(g.dataDir.empty() ? engine::Storage::default_root() : std::filesystem::path(g.dataDir));
    engine::log::set_file(engine::storage().root() / "portal-legions.log");
}
}  // namespace cli

int main(int argc, char** argv) {
    // The run's profile, tables, services and features: one for the whole process.
    GameContext context;
    CLI::App app{"Portal Legions - a real-time army battle game"};
    app.set_version_flag("--version", std::string("portal-legions ") + PL_VERSION);
    app.add_option("--content", cli::globals().contentDir, "Folder with the game's content (default: the installed content/)");
    app.add_option("--data-dir", cli::globals().dataDir, "Folder for saves and preferences (default: $XDG_DATA_HOME/portal-legions)");
    app.require_subcommand(0, 1);
    cli::RegisterPlay(app);
    cli::RegisterSim(app);
    cli::RegisterData(app);
    cli::RegisterCheckContent(app);
    cli::RegisterCampaign(app);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) return cli::PlayDefault();  // the game window is the default
    return EXIT_SUCCESS;
}
