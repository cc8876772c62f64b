#pragma once
// A spatial hash over the ground plane (x, z). The battlefield is flat and wide (about 100 x 260
// units) while troops are a unit across, so hashing height as well would only multiply the cells
// a query visits; heights are settled by the exact shape test afterwards. Cells map onto a fixed
// power-of-two table of buckets; two cells sharing a bucket only add candidates, never lose one.
//
// The table is packed (one array of items sorted by bucket) and rebuilt in one pass rather than
// edited in place: a query then reads a few short runs of one small array instead of chasing a
// heap block per bucket, which is what decides its cost with thousands of troops on the field.
//
// Within a bucket the items are grouped by layer, one run per layer, and each bucket keeps the
// set of layers it holds. Queries ask for a layer or two (the enemy's bodies), and in a melee a
// troop's own army fills the cells around it: a query on a mask passes over the other layers'
// runs, and over whole buckets holding none of its layers, without reading their items.
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine::physics {

struct CellRange {
    std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
    bool operator==(const CellRange&) const = default;
    std::int64_t count() const { return x1 < x0 || z1 < z0 ? 0 : std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1); }
};

// One item to file: under every cell of `cells`, in the run of `layer` (0..31).
struct Filing {
    std::uint32_t item = 0;
    CellRange cells;
    std::uint32_t layer = 0;
};

class SpatialHash {
public:
    SpatialHash(float cellSize, std::uint32_t bucketCountPow2);

    float cell_size() const { return mCell; }
    std::uint32_t bucket_count() const { return mMask + 1; }

    CellRange range_of(const Aabb& box) const { return {cell_of(box.min.x), cell_of(box.min.z), cell_of(box.max.x), cell_of(box.max.z)}; }
    std::int32_t cell_of(float coord) const {
        // Far-away coordinates clamp onto the edge cells instead of overflowing the cell index.
        // (Truncation and a correction: std::floor is a library call on the baseline x86-64
        // target, and this runs for every candidate of every query.)
        constexpr float kLimit = 1e9f;
        const float c = std::clamp(coord * mInvCell, -kLimit, kLimit);
        const auto t = static_cast<std::int32_t>(c);
        return t - (c < static_cast<float>(t) ? 1 : 0);
    }

    // Refiles everything: each item under every cell of its range, in its layer's run.
    void rebuild(std::span<const Filing> items);

    // Calls f(run) for each run of the cell's bucket whose layer is on the mask; a run is a span
    // of items. Runs of other layers, and buckets with none of the mask's layers, cost nothing
    // per item.
    template <class F>
    void for_each_run(std::int32_t cx, std::int32_t cz, LayerMask mask, F&& f) const {
        const std::uint32_t b = bucket_index(cx, cz);
        const Head& head = mHeads[b];
        if ((head.layers & mask) == 0) return;
        const std::uint32_t last = mHeads[b + 1].first_run;
        for (std::uint32_t r = head.first_run; r < last; ++r)
            if ((mRuns[r].layer & mask) != 0)
                f(std::span<const std::uint32_t>{mItems.data() + mRuns[r].begin, mItems.data() + mRuns[r + 1].begin});
    }

    // Every item filed under a cell of the range on one of the mask's layers; an item can come
    // more than once (it spans several cells, or two cells share a bucket), so callers deduplicate.
    template <class F>
    void for_each(const CellRange& r, LayerMask mask, F&& f) const {
        for (std::int32_t z = r.z0; z <= r.z1; ++z)
            for (std::int32_t x = r.x0; x <= r.x1; ++x)
                for_each_run(x, z, mask, [&](std::span<const std::uint32_t> run) {
                    for (std::uint32_t item : run) f(item);
                });
    }

private:
    std::uint32_t bucket_index(std::int32_t cx, std::int32_t cz) const {
        // Fibonacci hashing of the packed cell pair: neighbouring cells land far apart.
        const std::uint64_t key = (std::uint64_t(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cz);
        return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mMask;
    }

    struct Head {
        std::uint32_t first_run = 0;  // bucket b's runs are mRuns[first_run .. next head's first_run)
        LayerMask layers = 0;         // the layers of its runs
    };
    struct Run {
        std::uint32_t begin = 0;  // run r's items are mItems[begin .. mRuns[r + 1].begin)
        LayerMask layer = 0;      // its layer's bit; 0 on the closing run
    };

    float mCell;
    float mInvCell;
    std::uint32_t mMask;
    std::vector<Head> mHeads;  // one per bucket and a closing one
    std::vector<Run> mRuns;    // by bucket, then layer, and a closing one
    std::vector<std::uint32_t> mItems;
    // rebuild scratch
    std::vector<std::uint32_t> mStart;  // bucket b's items start at mStart[b]
    std::vector<std::uint32_t> mFill;
    std::vector<std::uint32_t> mByLayer;   // the filings' order: by layer, stable
    std::vector<std::uint8_t> mItemLayer;  // parallel to mItems
};

}  // namespace engine::physics
