#pragma once
// "The nearest living enemy": every troop asks it every frame. The answer is defined by the plain
// search — walk the objects of the enemy tag in the engine's tag order, keep the candidate (a living
// troop, tower or boss) at the smallest straight-line distance, computed in float as glm::distance
// does, the first one met winning a tie. BruteForce is that search, kept as the reference. Nearest
// gives the same choice from a uniform grid per tag, rebuilt when the frame or the object count
// changes, searched in growing rings until no unvisited cell can hold anything nearer or equally
// near (ties still go to the lowest tag order).
//
// The grid is built from the battle's arrays (UnitArrays: one slot per unit, in creation order, so
// in tag order), where it stood at the first question of a frame: nothing moves troops between the
// start of a frame and its ticks (agents walk in the navigation phase, knock-backs in the tween
// phase), and a unit joining, leaving or changing side changes the arrays' version, which rebuilds
// the grid before the next question. Only a winner is asked whether it still lives.
#include "engine/core/Engine.h"
#include "game/battle/units/UnitArrays.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class BattleUnit;

class TargetSearch : public engine::Service {
public:
    explicit TargetSearch(engine::Engine& engine) : mEngine(engine), mArrays(UnitArrays::Of(engine)) {}

    static TargetSearch& Of(engine::Engine& engine) { return engine.service<TargetSearch>(); }

    // An object a troop may attack: a living troop, tower or boss.
    static bool IsCandidate(const engine::Entity& e);
    static engine::Entity* BruteForce(const engine::Engine& engine, const glm::vec3& from, const std::string& tag);

    engine::Entity* Nearest(const glm::vec3& from, const std::string& tag);
    // The same for one of the two sides' tags (Cell or Virus), named by the arrays' own tag: a
    // troop asks every frame, and spelling the tag out to have it read back cost more than the
    // answer's bookkeeping.
    // `at`, when given, gets the winner's slot in the arrays (kNoSlot from the plain search), so
    // the asker reads where it stands from the arrays rather than from its object.
    engine::Entity* Nearest(const glm::vec3& from, UnitArrays::Tag side, UnitArrays::Slot* at = nullptr);
    UnitArrays& Arrays() const { return mArrays; }

    // The towers' look-out: the first living troop of the tag, in tag order, that stands nearer
    // than `range` (glm::distance, strictly), or nullptr. The plain form walks the tag's objects
    // and is the rule itself, kept as the reference; the other reads the same grid as Nearest, only
    // the cells the range reaches: a tower with nobody near asks every frame, and the walk read
    // every troop of the army for it.
    static engine::Entity* FirstTroopWithinPlain(const engine::Engine& engine, const glm::vec3& from, float range, const std::string& tag);
    engine::Entity* FirstTroopWithin(const glm::vec3& from, float range, UnitArrays::Tag side);

    // The sim's --brute-force: every question answered by the plain search.
    void SetBruteForce(bool on) { mBruteForce = on; }
    bool IsBruteForce() const { return mBruteForce; }
    float CellSize() const { return mCellSize; }
    void SetCellSize(float s) {
        mCellSize = s;
        for (Grid& g : mGrids) g = Grid{};
    }
    // Grid rebuilds so far (benchmarks and tests of the rebuild rule).
    std::uint64_t Rebuilds() const { return mRebuilds; }

private:
    // The question is asked about a hundred neighbours per troop per frame: the positions sit
    // packed by cell, and only a neighbour that would win is looked up any further.
    struct Grid {
        std::int64_t frame = -1;
        std::uint64_t version = 0;
        glm::vec2 min{0.f};
        float cell = 4.f;
        int nx = 0, nz = 0;
        std::vector<std::uint32_t> cellStart;  // nx*nz + 1 offsets into pos and slot (sorted by cell)
        std::vector<glm::vec3> pos;
        std::vector<std::uint32_t> slot;  // the unit's slot: also its place in the tag's order
    };
    void Build(Grid& g, UnitArrays::Tag tag);
    // The side's grid, built for this frame and the arrays as they are.
    Grid& Current(UnitArrays::Tag which);
    // The winner check: a unit of the slot that is still what the plain search would take (with
    // `troopsOnly`, what the look-out would take).
    bool StillCandidate(UnitArrays::Slot s, UnitArrays::Tag which, bool troopsOnly = false) const;

    engine::Engine& mEngine;
    UnitArrays& mArrays;
    bool mBruteForce = false;
    // About two troop spacings: in a melee the nearest enemy stands within a cell or two, so the
    // search reads few neighbours before no unread ring can hold a nearer one (bench_target_search).
    float mCellSize = 2.f;
    std::uint64_t mRebuilds = 0;
    std::vector<std::uint32_t> mFill;  // build scratch
    Grid mGrids[2];                    // the player's and the enemy's units
};
