#pragma once
// A spatial hash over the ground plane (x, z). The battlefield is flat and wide (about 100 x 260
// units) while troops are a unit across, so hashing height as well would only multiply the cells
// a query visits; heights are settled by the exact shape test afterwards. Cells map onto a fixed
// power-of-two table of buckets; two cells sharing a bucket only add candidates, never lose one.
//
// Each bucket is a short list of (item, layer bit) entries, edited in place: an item is refiled
// only when it moves to other cells (a troop walks a fraction of a cell per frame, so a few of an
// army's thousands do in a frame), and that costs its old and new buckets, never the whole table.
// The layer bit sits beside the item, and each bucket keeps the set of layers it holds: a query asks
// for a layer or two (the enemy's bodies), and in a melee a troop's own army fills the cells around
// it, so a query on a mask passes over buckets holding none of its layers without reading them and
// over the other layers' entries without reading their items.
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

    // Files an item under every cell of `cells`, on `layer` (0..31), or takes it out of them again
    // (the range and layer it was filed with).
    void insert(std::uint32_t item, const CellRange& cells, std::uint32_t layer);
    void erase(std::uint32_t item, const CellRange& cells);
    // Entries filed (an item in k cells counts k times).
    std::size_t size() const { return mCount; }

    // Calls f(item) for each entry of the cell's bucket whose layer is on the mask. Buckets with
    // none of the mask's layers cost nothing per entry.
    template <class F>
    void for_each_in_cell(std::int32_t cx, std::int32_t cz, LayerMask mask, F&& f) const {
        const Bucket& b = mBuckets[bucket_index(cx, cz)];
        if ((b.layers & mask) == 0) return;
        for (const Entry& e : b.entries)
            if ((e.bit & mask) != 0) f(e.item);
    }

    // The entries of a cell's bucket as they are stored, for callers that test every one without
    // branching (each entry's layer bit comes with it).
    struct Entry {
        std::uint32_t item = 0;
        LayerMask bit = 0;
    };
    std::span<const Entry> bucket_of(std::int32_t cx, std::int32_t cz, LayerMask mask) const {
        const Bucket& b = mBuckets[bucket_index(cx, cz)];
        if ((b.layers & mask) == 0) return {};
        return {b.entries.data(), b.entries.size()};
    }

    // Every item filed under a cell of the range on one of the mask's layers; an item can come
    // more than once (it spans several cells, or two cells share a bucket), so callers deduplicate.
    template <class F>
    void for_each(const CellRange& r, LayerMask mask, F&& f) const {
        for (std::int32_t z = r.z0; z <= r.z1; ++z)
            for (std::int32_t x = r.x0; x <= r.x1; ++x) for_each_in_cell(x, z, mask, f);
    }

private:
    std::uint32_t bucket_index(std::int32_t cx, std::int32_t cz) const {
        // Fibonacci hashing of the packed cell pair: neighbouring cells land far apart.
        const std::uint64_t key = (std::uint64_t(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cz);
        return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mMask;
    }

    struct Bucket {
        std::vector<Entry> entries;
        LayerMask layers = 0;  // the layers of its entries (may hold a layer just emptied)
    };

    float mCell;
    float mInvCell;
    std::uint32_t mMask;
    std::vector<Bucket> mBuckets;
    std::size_t mCount = 0;
};

}  // namespace engine::physics
