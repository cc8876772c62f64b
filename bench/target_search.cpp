// The troops' target search: the grid-indexed TargetSearch::Nearest against the plain search
// (TargetSearch::BruteForce, the reference that defines the answer) on the same positions in the
// same run. The positions are a skirmish of the given size in melee (see game/battle/sim/Skirmish):
// every iteration steps the battle one frame (not timed), then asks, for every living troop, the
// nearest living enemy both ways. The index is dropped first, so the grid's rebuild is paid every
// iteration as a battle frame pays it.
//
// Reported: grid_ms and brute_ms per frame's worth of questions, ratio = brute_ms / grid_ms
// (manual time = the grid's). Any troop for which the two answers differ stops the benchmark with
// an error naming it.
//
// Budget: ratio >= 10 at 2,000 troops (one core, release).
// Run: bench_target_search --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "engine/core/Log.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TargetSearch.h"
#include "game/sim/Skirmish.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWarmupFrames = 60 * 5;

void BM_TargetSearch(benchmark::State& state) {
    SkirmishOptions o;
    o.troops = static_cast<int>(state.range(0));
    Skirmish s(o);
    for (int i = 0; i < kWarmupFrames; ++i) s.Step();
    engine::Engine& eng = s.Engine();
    TargetSearch& search = TargetSearch::Of(eng);
    // PL_BENCH_CELL tries another grid cell size (the default is the game's).
    if (const char* c = std::getenv("PL_BENCH_CELL")) search.SetCellSize(static_cast<float>(std::atof(c)));

    struct Asker {
        glm::vec3 pos;
        const char* enemies;
    };
    std::vector<Asker> askers;
    std::vector<engine::Entity*> grid, brute;
    double gridS = 0.0, bruteS = 0.0;
    for (auto _ : state) {
        s.Step();
        askers.clear();
        for (const char* tag : {CELL_TAG, VIRUS_TAG})
            eng.for_each_with_tag(tag, [&](engine::Entity* e) {
                if (auto* c = e->get_component<CharacterBehavior>(); c && c->IsAlive())
                    askers.push_back({e->transform().position(), EnemyTag(c->mType)});
            });
        grid.assign(askers.size(), nullptr);
        brute.assign(askers.size(), nullptr);

        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        search.SetCellSize(search.CellSize());  // drops the grids: this frame's rebuild is counted
        for (std::size_t i = 0; i < askers.size(); ++i) grid[i] = search.Nearest(askers[i].pos, askers[i].enemies);
        const auto t1 = clock::now();
        for (std::size_t i = 0; i < askers.size(); ++i) brute[i] = TargetSearch::BruteForce(eng, askers[i].pos, askers[i].enemies);
        const auto t2 = clock::now();

        for (std::size_t i = 0; i < askers.size(); ++i)
            if (grid[i] != brute[i]) {
                const std::string msg = "frame " + std::to_string(eng.clock().frame_count()) + ": troop " + std::to_string(i) + " gets " +
                                        (grid[i] ? grid[i]->name() : "nothing") + " from the grid but " +
                                        (brute[i] ? brute[i]->name() : "nothing") + " from the brute-force search";
                state.SkipWithError(msg.c_str());
                return;
            }
        const double g = std::chrono::duration<double>(t1 - t0).count();
        gridS += g;
        bruteS += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(g);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["grid_ms"] = gridS * 1e3 / n;
    state.counters["brute_ms"] = bruteS * 1e3 / n;
    state.counters["ratio"] = gridS > 0.0 ? bruteS / gridS : 0.0;
    state.counters["askers"] = static_cast<double>(askers.size());
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::set_stderr_enabled(false);
    benchmark::AddCustomContext("cpu", Skirmish::CpuModel());
    benchmark::AddCustomContext("logical_cpus", std::to_string(std::thread::hardware_concurrency()));
    const char* framesEnv = std::getenv("PL_BENCH_FRAMES");
    const int frames = framesEnv ? std::max(1, std::atoi(framesEnv)) : 30;
    benchmark::RegisterBenchmark("BM_TargetSearch", BM_TargetSearch)
        ->Arg(250)
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
