/*
 * Registers the campaign subcommand and carries out its run: it settles on an unused data folder,
 * applies the global options, plays through CampaignRun and prints either readable steps or one
 * JSON object. The chosen folder has to be stored in the globals before ApplyGlobals, which reads
 * it from there.
 */
#include "game/cli/Commands.h"

#include "engine/core/Log.h"
#include "engine/io/TempDir.h"
#include "game/sim/CampaignRun.h"

#include <iostream>
#include <optional>
#include <system_error>

namespace cli {

namespace {

struct CampaignOptions {
    std::uint64_t seed = 1;
    bool json = false;
};

int run_campaign(const CampaignOptions& c) {
    const char* who = "portal-legions campaign: ";
    // A first start needs a folder no player has used: a player's saves are never played over.
    std::filesystem::path dir = globals().dataDir;
    // Declared outside the branch that fills it, so that the folder outlasts the whole run and not
    // just that block.
    std::optional<engine::TempDir> temporary;  // removed on the way out, whichever way that is
    std::error_code ec;
    if (dir.empty()) {
        try {
            dir = temporary.emplace("portal-legions-campaign").path();
        } catch (const engine::TempDirError& e) {
            std::cerr << who << e.what() << "\n";
            return kFailed;
        }
    } else if (std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        std::cerr << who << "the run starts as a new player, and " << dir << " is not empty; give an empty --data-dir or none\n";
        return kBadInput;
    }
    // A named folder that does not exist yet also gets this far; ApplyGlobals creates it.
    globals().dataDir = dir.string();
    if (const int code = ApplyGlobals(who)) return code;
    // Silences the logger alone: the errors written to std::cerr below still appear.
    engine::log::set_stderr_enabled(false);

    CampaignRunOptions o;
    o.dataDir = dir;
    o.seed = c.seed;
    o.addScenes = AddPlayScenes;  // exactly the scenes the window opens
    try {
        const CampaignRunResult r = CampaignRun::Run(o);
        if (c.json) {
            std::cout << r.ToJson().dump() << "\n";
        } else {
            for (const auto& step : r.steps) std::cout << step << "\n";
            std::cout << "after the battle: " << r.afterBattle.ToJson().dump() << "\n";
            std::cout << "after the restart: " << r.afterRestart.ToJson().dump() << "\n";
        }
        // A refused write turns even an unfinished run into kFailed, because CheckSaved overrides
        // the code it is given.
        return CheckSaved(who, r.Ok() ? kOk : kUnfinished);
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        return kFailed;
    }
}

}  // namespace

void RegisterCampaign(CLI::App& app) {
    // Static because CLI11 keeps references to these fields and the handler runs after the parse,
    // when this function has long returned.
    static CampaignOptions c;
    auto* cmd = app.add_subcommand("campaign",
                                   "Headless from a new player's first start: intro skipped, stage 1 from the map, "
                                   "won by the built-in player, back on the map; then a second start on the same folder");
    cmd->add_option("--seed", c.seed, "Random seed (default 1)")->check(WholeNumber(0, kAnySeed));
    AddContentOption(*cmd);
    AddDataDirOption(*cmd, "An empty folder to play in (default: a fresh temporary one)");
    cmd->add_flag("--json", c.json, "Print the outcome as one JSON object");
    SetHandler(*cmd, [] { return run_campaign(c); });
}

}  // namespace cli
