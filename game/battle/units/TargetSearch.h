#pragma once
// "The nearest living enemy": every troop asks it every frame. The answer is defined by the plain
// search — walk the objects of the enemy tag in the engine's tag order, keep the candidate (a living
// troop, tower or boss) at the smallest straight-line distance, computed in float as glm::distance
// does, the first one met winning a tie. BruteForce is that search, kept as the reference. Nearest
// gives the same choice from a uniform grid per tag, rebuilt when the frame or the object count
// changes, searched in growing rings until no unvisited cell can hold anything nearer or equally
// near (ties still go to the lowest tag order).
//
// The grid files objects where they stood when it was built: nothing moves troops between the start
// of a frame and its ticks (agents walk in the navigation phase, knock-backs in the tween phase), and
// a new object changes the object count, which rebuilds the grid before the next question.
#include "engine/core/Engine.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

class BattleUnit;

class TargetSearch : public engine::Service {
public:
    explicit TargetSearch(engine::Engine& engine) : mEngine(engine) {}

    static TargetSearch& Of(engine::Engine& engine) { return engine.service<TargetSearch>(); }

    // An object a troop may attack: a living troop, tower or boss.
    static bool IsCandidate(const engine::Entity& e);
    static engine::Entity* BruteForce(const engine::Engine& engine, const glm::vec3& from, const std::string& tag);

    engine::Entity* Nearest(const glm::vec3& from, const std::string& tag);

    // The sim's --brute-force: every question answered by the plain search.
    void SetBruteForce(bool on) { mBruteForce = on; }
    bool IsBruteForce() const { return mBruteForce; }
    float CellSize() const { return mCellSize; }
    void SetCellSize(float s) {
        mCellSize = s;
        mGrids.clear();
    }
    // Grid rebuilds so far (benchmarks and tests of the rebuild rule).
    std::uint64_t Rebuilds() const { return mRebuilds; }

private:
    // The unit an object is, found once per build: the question is asked about a hundred
    // neighbours per troop per frame, and a component lookup per neighbour was most of its cost.
    struct Item {
        engine::Entity* e;
        glm::vec3 pos;
        std::uint32_t order;     // position in the tag list
        const BattleUnit* unit;  // nullptr: no unit when the grid was built (asked again when it comes up)
    };
    static bool IsLiving(const Item& it);
    struct Grid {
        std::int64_t frame = -1;
        std::size_t entityCount = 0;
        glm::vec2 min{0.f};
        float cell = 4.f;
        int nx = 0, nz = 0;
        std::vector<std::uint32_t> cellStart;  // nx*nz + 1 offsets into items (sorted by cell)
        std::vector<Item> items;
    };
    void Build(Grid& g, const std::string& tag);

    engine::Engine& mEngine;
    bool mBruteForce = false;
    // About two troop spacings: in a melee the nearest enemy stands within a cell or two, so the
    // search reads few neighbours before no unread ring can hold a nearer one (bench_target_search).
    float mCellSize = 2.f;
    std::uint64_t mRebuilds = 0;
    std::unordered_map<std::string, Grid> mGrids;
};
