// A battle's navigation and physics frame: the crowd step plus one overlap query per troop.
//
// Two armies start at the ends of a 100 x 260 field with a few obstacles. Every frame each troop
// re-targets the nearest enemy (set_destination to its position, as the troops' target search
// does), its collider is moved to where the crowd put it, and it asks the physics world once for
// the enemies within its reach. "march" measures the armies walking at each other across the
// field; "fight" starts them 12 units apart, lets them clash, and measures the melee that follows,
// where most troops stand at their enemy and the rest push through to reach one.
//
// One iteration is one 1/60 s frame. The reported time is crowd + queries (manual time); the
// counters split it: crowd_ms (destinations + step), queries_ms (pose pushes + overlaps), and
// target_ms, the bench's own nearest-enemy search, which is not part of the budget. overlaps
// counts troop pairs closer than one radius (half sunk into each other: walked through), sampled
// every 10th frame; moving is the share of troops walking.
//
// Budget: 2,000 troops, crowd + queries <= 3.5 ms per frame on one core, release build.
// Run: bench_battle_nav --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Measured on "AMD EPYC @ 2245.780 MHz" (15 logical CPUs, shared with other builds: load 11-17),
// release, median of 5 runs (500 and 4,000: 3), ms per frame, crowd + queries = total:
//
//   2,000 troops                      march: crowd queries total   fight: crowd queries total  overlaps*
//   push_only (default)                      1.97   0.30   2.27          1.45   0.69   2.15      0 / 8
//   separation 2                             2.76   0.35   3.11          2.54   0.81   3.34      0 / 9
//   separation + avoid_low near enemy (6u)   2.56   0.33   2.89          5.17   0.76   5.93      0 / 7
//   separation + avoid_low                   6.29   0.34   6.63          5.43   0.54   5.97      0 / 0
//   separation + avoid_medium                7.76   0.33   8.09          7.78   0.58   8.36      0 / 0
//   separation + avoid_high                 11.18   0.32  11.51         14.76   0.58  15.34      0 / 1
//   separation, corners every step           3.75   0.30   4.06          2.94   0.81   3.75      0 / 7
//   Detour's update: push_only               4.74   0.32   5.06          3.77   1.69   5.45      0 / 775
//   Detour's update: separation              5.78   0.34   6.12          3.05   3.54   6.59      1 / 13,365
//   Detour's update: avoid_low               8.41   0.33   8.74          6.26   1.31   7.59    110 / 3,760
//   500 push_only: march 0.69 + 0.10 = 0.79, fight 0.30 + 0.19 = 0.49 (separation 0.63, 0.65;
//     Detour's update 1.16, 0.97)
//   4,000 push_only: march 5.00 + 0.83 = 5.83, fight 3.80 + 1.41 = 5.21 (separation 6.95, 6.53;
//     Detour's update 11.45, 10.59)
//   * troop pairs closer than one radius, march / fight
//
// The queries column is what filing each cell's colliders by layer bought: a query passes over
// its own army's runs unread. Before it, side by side on the same machine, push_only measured
// march 1.28 -> 0.29 ms of queries, fight 2.20 -> 0.76 (total 3.94 -> 2.37, over the budget
// before); 4,000: march 2.85 -> 0.80, fight 4.50 -> 1.29; 500: 0.17 -> 0.06, 0.30 -> 0.19.
// Instructions per overlap query in the 2,000 fight (callgrind): 8,700 before, 2,560 after;
// with 4-unit cells 1,910 and 3-unit cells 1,790 (pose pushes and refiling a little dearer:
// 0.80 M per frame at 6 units, 0.96 M at 3), PL_BENCH_CELL sets it here.
//
// Instructions in Crowd::step per frame, 2,000 marching (callgrind): Detour's update 69 M; ours
// 20 M push-only, 25 M with separation, 55 M with separation when corners are found every step.
// In the fight, queries cost more because every query finds its enemies (about 3 per query)
// and the enemy's runs are no longer empty.
// Avoidance is what keeps the last few overlaps away, at 2-4x the crowd's cost; push-only with
// standing troops not giving way keeps overlaps at a handful in 2,000 and fits the budget, so it
// is the default, with separation the cheap step up where looks matter more than 0.4 ms.
#include "bench/BenchField.h"
#include "engine/core/Log.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine::nav;
using engine::physics::layer_bit;
using engine::physics::PhysicsWorld;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.5f;
constexpr float kReach = 2.5f;        // an attack's overlap radius
constexpr float kAttackRange = 1.2f;  // the troop's stopping distance
constexpr int kFrames = 240;          // measured frames per run

const NavMesh& field() { return bench::field(); }

struct Mode {
    const char* name;
    Avoidance avoidance;
    float separation;
    float avoid_near = 0.0f;     // > 0: avoidance only while the nearest enemy is this close
    bool detour_update = false;  // Detour's own crowd update instead of ours, for comparison
    int corner_refresh_steps = CrowdSettings{}.corner_refresh_steps;
};

const Mode kModes[] = {
    {"push_only", Avoidance::None, 0.0f},
    {"separation", Avoidance::None, 2.0f},
    {"avoid_low", Avoidance::Low, 2.0f},
    {"avoid_medium", Avoidance::Medium, 2.0f},
    {"avoid_high", Avoidance::High, 2.0f},
    {"separation+avoid_low_near_enemy", Avoidance::Low, 2.0f, 6.0f},
    {"detour_update:push_only", Avoidance::None, 0.0f, 0.0f, true},
    {"detour_update:separation", Avoidance::None, 2.0f, 0.0f, true},
    {"detour_update:avoid_low", Avoidance::Low, 2.0f, 0.0f, true},
    {"separation,corners_every_step", Avoidance::None, 2.0f, 0.0f, false, 1},
};

CrowdSettings settings_for(const Mode& m) {
    CrowdSettings cs;
    cs.detour_update = m.detour_update;
    cs.corner_refresh_steps = m.corner_refresh_steps;
    return cs;
}

// Nearest point of a set: a uniform grid searched row by row outward from the asking row, empty
// rows skipped, until no row left can hold anything nearer.
class NearestGrid {
public:
    void build(const std::vector<glm::vec3>& pts, const std::vector<int>& members) {
        m_start.assign(kNx * kNz + 1, 0);
        m_row.assign(kNz, 0);
        for (int m : members) ++m_start[static_cast<std::size_t>(cell(pts[static_cast<std::size_t>(m)]) + 1)];
        for (int i = 0; i < kNx * kNz; ++i) m_start[i + 1] += m_start[i];
        for (int z = 0; z < kNz; ++z) m_row[z] = m_start[(z + 1) * kNx] - m_start[z * kNx];
        m_items.resize(members.size());
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int m : members) {
            const glm::vec3 p = pts[static_cast<std::size_t>(m)];
            m_items[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell(p))]++)] = {p, m};
        }
    }
    int nearest(glm::vec3 p, float& dist) const {
        const int cz = std::clamp(static_cast<int>(p.z / kCell), 0, kNz - 1);
        float best = std::numeric_limits<float>::max();
        int found = -1;
        for (int r = 0; r < kNz; ++r) {
            if (found >= 0 && static_cast<float>(r - 1) * kCell > best) break;
            for (int z : {cz - r, cz + r}) {
                if (z >= 0 && z < kNz && m_row[z] > 0) {
                    for (int i = m_start[z * kNx]; i < m_start[(z + 1) * kNx]; ++i) {
                        const float d = glm::distance(p, m_items[static_cast<std::size_t>(i)].pos);
                        if (d < best) best = d, found = m_items[static_cast<std::size_t>(i)].index;
                    }
                }
                if (r == 0) break;
            }
        }
        dist = best;
        return found;
    }

private:
    static constexpr float kCell = 2.5f;
    static constexpr int kNx = 1, kNz = 104;
    struct Item {
        glm::vec3 pos;
        int index;
    };
    static int cell(glm::vec3 p) { return std::clamp(static_cast<int>(p.z / kCell), 0, kNz - 1); }
    std::vector<int> m_start;
    std::vector<int> m_row;
    std::vector<Item> m_items;
};

engine::physics::WorldSettings physics_settings() {
    engine::physics::WorldSettings ws;
    if (const char* c = std::getenv("PL_BENCH_CELL")) ws.cell_size = static_cast<float>(std::atof(c));
    return ws;
}

struct Battle {
    Crowd crowd;
    PhysicsWorld physics;
    const Mode& mode;
    std::vector<AgentId> ids;
    std::vector<engine::physics::ColliderId> colliders;
    std::vector<int> side;
    std::vector<glm::vec3> pos;
    std::vector<bool> avoiding;
    std::vector<int> army[2];
    NearestGrid grid[2];
    std::vector<engine::physics::ColliderId> found;
    double crowd_s = 0, query_s = 0, target_s = 0;
    std::size_t hits = 0;

    Battle(int count, const Mode& m, float gap) : crowd(field(), settings_for(m)), physics(physics_settings()), mode(m) {
        AgentParams p;
        p.radius = kRadius;
        p.stopping_distance = kAttackRange;
        p.avoidance = m.avoid_near > 0.0f ? Avoidance::None : m.avoidance;
        p.separation_weight = m.separation;
        const int perSide = count / 2;
        // The back rows of a big army must still stand on the field.
        const float depth = static_cast<float>((perSide + 74) / 75) * 1.2f;
        gap = std::min(gap, 260.0f - 2.0f * depth - 6.0f);
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < perSide; ++i) {
                const float x = -44.5f + static_cast<float>(i % 75) * 1.2f;
                const float row = static_cast<float>(i / 75) * 1.2f;
                const float z = s == 0 ? 130.0f - gap * 0.5f - row : 130.0f + gap * 0.5f + row;
                p.speed = 3.0f + 0.5f * static_cast<float>(i % 3);
                const AgentId id = crowd.add({x, 0.0f, z}, p);
                if (!crowd.valid(id)) std::abort();
                army[s].push_back(static_cast<int>(ids.size()));
                ids.push_back(id);
                side.push_back(s);
                pos.push_back(crowd.position(id));
                colliders.push_back(physics.add_sphere(pos.back(), kRadius, s, ids.size() - 1));
                avoiding.push_back(false);
            }
        }
    }

    void frame() {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        grid[0].build(pos, army[0]);
        grid[1].build(pos, army[1]);
        std::vector<int> target(ids.size());
        std::vector<float> dist(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) target[i] = grid[1 - side[i]].nearest(pos[i], dist[i]);
        const auto t1 = clock::now();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (mode.avoid_near > 0.0f) {
                const bool near = dist[i] < mode.avoid_near;
                if (near != avoiding[i]) {
                    avoiding[i] = near;
                    crowd.set_avoidance(ids[i], near ? mode.avoidance : Avoidance::None, mode.separation);
                }
            }
            if (target[i] >= 0) crowd.set_destination(ids[i], pos[static_cast<std::size_t>(target[i])]);
        }
        crowd.step(kStep);
        for (std::size_t i = 0; i < ids.size(); ++i) pos[i] = crowd.position(ids[i]);
        const auto t2 = clock::now();
        for (std::size_t i = 0; i < ids.size(); ++i) physics.set_center(colliders[i], pos[i]);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            physics.overlap_sphere(pos[i], kReach, layer_bit(1 - side[i]), found);
            hits += found.size();
        }
        const auto t3 = clock::now();
        target_s += std::chrono::duration<double>(t1 - t0).count();
        crowd_s += std::chrono::duration<double>(t2 - t1).count();
        query_s += std::chrono::duration<double>(t3 - t2).count();
    }

    // Pairs closer than one radius, through a grid of 1-unit cells.
    int deep_overlaps() const {
        constexpr int nx = 100, nz = 260;
        std::vector<std::vector<int>> cells(nx * nz);
        auto cell = [&](glm::vec3 p) {
            return std::clamp(static_cast<int>(p.z), 0, nz - 1) * nx + std::clamp(static_cast<int>(p.x + 50.0f), 0, nx - 1);
        };
        for (std::size_t i = 0; i < pos.size(); ++i) cells[static_cast<std::size_t>(cell(pos[i]))].push_back(static_cast<int>(i));
        int n = 0;
        for (std::size_t i = 0; i < pos.size(); ++i) {
            const int cx = std::clamp(static_cast<int>(pos[i].x + 50.0f), 0, nx - 1);
            const int cz = std::clamp(static_cast<int>(pos[i].z), 0, nz - 1);
            for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, nz - 1); ++z)
                for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, nx - 1); ++x)
                    for (int j : cells[static_cast<std::size_t>(z * nx + x)])
                        if (static_cast<std::size_t>(j) > i) {
                            const float dx = pos[i].x - pos[static_cast<std::size_t>(j)].x;
                            const float dz = pos[i].z - pos[static_cast<std::size_t>(j)].z;
                            n += dx * dx + dz * dz < kRadius * kRadius ? 1 : 0;
                        }
        }
        return n;
    }
};

void run(benchmark::State& state, float gap, int warmup) {
    const int count = static_cast<int>(state.range(0));
    const Mode& mode = kModes[state.range(1)];
    state.SetLabel(mode.name);
    Battle b(count, mode, gap);
    for (int i = 0; i < warmup; ++i) b.frame();
    b.crowd_s = b.query_s = b.target_s = 0;
    long overlaps = 0, samples = 0, moving = 0;
    int frame = 0;
    for (auto _ : state) {
        const double before = b.crowd_s + b.query_s;
        b.frame();
        state.SetIterationTime(b.crowd_s + b.query_s - before);
        if (++frame % 10 == 0) {
            overlaps += b.deep_overlaps();
            ++samples;
            for (const AgentId id : b.ids) moving += glm::length(b.crowd.velocity(id)) > 0.2f ? 1 : 0;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["crowd_ms"] = b.crowd_s * 1e3 / frames;
    state.counters["queries_ms"] = b.query_s * 1e3 / frames;
    state.counters["total_ms"] = (b.crowd_s + b.query_s) * 1e3 / frames;
    state.counters["target_ms"] = b.target_s * 1e3 / frames;
    state.counters["overlaps"] = samples ? static_cast<double>(overlaps) / static_cast<double>(samples) : 0.0;
    state.counters["moving"] = samples ? static_cast<double>(moving) / (static_cast<double>(samples) * static_cast<double>(count)) : 0.0;
    state.counters["hits_per_query"] = static_cast<double>(b.hits) / (frames * static_cast<double>(count));
}

// The armies 230 units apart: after a second of planning, everyone walks.
void BM_BattleMarch(benchmark::State& state) { run(state, 230.0f, 60); }
// The armies 12 units apart: they clash within the warm-up and the measured frames are the melee.
void BM_BattleFight(benchmark::State& state) { run(state, 12.0f, 240); }

void Args(benchmark::internal::Benchmark* b) {
    for (int n : {500, 2000, 4000})
        for (int m = 0; m < static_cast<int>(std::size(kModes)); ++m) b->Args({n, m});
}

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line, model = "unknown", mhz;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string value = line.substr(std::min(line.size(), colon + 2));
        if (line.rfind("model name", 0) == 0 && model == "unknown") model = value;
        if (line.rfind("cpu MHz", 0) == 0 && mhz.empty()) mhz = value;
    }
    return mhz.empty() ? model : model + " @ " + mhz + " MHz";
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::set_stderr_enabled(false);
    benchmark::AddCustomContext("cpu", cpu_model());
    benchmark::AddCustomContext("logical_cpus", std::to_string(std::thread::hardware_concurrency()));
    benchmark::AddCustomContext("nav_polygons", std::to_string(field().polygon_count()));
    // PL_BENCH_FRAMES shortens the runs for instruction counting under callgrind.
    const char* framesEnv = std::getenv("PL_BENCH_FRAMES");
    const int frames = framesEnv ? std::max(1, std::atoi(framesEnv)) : kFrames;
    benchmark::RegisterBenchmark("BM_BattleMarch", BM_BattleMarch)
        ->Apply(Args)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BattleFight", BM_BattleFight)
        ->Apply(Args)
        ->Iterations(frames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
