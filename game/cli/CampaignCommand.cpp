#include "game/cli/Commands.h"

#include "engine/core/Log.h"
#include "game/sim/CampaignRun.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include <unistd.h>

namespace cli {

namespace {

struct CampaignOptions {
    std::uint64_t seed = 1;
    std::string dataDir;
    bool json = false;
};

int run_campaign(const CampaignOptions& c) {
    const char* who = "portal-legions campaign: ";
    // A first start needs a folder no player has used: a player's saves are never played over.
    std::filesystem::path dir = !c.dataDir.empty() ? c.dataDir : globals().dataDir;
    bool temporary = false;
    std::error_code ec;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "portal-legions-campaign-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::cerr << who << "cannot make a temporary data folder in " << std::filesystem::temp_directory_path() << "\n";
            return 1;
        }
        dir = tmpl;
        temporary = true;
    } else if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        std::cerr << who << "the run starts as a new player, and " << dir << " is not empty; give an empty --data-dir or none\n";
        return 2;
    }
    std::filesystem::create_directories(dir, ec);
    globals().dataDir = dir.string();
    ApplyGlobals();
    engine::log::set_stderr_enabled(false);

    CampaignRunOptions o;
    o.dataDir = dir;
    o.seed = c.seed;
    o.addScenes = AddPlayScenes;  // exactly the scenes the window opens
    int code = 0;
    try {
        const CampaignRunResult r = CampaignRun::Run(o);
        if (c.json) {
            std::cout << r.ToJson().dump() << "\n";
        } else {
            for (const auto& step : r.steps) std::cout << step << "\n";
            std::cout << "after the battle: " << r.afterBattle.ToJson().dump() << "\n";
            std::cout << "after the restart: " << r.afterRestart.ToJson().dump() << "\n";
        }
        if (!r.Ok()) code = 3;
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = 1;
    }
    if (temporary) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace

void RegisterCampaign(CLI::App& app) {
    static CampaignOptions c;
    auto* cmd = app.add_subcommand("campaign",
                                   "Headless from a new player's first start: intro skipped, stage 1 from the map, "
                                   "won by the built-in player, back on the map; then a second start on the same folder");
    cmd->add_option("--seed", c.seed, "Random seed (default 1)");
    cmd->add_option("--data-dir", c.dataDir, "An empty folder to play in (default: a fresh temporary one)");
    cmd->add_flag("--json", c.json, "Print the outcome as one JSON object");
    cmd->callback([] { std::exit(run_campaign(c)); });
}

}  // namespace cli
