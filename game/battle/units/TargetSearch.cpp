#include "game/battle/units/TargetSearch.h"

#include "game/battle/units/BattleUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const std::string& SideTagName(UnitArrays::Tag which) {
    static const std::string kSideTags[2] = {CELL_TAG, VIRUS_TAG};
    return kSideTags[which == UnitArrays::Tag::Cell ? 0 : 1];
}

// The grid column (or row) of a coordinate, clamped far outside any field so that points off the
// grid still give a number the ring search can measure from.
int CellIndex(float v, float lo, float cell) {
    const float c = std::floor((v - lo) / cell);
    return static_cast<int>(std::clamp(c, -1048576.f, 1048576.f));
}

}  // namespace

bool TargetSearch::IsCandidate(const engine::Entity& e) {
    const BattleUnit* u = UnitOf(e);
    return u && u->IsAlive();
}

engine::Entity* TargetSearch::BruteForce(const engine::Engine& engine, const glm::vec3& from, const std::string& tag) {
    engine::Entity* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    engine.for_each_with_tag(tag, [&](engine::Entity* e) {
        if (!IsCandidate(*e)) return;
        const float d = glm::distance(from, e->transform().position());
        if (d < bestDist) {
            bestDist = d;
            best = e;
        }
    });
    return best;
}

engine::Entity* TargetSearch::FirstTroopWithinPlain(const engine::Engine& engine, const glm::vec3& from, float range,
                                                    const std::string& tag) {
    engine::Entity* found = nullptr;
    engine.for_each_with_tag(tag, [&](engine::Entity* e) {
        if (found) return;
        if (!(glm::distance(e->transform().position(), from) < range)) return;
        const BattleUnit* u = UnitOf(*e);
        if (!u || !u->IsTroop() || !u->IsAlive()) return;
        found = e;
    });
    return found;
}

bool TargetSearch::StillCandidate(UnitArrays::Slot s, UnitArrays::Tag which, bool troopsOnly) const {
    const BattleUnit* u = mArrays.Unit(s);
    if (!u) return false;
    const engine::Entity& e = *mArrays.EntityOf(s);
    // The arrays' tag is the object's (a retag reaches them at once), and reading it spares a line
    // of the object.
    if (e.is_detached() || mArrays.TagAt(s) != which || !e.active_in_hierarchy()) return false;
    // A component on its way out no longer answers get_component: ask the full rule then.
    if (u->is_destroying()) {
        u = UnitOf(e);
        if (!u) return false;
    }
    return (!troopsOnly || u->IsTroop()) && u->IsAlive();
}

void TargetSearch::Build(Grid& g, UnitArrays::Tag tag) {
    ++mRebuilds;
    g.frame = mEngine.clock().frame_count();
    g.version = mArrays.Version();
    g.pos.clear();
    g.slot.clear();
    g.cellStart.clear();
    // Every slot of the tag, in slot order (= tag order): the counting sort below keeps that order
    // inside each cell.
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    const auto n = static_cast<UnitArrays::Slot>(mArrays.Size());
    std::vector<std::uint32_t>& order = mFill;
    order.clear();
    for (UnitArrays::Slot s = 0; s < n; ++s) {
        if (mArrays.TagAt(s) != tag || !mArrays.Unit(s)) continue;
        const engine::Entity& e = *mArrays.EntityOf(s);
        if (e.is_detached() || !e.active_in_hierarchy()) continue;
        const glm::vec3 p = mArrays.Position(s);
        order.push_back(s);
        g.pos.push_back(p);
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    if (order.empty()) {
        g.nx = g.nz = 0;
        return;
    }
    // A field far larger than the army spread would make a huge sparse grid: widen the cells so the
    // grid stays within a few thousand cells.
    float cell = mCellSize;
    const glm::vec2 span = hi - lo;
    while ((span.x / cell + 1.f) * (span.y / cell + 1.f) > 16384.f) cell *= 2.f;
    g.min = lo;
    g.nx = static_cast<int>(span.x / cell) + 1;
    g.nz = static_cast<int>(span.y / cell) + 1;
    g.cell = cell;
    auto cellOf = [&](const glm::vec3& p) {
        const int ix = std::min(g.nx - 1, static_cast<int>((p.x - g.min.x) / cell));
        const int iz = std::min(g.nz - 1, static_cast<int>((p.z - g.min.y) / cell));
        return static_cast<std::uint32_t>(iz * g.nx + ix);
    };
    g.cellStart.assign(static_cast<std::size_t>(g.nx) * g.nz + 1, 0);
    std::vector<std::uint32_t> cells(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        cells[i] = cellOf(g.pos[i]);
        ++g.cellStart[cells[i] + 1];
    }
    for (std::size_t i = 1; i < g.cellStart.size(); ++i) g.cellStart[i] += g.cellStart[i - 1];
    std::vector<glm::vec3> pos(order.size());
    g.slot.resize(order.size());
    std::vector<std::uint32_t> fill(g.cellStart.begin(), g.cellStart.end() - 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t at = fill[cells[i]]++;
        pos[at] = g.pos[i];
        g.slot[at] = order[i];
    }
    g.pos.swap(pos);
}

TargetSearch::Grid& TargetSearch::Current(UnitArrays::Tag which) {
    Grid& g = mGrids[which == UnitArrays::Tag::Cell ? 0 : 1];
    if (g.frame != mEngine.clock().frame_count() || g.version != mArrays.Version()) Build(g, which);
    return g;
}

engine::Entity* TargetSearch::FirstTroopWithin(const glm::vec3& from, float range, UnitArrays::Tag which) {
    const std::string& tag = SideTagName(which);
    if (mBruteForce) return FirstTroopWithinPlain(mEngine, from, range, tag);
    // Nothing stands nearer than a range of zero or less (or one that is not a number).
    if (!(range > 0.f)) return nullptr;
    Grid& g = Current(which);
    if (g.pos.empty()) return nullptr;
    const float cell = g.cell;
    auto cellIndex = [cell](float v, float lo) { return CellIndex(v, lo, cell); };
    // Anything nearer than the range in 3D is nearer across the ground too: the cells of the
    // range's square, one more on each side for the rounding of the cell borders.
    const int x0 = std::max(0, cellIndex(from.x - range, g.min.x) - 1);
    const int x1 = std::min(g.nx - 1, cellIndex(from.x + range, g.min.x) + 1);
    const int z0 = std::max(0, cellIndex(from.z - range, g.min.y) - 1);
    const int z1 = std::min(g.nz - 1, cellIndex(from.z + range, g.min.y) + 1);
    UnitArrays::Slot first = UnitArrays::kNoSlot;
    for (int iz = z0; iz <= z1 && x0 <= x1; ++iz) {
        const std::size_t row = static_cast<std::size_t>(iz) * static_cast<std::size_t>(g.nx);
        const std::uint32_t end = g.cellStart[row + static_cast<std::size_t>(x1) + 1];
        for (std::uint32_t i = g.cellStart[row + static_cast<std::size_t>(x0)]; i < end; ++i) {
            // Slot order is tag order: only a troop before the first found so far can change it.
            if (g.slot[i] >= first) continue;
            if (!(glm::distance(g.pos[i], from) < range)) continue;
            if (!StillCandidate(g.slot[i], which, true)) continue;
            first = g.slot[i];
        }
    }
    return first == UnitArrays::kNoSlot ? nullptr : mArrays.EntityOf(first);
}

engine::Entity* TargetSearch::Nearest(const glm::vec3& from, const std::string& tag) {
    const UnitArrays::Tag which = UnitArrays::TagOf(tag.c_str());
    if (which == UnitArrays::Tag::Other) return BruteForce(mEngine, from, tag);
    return Nearest(from, which);
}

engine::Entity* TargetSearch::Nearest(const glm::vec3& from, UnitArrays::Tag which, UnitArrays::Slot* at) {
    const std::string& tag = SideTagName(which);
    if (at) *at = UnitArrays::kNoSlot;
    if (mBruteForce) return BruteForce(mEngine, from, tag);
    Grid& g = Current(which);
    if (g.pos.empty()) return nullptr;

    const float cell = g.cell;
    auto cellIndex = [cell](float v, float lo) { return CellIndex(v, lo, cell); };
    const int qx = cellIndex(from.x, g.min.x);
    const int qz = cellIndex(from.z, g.min.y);

    UnitArrays::Slot best = UnitArrays::kNoSlot;
    float bestDist = std::numeric_limits<float>::infinity();
    // A neighbour whose squared distance is clearly beyond the best one's square cannot win on the
    // rounded distance either (the margin is far wider than a float's rounding), so most of the
    // losers are turned away without a square root.
    float clearlyFarther = std::numeric_limits<float>::infinity();
    // Cells of one row lie side by side in the packed arrays, so a row's run of cells is one run
    // of entries: the ring's top and bottom rows cost one loop each, not one per cell.
    auto visitRun = [&](int ix0, int ix1, int iz) {
        const std::size_t row = static_cast<std::size_t>(iz) * static_cast<std::size_t>(g.nx);
        const std::uint32_t end = g.cellStart[row + static_cast<std::size_t>(ix1) + 1];
        for (std::uint32_t i = g.cellStart[row + static_cast<std::size_t>(ix0)]; i < end; ++i) {
            // The distance first: only a neighbour that would win is checked for being a candidate,
            // and most neighbours in a melee lose on distance alone. Slot order is tag order.
            const glm::vec3 v = g.pos[i] - from;
            if (glm::dot(v, v) > clearlyFarther) continue;
            const float d = glm::distance(from, g.pos[i]);
            if (!(d < bestDist || (d == bestDist && g.slot[i] < best))) continue;
            if (!StillCandidate(g.slot[i], which)) continue;
            bestDist = d;
            best = g.slot[i];
            clearlyFarther = d * d * (1.f + 1e-5f) + 1e-30f;
        }
    };
    // Cells that lie wholly beyond the best distance so far (with a margin far wider than the
    // rounding of the cell borders) cannot hold the winner: the corners of a ring mostly, and
    // whole rows of the last ring. The best distance only shrinks, so nothing skipped could win.
    auto reach = [&] { return bestDist * (1.f + 1e-5f) + 1e-2f; };
    auto gap = [&](float v, float lo) {
        const float hi = lo + cell;
        return v < lo ? lo - v : (v > hi ? v - hi : 0.f);
    };
    auto visitRow = [&](int ix0, int ix1, int iz) {
        if (best != UnitArrays::kNoSlot) {
            const float far = reach();
            const float gz = gap(from.z, g.min.y + static_cast<float>(iz) * cell);
            if (gz > far) return;
            const float half = std::sqrt(far * far - gz * gz);
            ix0 = std::max(ix0, cellIndex(from.x - half, g.min.x));
            ix1 = std::min(ix1, cellIndex(from.x + half, g.min.x));
            if (ix0 > ix1) return;
        }
        visitRun(ix0, ix1, iz);
    };
    auto visitCell = [&](int ix, int iz) {
        if (best != UnitArrays::kNoSlot) {
            const float far = reach();
            const float gx = gap(from.x, g.min.x + static_cast<float>(ix) * cell);
            const float gz = gap(from.z, g.min.y + static_cast<float>(iz) * cell);
            if (gx * gx + gz * gz > far * far) return;
        }
        visitRun(ix, ix, iz);
    };
    // Rings closer than the grid's own border hold no cell.
    const int dx = qx < 0 ? -qx : (qx >= g.nx ? qx - (g.nx - 1) : 0);
    const int dz = qz < 0 ? -qz : (qz >= g.nz ? qz - (g.nz - 1) : 0);
    for (int r = std::max(dx, dz);; ++r) {
        // Everything in ring r lies at least (r - 1) cells away across the ground, and the distance
        // in 3D is never shorter; the slack absorbs the rounding of the float distances.
        if (best != UnitArrays::kNoSlot && r > 0 && static_cast<float>(r - 1) * cell > bestDist * (1.f + 1e-5f) + 1e-4f) break;
        const int x0 = qx - r, x1 = qx + r, z0 = qz - r, z1 = qz + r;
        const int cx0 = std::max(x0, 0), cx1 = std::min(x1, g.nx - 1);
        const int cz0 = std::max(z0 + 1, 0), cz1 = std::min(z1 - 1, g.nz - 1);
        if (r == 0) {
            visitRun(qx, qx, qz);
        } else if (cx0 <= cx1) {
            if (z0 >= 0 && z0 < g.nz) visitRow(cx0, cx1, z0);
            if (z1 >= 0 && z1 < g.nz) visitRow(cx0, cx1, z1);
            if (x0 >= 0 && x0 < g.nx)
                for (int iz = cz0; iz <= cz1; ++iz) visitCell(x0, iz);
            if (x1 >= 0 && x1 < g.nx)
                for (int iz = cz0; iz <= cz1; ++iz) visitCell(x1, iz);
        }
        if (x0 <= 0 && x1 >= g.nx - 1 && z0 <= 0 && z1 >= g.nz - 1) break;  // the whole grid is seen
    }
    if (best == UnitArrays::kNoSlot) return nullptr;
    if (at) *at = best;
    return mArrays.EntityOf(best);
}
