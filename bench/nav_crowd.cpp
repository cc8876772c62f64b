// Crowd update cost per frame for battle-sized armies.
//
// Two armies start at opposite ends of a 100 x 260 field with a few obstacles and march to the
// far end; on arrival each troop turns round, so the armies keep crossing through each other.
// Every troop re-targets every frame (with a slowly drifting goal, as when chasing an enemy),
// exactly as the game's troops do. One benchmark iteration = one 1/60 s frame.
#include "bench/BenchField.h"
#include "engine/core/Log.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine::nav;

namespace {

constexpr float kStep = 1.0f / 60.0f;

const NavMesh& field() { return bench::field(); }

struct Mode {
    const char* name;
    Avoidance avoidance;
    float separation;
    bool optimize_visibility;
};

const Mode kModes[] = {
    {"push_only", Avoidance::None, 0.0f, false},      {"push_only_visibility_opt", Avoidance::None, 0.0f, true},
    {"separation", Avoidance::None, 2.0f, false},     {"avoid_low", Avoidance::Low, 2.0f, false},
    {"avoid_medium", Avoidance::Medium, 2.0f, false}, {"avoid_high", Avoidance::High, 2.0f, false},
};

struct Troop {
    AgentId id;
    glm::vec3 home, away;
    bool outward = true;
};

void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Mode& mode = kModes[state.range(1)];
    state.SetLabel(mode.name);

    CrowdSettings cs;
    cs.optimize_visibility = mode.optimize_visibility;
    Crowd crowd(field(), cs);
    AgentParams p;
    p.avoidance = mode.avoidance;
    p.separation_weight = mode.separation;
    p.stopping_distance = 1.0f;

    std::vector<Troop> troops;
    const int perSide = count / 2;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < perSide; ++i) {
            const float x = -45.0f + static_cast<float>(i % 75) * 1.2f;
            const float z = 5.0f + static_cast<float>(i / 75) * 1.2f;
            const glm::vec3 home{x, 0.0f, side == 0 ? z : 260.0f - z};
            const glm::vec3 away{x * 0.8f, 0.0f, side == 0 ? 235.0f : 25.0f};
            p.speed = 3.0f + 0.5f * static_cast<float>(i % 3);
            troops.push_back({crowd.add(home, p), home, away});
        }
    }
    float t = 0.0f;
    auto frame = [&] {
        const glm::vec3 drift{2.0f * std::sin(t * 0.7f), 0.0f, 0.0f};
        for (Troop& tr : troops) {
            if (crowd.arrived(tr.id)) tr.outward = !tr.outward;
            crowd.set_destination(tr.id, (tr.outward ? tr.away : tr.home) + drift);
        }
        crowd.step(kStep);
        t += kStep;
    };
    // Let the armies get going before measuring: the first frames plan every path at once.
    for (int i = 0; i < 120; ++i) frame();

    for (auto _ : state) frame();

    int moving = 0;
    for (const Troop& tr : troops) moving += glm::length(crowd.velocity(tr.id)) > 0.1f ? 1 : 0;
    state.counters["agents"] = static_cast<double>(crowd.size());
    state.counters["moving"] = static_cast<double>(moving);
    state.counters["us_per_agent"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void Args(benchmark::internal::Benchmark* b) {
    for (int n : {500, 2000, 4000})
        for (int m = 0; m < static_cast<int>(std::size(kModes)); ++m) b->Args({n, m});
}

// The armies have met: most troops stand at their enemy (arrived, within stopping distance) and
// keep re-targeting it every frame while it sways; a tenth are still walking up.
void BM_CrowdBattle(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Mode& mode = kModes[state.range(1)];
    state.SetLabel(mode.name);
    CrowdSettings cs;
    cs.optimize_visibility = mode.optimize_visibility;
    Crowd crowd(field(), cs);
    AgentParams p;
    p.avoidance = mode.avoidance;
    p.separation_weight = mode.separation;
    p.stopping_distance = 1.0f;
    std::vector<Troop> troops;
    for (int i = 0; i < count; ++i) {
        const int side = i % 2, k = i / 2;
        const float x = -45.0f + static_cast<float>(k % 75) * 1.2f;
        const float row = static_cast<float>(k / 75) * 1.2f;
        // Every tenth troop is a latecomer from the far back.
        const float back = (k % 10 == 0) ? 60.0f : 8.0f;
        const glm::vec3 home{x, 0.0f, side == 0 ? 125.0f - row - back : 135.0f + row + back};
        const glm::vec3 front{x, 0.0f, side == 0 ? 125.0f - row : 135.0f + row};
        troops.push_back({crowd.add(home, p), home, front});
    }
    float t = 0.0f;
    auto frame = [&] {
        const glm::vec3 sway{0.3f * std::sin(t * 3.0f), 0.0f, 0.0f};
        for (Troop& tr : troops) crowd.set_destination(tr.id, tr.away + sway);
        crowd.step(kStep);
        t += kStep;
    };
    for (int i = 0; i < 300; ++i) frame();
    for (auto _ : state) frame();
    int standing = 0;
    for (const Troop& tr : troops) standing += crowd.arrived(tr.id) ? 1 : 0;
    state.counters["standing"] = static_cast<double>(standing);
}

// The first 2,000 re-targets at once: every troop asks for a path in the same frame.
void BM_FirstFramePlanning(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(field());
        std::vector<AgentId> ids;
        for (int i = 0; i < count; ++i) {
            const float x = -45.0f + static_cast<float>(i % 75) * 1.2f;
            const float z = 5.0f + static_cast<float>((i / 75) % 25) * 1.2f;
            ids.push_back(crowd->add({x, 0.0f, (i / 75) >= 25 ? 260.0f - z : z}));
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < ids.size(); ++i) crowd->set_destination(ids[i], {0.0f, 0.0f, i % 2 ? 30.0f : 230.0f});
        crowd->step(kStep);
        benchmark::DoNotOptimize(crowd->position(ids.back()));
    }
}

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown";
}

}  // namespace

BENCHMARK(BM_CrowdFrame)->Apply(Args)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdBattle)->Args({2000, 0})->Args({2000, 3})->Args({4000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFramePlanning)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::log::set_stderr_enabled(false);
    benchmark::AddCustomContext("cpu", cpu_model());
    benchmark::AddCustomContext("nav_polygons", std::to_string(field().polygon_count()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
