// A whole campaign stage simulated headless, as `portal-legions sim --stage N` plays it: the battle
// scene built as the window builds it, the built-in AutoPlayer on the player's side, from the start
// screen through the result to the claim, with a fresh profile in a temporary data folder. One
// iteration is one whole stage (seed 1).
//
// Reported: game_s_per_wall_s = simulated seconds (frames x the fixed step) / wall seconds, the
// stage's game seconds and outcome (victory 1/0); manual time = the wall time of the run.
//
// Budget: >= 200 game seconds per wall second (one core, release).
// Run: bench_stage_sim --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "engine/core/Log.h"
#include "engine/io/TempDir.h"
#include "game/sim/BattleSim.h"
#include "game/sim/Skirmish.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

void BM_StageSim(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    double game = 0.0, wall = 0.0, stageTime = 0.0;
    bool victory = false;
    for (auto _ : state) {
        BattleSimResult r;
        try {
            const engine::TempDir data("pl-bench-stage");
            BattleSimOptions o;
            o.stage = stage;
            o.seed = 1;
            o.dataDir = data.path();
            r = BattleSim::Run(o);
        } catch (const engine::TempDirError& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (!r.ended) {
            state.SkipWithError(("stage " + std::to_string(stage) + " did not come to an end").c_str());
            return;
        }
        game += static_cast<double>(r.frames) / 60.0;
        wall += r.wallTime;
        stageTime = r.gameTime;
        victory = r.victory;
        state.SetIterationTime(r.wallTime);
    }
    state.counters["game_s_per_wall_s"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["stage_game_s"] = stageTime;
    state.counters["victory"] = victory ? 1.0 : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::set_stderr_enabled(false);
    benchmark::AddCustomContext("cpu", Skirmish::CpuModel());
    benchmark::AddCustomContext("logical_cpus", std::to_string(std::thread::hardware_concurrency()));
    benchmark::RegisterBenchmark("BM_StageSim", BM_StageSim)
        ->Arg(10)
        ->Arg(50)
        ->Arg(120)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
