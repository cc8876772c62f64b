/*
 * Runs battles without a window and prints the outcome as text or JSON. One handler picks the mode
 * from the parsed options: an Infinity run, castle stages, the campaign, or otherwise a stage, a
 * replay or a skirmish. Each of them settles its data folder and applies the global options before
 * it plays, and opens its trace file first so that a bad path is told early. The exit code
 * separates bad input, a failure and a battle that did not reach its goal, and a failure is not
 * overwritten by the milder result.
 */
#include "game/cli/Commands.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/TempDir.h"
#include "game/cli/SimCampaign.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/sim/BattleSim.h"
#include "game/sim/CastleRun.h"
#include "game/sim/InfinitySim.h"
#include "game/sim/ReplayFile.h"
#include "game/sim/Skirmish.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

namespace cli {

namespace {

struct SimOptions {
    int stage = 0;
    // A fixed default rather than a drawn one, so that repeating a command repeats its battle.
    std::uint64_t seed = 1;
    std::string trace;
    std::string replay;
    std::string record;
    bool json = false;
    bool watchAds = false;
    int skirmish = 0;  // > 0: an open-field battle of this many troops instead of a stage
    int frames = 600;
    bool bruteForce = false;
    bool castle = false;    // the castle-defence mode instead of a campaign stage
    // Not bound to an option here: the handler copies it from the campaign's --stages, and only
    // when that was typed.
    std::string stages;     // "A-B": castle stages A to B in turn on one profile
    bool infinity = false;  // an Infinity run instead of a stage
    int levels = 10;
    int baseTroop = 0;
};

// "3-30" into 3 and 30; false for anything else (B below A, a stage below 1).
bool ParseRange(const std::string& text, int& a, int& b) {
    char tail = 0;
    // The %c must find nothing: "3-30" converts two fields, "3-30x" converts three and is refused.
    // On failure a and b may already be partly overwritten, so the caller must not use them.
    if (std::sscanf(text.c_str(), "%d-%d%c", &a, &b, &tail) != 2) return false;
    return a >= 1 && b >= a && b <= 100000;
}

// What a mode's run needs before it plays: the content, a data folder (a temporary one unless
// --data-dir gave one), the global options applied and the trace file open. Non-zero: the exit
// code, the reason already told.
struct ModeRun {
    std::filesystem::path dir;
    // Owns the temporary folder, so the caller has to keep the ModeRun until its battles are over;
    // destroying it earlier would take the save folder away.
    std::optional<engine::TempDir> temporary;
    std::ofstream trace;
};
// Fills a struct owned by the caller, because the folder and the open trace must outlast this
// call. Without --trace the stream stays closed, which the callers test with is_open.
int PrepareModeRun(const char* who, const SimOptions& s, const char* tempName, ModeRun& run) {
    if (!UseContent(who)) return kBadInput;
    run.dir = globals().dataDir;
    if (run.dir.empty()) {
        try {
            run.dir = run.temporary.emplace(tempName).path();
        } catch (const engine::TempDirError& e) {
            std::cerr << who << e.what() << "\n";
            return kFailed;
        }
    }
    // The chosen folder goes back into the globals before they are applied, so that a temporary
    // one is used just like a given one.
    globals().dataDir = run.dir.string();
    if (const int code = ApplyGlobals(who)) return code;
    engine::log::set_stderr_enabled(false);
    if (!s.trace.empty()) {
        run.trace.open(s.trace, std::ios::binary | std::ios::trunc);
        if (!run.trace) {
            std::cerr << who << "--trace " << s.trace << ": cannot be written\n";
            return kFailed;
        }
    }
    return kOk;
}

// `sim --castle`: a castle stage (or a range of them) played by the built-in castle player.
int run_castle(const SimOptions& s) {
    const char* who = "portal-legions sim: ";
    int first = s.stage, last = s.stage;
    if (!s.stages.empty() && !ParseRange(s.stages, first, last)) {
        std::cerr << who << "--stages wants A-B with 1 <= A <= B, not \"" << s.stages << "\"\n";
        return kBadInput;
    }
    ModeRun run;
    if (const int code = PrepareModeRun(who, s, "portal-legions-castle", run)) return code;
    std::filesystem::path& dir = run.dir;
    std::ofstream& trace = run.trace;
    CastleSimOptions o;
    o.seed = s.seed;
    o.dataDir = dir;
    int code = kOk;
    // Reports one finished try. PlayRange takes it as a callback, so the results of a long range
    // can appear as they come. Writing to a trace that was never opened does nothing, hence no
    // test here.
    const auto report = [&](const CastleSimResult& r, int tryNo) {
        for (const auto& line : r.trace) trace << line << "\n";
        if (s.json) {
            nlohmann::ordered_json j = r.ToJson();
            // The try number is added only for a range, where a stage may be played more than
            // once.
            if (!s.stages.empty()) j["try"] = tryNo;
            std::cout << j.dump() << std::endl;
        } else {
            std::cout << "castle stage " << r.stage << (s.stages.empty() ? "" : ", try " + std::to_string(tryNo)) << ": "
                      << (!r.ended    ? "unfinished"
                          : r.victory ? "victory"
                                      : "defeat")
                      << " in " << std::lround(r.gameTime) << " s game time (" << r.waves << " waves, " << r.bosses << " bosses, "
                      << r.troopsSent << " troops sent)\n";
        }
    };
    try {
        if (s.stages.empty()) {
            o.stage = s.stage;  // 0: the stage the save is at
            const CastleSimResult r = CastleRun::Play(o);
            report(r, 1);
            // For a single stage a defeat is still a completed run and returns kOk; only a battle
            // that never ended counts as unfinished.
            if (!r.ended) code = kUnfinished;
        } else {
            const std::vector<CastleSimResult> rs = CastleRun::PlayRange(first, last, 5, o, report);
            // For a range the goal is to get through it, so the last result must be a victory.
            // With --stages 3-30, a run whose last try was lost returns kUnfinished.
            if (rs.empty() || !rs.back().victory) code = kUnfinished;
        }
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = kFailed;
    }
    // Buffered lines may reach the disk only on closing, so the stream is checked after close. A
    // lost trace turns any earlier code into kFailed.
    if (trace.is_open()) {
        trace.close();
        if (!trace) {
            std::cerr << who << s.trace << ": the trace could not be written\n";
            code = kFailed;
        }
    }
    return code;
}

// `sim --infinity`: level after level until --levels are won or the run is lost.
int run_infinity(const SimOptions& s) {
    const char* who = "portal-legions sim: ";
    ModeRun run;
    if (const int code = PrepareModeRun(who, s, "portal-legions-sim", run)) return code;
    std::filesystem::path& dir = run.dir;
    std::ofstream& trace = run.trace;
    InfinitySimOptions o;
    o.levels = s.levels;
    o.seed = s.seed;
    o.dataDir = dir;
    o.baseTroop = s.baseTroop;
    int code = kOk;
    try {
        const InfinitySimResult r = InfinitySim::Run(o);
        // Checked after closing for the same reason as in the castle run: a full disk may show
        // only when the buffer is flushed.
        if (trace.is_open()) {
            for (const auto& line : r.trace) trace << line << "\n";
            trace.close();
            if (!trace) {
                std::cerr << who << s.trace << ": the trace could not be written\n";
                code = kFailed;
            }
        }
        if (s.json)
            std::cout << r.ToJson().dump() << "\n";
        else
            std::cout << "Infinity, seed " << s.seed << "\n" << r.Summary();
        // Set only when nothing else went wrong, so a trace that could not be written stays a
        // failure.
        if (r.stalled && code == kOk) code = kUnfinished;
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = kFailed;
    }
    return code;
}

// `sim --skirmish N`: the measuring battle; it keeps its own temporary save folder.
int run_skirmish(const SimOptions& s) {
    SkirmishOptions o;
    o.troops = s.skirmish;
    o.seed = s.seed;
    o.bruteForce = s.bruteForce;
    try {
        // Setting up the battle can throw as well as stepping it, so both stand inside the try.
        Skirmish battle(o);
        const SkirmishResult r = battle.Run(s.frames);
        if (s.json) {
            std::cout << r.ToJson().dump() << "\n";
        } else {
            std::cout << "skirmish of " << r.troops << " troops, " << r.frames << " frames (" << (r.bruteForce ? "brute-force" : "grid")
                      << " target search)\n"
                      << "frame:    " << r.frameMsMean << " ms mean, " << r.frameMsP99 << " ms p99\n"
                      << "crowd:    " << r.crowdMsMean << " ms mean\n"
                      << "peak RSS: " << r.rssMb << " MB\n"
                      << "alive:    " << r.aliveAtEnd << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "portal-legions sim: " << e.what() << "\n";
        return kFailed;
    }
    // There is no unfinished result here: the battle is stepped for the given number of frames and
    // the measurements count, whoever is still alive.
    return kOk;
}

// Handles a stage, a replay and a skirmish. The steps go from cheap to costly: the recording is
// read, the stage looked up, the folder settled and the output files opened before any battle
// starts, so wrong input costs no playing time.
int run_sim(const SimOptions& s) {
    const char* who = "portal-legions sim: ";
    std::optional<ReplayFile> replay;
    // Stays empty without --replay. From here on, whether it holds a value decides where the stage
    // and the printed seed come from.
    try {
        if (!s.replay.empty()) replay = ReplayFile::Load(s.replay);
    } catch (const engine::ContentError& e) {
        std::cerr << who << e.what() << "\n";
        return kBadInput;
    }
    // Stage 0 and skirmish 0 are the defaults and mean "not given".
    if (!replay && s.stage < 1 && s.skirmish < 1) {
        std::cerr << who << "--stage N (1 or more), --replay FILE, --skirmish N or --infinity is needed\n";
        return kBadInput;
    }
    if (!UseContent(who)) return kBadInput;
    // A stage that is not in the table would otherwise play an empty field until the time limit.
    if (s.skirmish < 1) {
        // The recording's own stage wins over --stage when both are given.
        const int stage = replay ? replay->stage : s.stage;
        BattleConfigMng& battles = BattleConfigMng::Instance();
        if (!battles.IsInitDone()) battles.InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        if (!battles.GetBattleById(stage)) {
            std::cerr << who << (replay ? s.replay + ": the recording's " : std::string()) << "stage " << stage << " is not in "
                      << GlobalDefine::BATTLE_CONFIG_FILE << ".json\n";
            return kBadInput;
        }
    }

    // The player's folder when given; otherwise a fresh one that goes away afterwards.
    std::filesystem::path dir = globals().dataDir;
    std::optional<engine::TempDir> temporary;  // removed on the way out, whichever way that is
    // An empty path means no --data-dir. Later, whether `temporary` holds a value tells a folder
    // made here from one the user named.
    if (dir.empty()) {
        try {
            dir = temporary.emplace("portal-legions-sim").path();
        } catch (const engine::TempDirError& e) {
            std::cerr << who << e.what() << "\n";
            return kFailed;
        }
    }
    std::error_code ec;
    // Only a folder the user named is tested. One that does not exist yet passes, and one that
    // exists but cannot be listed is refused, because is_empty returns false on an error.
    if (replay && !temporary && std::filesystem::exists(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
        // The recording brings its own save files; a player's folder is never written over.
        std::cerr << who << "--replay writes the recorded save files into the data folder, and " << dir
                  << " is not empty; give an empty --data-dir or none\n";
        return kBadInput;
    }
    globals().dataDir = dir.string();
    if (const int code = ApplyGlobals(who)) return code;
    engine::log::set_stderr_enabled(false);
    if (s.skirmish > 0) return run_skirmish(s);

    // The output files are opened before the battle, so that a path that cannot be written is
    // reported at once instead of after the whole stage.
    std::ofstream trace;
    if (!s.trace.empty()) {
        trace.open(s.trace, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << who << "--trace " << s.trace << ": cannot be written\n";
            return kFailed;
        }
    }
    // A bare file name has no parent path, so "run.json" needs no folder while "out/run.json"
    // makes "out" first. Without --record the path is empty and the block is skipped.
    if (const std::filesystem::path folder = std::filesystem::path(s.record).parent_path(); !s.record.empty() && !folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::cerr << who << "--record " << s.record << ": cannot make the folder " << folder.string() << ": " << ec.message() << "\n";
            return kFailed;
        }
    }

    BattleSimOptions o;
    o.stage = s.stage;
    o.seed = s.seed;
    o.dataDir = dir;
    o.watchAds = s.watchAds;
    // Points into the local optional, which outlives the run. Null means that no recording is
    // played.
    o.replay = replay ? &*replay : nullptr;
    o.record = !s.record.empty();
    int code = kOk;
    try {
        const BattleSimResult r = BattleSim::Run(o);
        if (trace.is_open()) {
            for (const auto& line : r.trace) trace << line << "\n";
            trace.close();
            if (!trace) {
                std::cerr << who << s.trace << ": the trace could not be written\n";
                code = kFailed;
            }
        }
        // The result carries a recording only in some runs, hence the test. An exception from
        // saving lands in the catch below and makes the exit code kFailed.
        if (r.recording) r.recording->Save(s.record);
        if (s.json)
            std::cout << r.ToJson().dump() << "\n";
        else
            std::cout << "stage " << (replay ? replay->stage : s.stage) << ", seed " << (replay ? replay->seed : s.seed) << "\n"
                      << r.Summary();
        // A trace failure noted above is kept, since only kOk is changed to kUnfinished.
        if (!r.ended && code == kOk) code = kUnfinished;  // the battle did not come to an end
        // A data folder that took no save lost the battle's outcome: a failure, not a success.
        code = CheckSaved(who, code);
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = kFailed;
    }
    return code;
}

}  // namespace

// The struct is static because parsing writes into it, and the handler reads it, after this
// function has returned. Options named in an exclusion have to be added before it, which fixes
// part of the order below.
void RegisterSim(CLI::App& app) {
    static SimOptions s;
    auto* cmd = app.add_subcommand("sim", "Play a campaign stage headless with the built-in player (or a recorded session)");
    cmd->add_option("--stage", s.stage, "Stage id to play")->check(WholeNumber(1));
    cmd->add_option("--seed", s.seed, "Random seed (default 1): the same seed plays the same battle")->check(WholeNumber(0, kAnySeed));
    AddContentOption(*cmd);
    AddDataDirOption(*cmd, "Save folder to play with (default: a fresh temporary one)");
    cmd->add_option("--trace", s.trace, "Write the battle's events here, one JSON object a line");
    cmd->add_option("--replay", s.replay, "Play a session recorded with `play --record` (or `sim --record`)");
    cmd->add_option("--record", s.record, "Keep this session as a replay file");
    cmd->add_flag("--json", s.json, "Print the outcome as one JSON object");
    cmd->add_flag("--watch-ads", s.watchAds, "Watch the double-reward video to its end (default: no advertisement)");
    // The count covers both sides: 100 gives 50 a side, and the minimum of 2 leaves one troop on
    // each.
    auto* skirmish =
        cmd->add_option("--skirmish", s.skirmish, "An open-field battle of N troops in all (half a side) instead of a stage, for measuring")
            ->check(WholeNumber(2, 100000));
    skirmish->excludes("--stage")->excludes("--replay")->excludes("--record");
    cmd->add_option("--frames", s.frames, "Frames the skirmish is stepped (default 600)")->check(WholeNumber(1, 10000000))->needs(skirmish);
    cmd->add_flag("--brute-force", s.bruteForce, "The skirmish's troops use the reference target search")->needs(skirmish);
    auto* castle =
        cmd->add_flag("--castle", s.castle, "Play the castle-defence mode: --stage N (default: the saved stage) or --stages A-B");
    // --stage is deliberately not excluded, as a castle run can take it. An exclusion in CLI11
    // works both ways, so stating it on one of the two options is enough.
    castle->excludes(skirmish)->excludes("--replay")->excludes("--record");
    auto* infinity =
        cmd->add_flag("--infinity", s.infinity, "An Infinity run instead of a stage: level after level until --levels are won or a loss");
    infinity->excludes("--stage")->excludes("--replay")->excludes("--record")->excludes(skirmish)->excludes(castle);
    cmd->add_option("--levels", s.levels, "Infinity levels to win before the run stops (default 10)")
        ->check(WholeNumber(1, 100000))
        ->needs(infinity);
    cmd->add_option("--base-troop", s.baseTroop, "The Infinity run's base troop, 0 to 4 (default 0)")
        ->check(WholeNumber(0, 4))
        ->needs(infinity);
    // Puts the campaign's options on this same command. Its --stages also serves the castle mode,
    // so it must not be added a second time here.
    AddSimCampaignOptions(cmd);
    // The first match wins: Infinity, then castle, then campaign, and a plain stage, replay or
    // skirmish as the rest.
    SetHandler(*cmd, []() -> int {
        if (s.infinity) return run_infinity(s);
        if (s.castle) {
            s.stages = SimStagesGiven();
            // Checked by hand, because --stages counts as given only through SimStagesGiven. With
            // neither option the stage stays 0 and the castle run goes on from the save.
            if (!s.stages.empty() && s.stage > 0) {
                std::cerr << "portal-legions sim: --stage and --stages cannot go together\n";
                return kBadInput;
            }
            return run_castle(s);
        }
        // The campaign gets only the seed from this struct and reads its other settings from its
        // own.
        return SimCampaignRequested() ? RunSimCampaign(s.seed) : run_sim(s);
    });
}

}  // namespace cli
