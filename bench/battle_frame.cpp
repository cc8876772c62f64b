// A whole battle frame at a fixed army size: the skirmish of game/battle/sim (two armies of mixed
// troop types, formed up and then locked in melee, spawners refilling the ranks), so every piece of
// per-frame logic runs as in a battle: target search, attack cycles and hits, combo skills,
// knock-backs, spawners, the crowd, the physics queries and the engine's own phases.
//
// One iteration is one 1/60 s frame, measured after a warm-up that covers the form-up and the
// clash. Reported per frame (manual time = the engine's step): crowd_ms is NavWorld's step,
// other_ms everything else; frame_cpu_ms is the thread's CPU time per frame (on a busy shared
// machine the wall time also holds waits for a core); living is the mean number of living troops (both sides) over the
// measured frames, which the spawners keep near the asked size.
//
// BM_BattlePeakRss/2000 runs the 2,000-troop battle in a fresh child process (this program started
// again) and reports that process's peak resident memory (VmHWM) as rss_mb.
//
// Budget (one core, release): 2,000 troops <= 5 ms a frame, crowd <= 3.5 ms, the rest <= 1.5 ms;
// <= 300 MB at 2,000 troops.
// Run: bench_battle_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// PL_BENCH_FRAMES shortens the measured frames (instruction counts under callgrind, see measured_frame).
#include "engine/core/Log.h"
#include "game/sim/Skirmish.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWarmupFrames = 60 * 5;  // 1.5 s in formation, then the armies meet
constexpr int kFrames = 240;
constexpr const char* kChildFlag = "--peak-rss-child";

int measured_frames() {
    const char* env = std::getenv("PL_BENCH_FRAMES");
    return env ? std::max(1, std::atoi(env)) : kFrames;
}

// One measured frame, kept out of line so callgrind can count only these:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measured_frame*' ...
[[gnu::noinline]] double measured_frame(Skirmish& s) { return s.Step(); }

void BM_BattleFrame(benchmark::State& state) {
    SkirmishOptions o;
    o.troops = static_cast<int>(state.range(0));
    Skirmish s(o);
    for (int i = 0; i < kWarmupFrames; ++i) s.Step();
    double total = 0.0, crowd = 0.0, cpu = 0.0;
    long living = 0;
    for (auto _ : state) {
        const double ms = measured_frame(s);
        total += ms;
        cpu += s.LastCpuMs();
        crowd += s.LastCrowdMs();
        living += s.AliveTotal();
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = total / n;
    state.counters["crowd_ms"] = crowd / n;
    state.counters["other_ms"] = (total - crowd) / n;
    state.counters["frame_cpu_ms"] = cpu / n;
    state.counters["living"] = static_cast<double>(living) / n;
}

// The child: the 2,000-troop battle through warm-up and measured frames, then its VmHWM on stdout.
int peak_rss_child(int troops) {
    engine::log::set_stderr_enabled(false);
    SkirmishOptions o;
    o.troops = troops;
    double mb = 0.0;
    {
        Skirmish s(o);
        for (int i = 0; i < kWarmupFrames + measured_frames(); ++i) s.Step();
        mb = Skirmish::PeakRssMb();
    }
    std::printf("%.3f\n", mb);
    return 0;
}

void BM_BattlePeakRss(benchmark::State& state) {
    const std::string troops = std::to_string(state.range(0));
    double mb = 0.0;
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            char* argv[] = {const_cast<char*>("bench_battle_frame"), const_cast<char*>(kChildFlag), const_cast<char*>(troops.c_str()),
                            nullptr};
            ::execv("/proc/self/exe", argv);
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string out;
        char buf[128];
        ssize_t got;
        while ((got = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
            state.SkipWithError("the measuring child process failed");
            return;
        }
        mb = std::atof(out.c_str());
    }
    state.counters["rss_mb"] = mb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return peak_rss_child(std::atoi(argv[2]));
    engine::log::set_stderr_enabled(false);
    benchmark::AddCustomContext("cpu", Skirmish::CpuModel());
    benchmark::AddCustomContext("logical_cpus", std::to_string(std::thread::hardware_concurrency()));
    benchmark::RegisterBenchmark("BM_BattleFrame", BM_BattleFrame)
        ->Arg(250)
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Arg(4000)
        ->Iterations(measured_frames())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BattlePeakRss", BM_BattlePeakRss)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
