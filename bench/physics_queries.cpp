// Physics queries under a battle's load: a crowd of troop-sized spheres walking over the
// 100 x 260 battlefield, each moving a little every frame, each asking once per frame for the
// colliders within its reach (2..8 units, as area blows and target checks do). One iteration is
// one frame: the pose updates (which keep the index current) plus every agent's query.
//
// Instructions per frame (callgrind, release, "AMD EPYC"), before and after each cell's colliders
// were filed in runs per layer, half the crowd on each of two layers and every query on the other:
//   2,000: queries 5.03 M -> 4.21 M, pose pushes with refiling 1.14 M -> 1.33 M
//   4,000: queries 16.5 M -> 12.7 M, pose pushes with refiling 2.35 M -> 2.68 M
//   2,000 with weapon triggers: queries 7.26 M -> 4.30 M, trigger step 2.36 M -> 1.95 M,
//     pose pushes 2.54 M -> 2.82 M
// The spread crowd mixes the layers in every cell, so a query skips about half its candidates;
// in a battle's formations, where a cell is mostly one army, it skips most (bench_battle_nav).
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

using namespace engine::physics;

namespace {

constexpr float kFieldX = 100.f;
constexpr float kFieldZ = 260.f;
constexpr float kStep = 1.f / 60.f;

struct Crowd {
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    std::vector<glm::vec3> pos, vel;
    std::vector<float> reach;
    std::vector<ColliderId> weapons;  // optional weapon volumes, one per agent
    std::vector<ColliderId> found;

    Crowd(int n, bool withWeapons, WorldSettings settings = {}) : world(settings) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> ux(0.f, kFieldX), uz(0.f, kFieldZ), dir(-1.f, 1.f), r(2.f, 8.f);
        for (int i = 0; i < n; ++i) {
            pos.push_back({ux(rng), 0.f, uz(rng)});
            vel.push_back(glm::vec3{dir(rng), 0.f, dir(rng)} * 3.f);  // about a troop's walking speed
            reach.push_back(r(rng));
            ids.push_back(world.add_sphere(pos.back(), 0.5f, i % 2, static_cast<std::uint64_t>(i)));
            if (withWeapons) {
                ColliderDesc d;
                d.shape = Box{{0.f, 1.f, 0.8f}, {0.15f, 0.15f, 0.5f}, {1.f, 0.f, 0.f, 0.f}};
                d.pose.position = pos.back();
                d.layer = 2 + i % 2;
                d.trigger = true;
                d.trigger_mask = layer_bit(1 - i % 2);  // the other side's bodies
                weapons.push_back(world.add(d));
            }
        }
    }

    void move() {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            glm::vec3& p = pos[i];
            p += vel[i] * kStep;
            if (p.x < 0.f || p.x > kFieldX) vel[i].x = -vel[i].x;
            if (p.z < 0.f || p.z > kFieldZ) vel[i].z = -vel[i].z;
            world.set_center(ids[i], p);
            if (!weapons.empty()) world.set_center(weapons[i], p);
        }
    }

    std::size_t query_all() {
        std::size_t hits = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            world.overlap_sphere(pos[i], reach[i], layer_bit(1 - int(i % 2)), found);
            hits += found.size();
        }
        return hits;
    }
};

void report(benchmark::State& state, std::size_t hits, std::size_t agents) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(agents);
    state.counters["hits_per_query"] = static_cast<double>(hits) / (frames * static_cast<double>(agents));
    state.counters["queries"] = benchmark::Counter(frames * static_cast<double>(agents), benchmark::Counter::kIsRate);
}

// The budget case: pose updates plus one overlap query per agent, every frame.
void BM_CrowdOverlapPerFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), false);
    std::size_t hits = 0;
    for (auto _ : state) {
        crowd.move();
        hits += crowd.query_all();
        benchmark::DoNotOptimize(hits);
    }
    report(state, hits, crowd.ids.size());
}
BENCHMARK(BM_CrowdOverlapPerFrame)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The same frame with every troop carrying a weapon trigger volume, and the trigger step.
void BM_CrowdOverlapAndWeaponTriggers(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    std::size_t hits = 0, events = 0;
    for (auto _ : state) {
        crowd.move();
        hits += crowd.query_all();
        events += crowd.world.step().size();
        benchmark::DoNotOptimize(hits);
    }
    report(state, hits, crowd.ids.size());
    state.counters["events_per_frame"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdOverlapAndWeaponTriggers)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The index's cell size against the 2..8 query radii: 6 is the default.
void BM_CellSize2000(benchmark::State& state) {
    WorldSettings s;
    s.cell_size = static_cast<float>(state.range(0));
    Crowd crowd(2000, false, s);
    std::size_t hits = 0;
    for (auto _ : state) {
        crowd.move();
        hits += crowd.query_all();
        benchmark::DoNotOptimize(hits);
    }
    report(state, hits, crowd.ids.size());
}
BENCHMARK(BM_CellSize2000)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// What the index saves: the plain scan, same crowd and queries.
void BM_CrowdOverlapBruteForce(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), false);
    std::size_t hits = 0;
    for (auto _ : state) {
        crowd.move();
        for (std::size_t i = 0; i < crowd.ids.size(); ++i)
            hits += crowd.world.overlap_sphere_brute_force(crowd.pos[i], crowd.reach[i], layer_bit(1 - int(i % 2))).size();
        benchmark::DoNotOptimize(hits);
    }
    report(state, hits, crowd.ids.size());
}
BENCHMARK(BM_CrowdOverlapBruteForce)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Camera rays at the ground through a crowd: the mage's aim.
void BM_GroundRaycast(benchmark::State& state) {
    Crowd crowd(2000, false);
    crowd.world.add_box({kFieldX / 2, -0.5f, kFieldZ / 2}, {kFieldX / 2, 0.5f, kFieldZ / 2}, {1.f, 0.f, 0.f, 0.f}, 8);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0.f, kFieldX), uz(0.f, kFieldZ);
    const glm::vec3 eye{kFieldX / 2, 45.f, -25.f};
    std::size_t hits = 0;
    for (auto _ : state) {
        const glm::vec3 aim{ux(rng), 0.f, uz(rng)};
        hits += crowd.world.raycast(Ray{eye, aim - eye}, 400.f, kAllLayers).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GroundRaycast)->Unit(benchmark::kMicrosecond);

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::AddCustomContext("cpu_model", cpu_model());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
