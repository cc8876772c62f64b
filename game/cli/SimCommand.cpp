#include "game/cli/Commands.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "game/sim/BattleSim.h"
#include "game/sim/ReplayFile.h"
#include "game/cli/SimCampaign.h"
#include "game/sim/Skirmish.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace cli {

namespace {

struct SimOptions {
    int stage = 0;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string trace;
    std::string replay;
    std::string record;
    bool json = false;
    bool watchAds = false;
    int skirmish = 0;  // > 0: an open-field battle of this many troops instead of a stage
    int frames = 600;
    bool bruteForce = false;
};

// `sim --skirmish N`: the measuring battle; it keeps its own temporary save folder.
int run_skirmish(const SimOptions& s) {
    SkirmishOptions o;
    o.troops = s.skirmish;
    o.seed = s.seed;
    o.bruteForce = s.bruteForce;
    try {
        Skirmish battle(o);
        const SkirmishResult r = battle.Run(s.frames);
        if (s.json) {
            std::cout << r.ToJson().dump() << "\n";
        } else {
            std::cout << "skirmish of " << r.troops << " troops, " << r.frames << " frames ("
                      << (r.bruteForce ? "brute-force" : "grid") << " target search)\n"
                      << "frame:    " << r.frameMsMean << " ms mean, " << r.frameMsP99 << " ms p99\n"
                      << "crowd:    " << r.crowdMsMean << " ms mean\n"
                      << "peak RSS: " << r.rssMb << " MB\n"
                      << "alive:    " << r.aliveAtEnd << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "portal-legions sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int run_sim(const SimOptions& s) {
    const char* who = "portal-legions sim: ";
    std::optional<ReplayFile> replay;
    try {
        if (!s.replay.empty()) replay = ReplayFile::Load(s.replay);
    } catch (const engine::ContentError& e) {
        std::cerr << who << e.what() << "\n";
        return 2;
    }
    if (!replay && s.stage < 1 && s.skirmish < 1) {
        std::cerr << who << "--stage N (1 or more), --replay FILE or --skirmish N is needed\n";
        return 2;
    }

    // The player's folder when given; otherwise a fresh one that goes away afterwards.
    std::filesystem::path dir = !s.dataDir.empty() ? s.dataDir : globals().dataDir;
    bool temporary = false;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "portal-legions-sim-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::cerr << who << "cannot make a temporary data folder in " << std::filesystem::temp_directory_path() << "\n";
            return 1;
        }
        dir = tmpl;
        temporary = true;
    }
    std::error_code ec;
    if (replay && !temporary && std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        // The recording brings its own save files; a player's folder is never written over.
        std::cerr << who << "--replay writes the recorded save files into the data folder, and " << dir
                  << " is not empty; give an empty --data-dir or none\n";
        return 2;
    }
    std::filesystem::create_directories(dir, ec);
    globals().dataDir = dir.string();
    ApplyGlobals();
    engine::log::set_stderr_enabled(false);
    if (s.skirmish > 0) {
        const int code = run_skirmish(s);
        if (temporary) std::filesystem::remove_all(dir, ec);
        return code;
    }

    BattleSimOptions o;
    o.stage = s.stage;
    o.seed = s.seed;
    o.dataDir = dir;
    o.watchAds = s.watchAds;
    o.replay = replay ? &*replay : nullptr;
    o.record = !s.record.empty();
    int code = 0;
    try {
        const BattleSimResult r = BattleSim::Run(o);
        if (!s.trace.empty()) {
            std::ofstream out(s.trace, std::ios::binary | std::ios::trunc);
            for (const auto& line : r.trace) out << line << "\n";
            if (!out) {
                std::cerr << who << s.trace << ": the trace could not be written\n";
                code = 1;
            }
        }
        if (r.recording) r.recording->Save(s.record);
        if (s.json)
            std::cout << r.ToJson().dump() << "\n";
        else
            std::cout << "stage " << (replay ? replay->stage : s.stage) << ", seed " << (replay ? replay->seed : s.seed) << "\n" << r.Summary();
        if (!r.ended && code == 0) code = 3;  // the battle did not come to an end
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = 1;
    }
    if (temporary) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace

void RegisterSim(CLI::App& app) {
    static SimOptions s;
    auto* cmd = app.add_subcommand("sim", "Play a campaign stage headless with the built-in player (or a recorded session)");
    cmd->add_option("--stage", s.stage, "Stage id to play")->check(CLI::PositiveNumber);
    cmd->add_option("--seed", s.seed, "Random seed (default 1): the same seed plays the same battle");
    cmd->add_option("--data-dir", s.dataDir, "Save folder to play with (default: a fresh temporary one)");
    cmd->add_option("--trace", s.trace, "Write the battle's events here, one JSON object a line");
    cmd->add_option("--replay", s.replay, "Play a session recorded with `play --record` (or `sim --record`)");
    cmd->add_option("--record", s.record, "Keep this session as a replay file");
    cmd->add_flag("--json", s.json, "Print the outcome as one JSON object");
    cmd->add_flag("--watch-ads", s.watchAds, "Watch the double-reward video to its end (default: no advertisement)");
    auto* skirmish = cmd->add_option("--skirmish", s.skirmish, "An open-field battle of N troops in all (half a side) instead of a stage, for measuring")
                         ->check(CLI::Range(2, 100000));
    skirmish->excludes("--stage")->excludes("--replay")->excludes("--record");
    cmd->add_option("--frames", s.frames, "Frames the skirmish is stepped (default 600)")->check(CLI::Range(1, 10000000))->needs(skirmish);
    cmd->add_flag("--brute-force", s.bruteForce, "The skirmish's troops use the reference target search")->needs(skirmish);
    AddSimCampaignOptions(cmd);
    cmd->callback([] { std::exit(SimCampaignRequested() ? RunSimCampaign(s.seed, s.dataDir) : run_sim(s)); });
}

}  // namespace cli
