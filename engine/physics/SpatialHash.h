#pragma once
// A spatial hash over the ground plane (x, z). The battlefield is flat and wide (about 100 x 260
// units) while troops are a unit across, so hashing height as well would only multiply the cells
// a query visits; heights are settled by the exact shape test afterwards. Cells map onto a fixed
// power-of-two table of buckets; two cells sharing a bucket only add candidates, never lose one.
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <vector>

namespace engine::physics {

struct CellRange {
    std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
    bool operator==(const CellRange&) const = default;
    std::int64_t count() const {
        return x1 < x0 || z1 < z0 ? 0 : std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1);
    }
};

class SpatialHash {
public:
    SpatialHash(float cellSize, std::uint32_t bucketCountPow2);

    float cell_size() const { return mCell; }
    std::uint32_t bucket_count() const { return static_cast<std::uint32_t>(mBuckets.size()); }

    CellRange range_of(const Aabb& box) const;
    std::int32_t cell_of(float coord) const;

    void insert(std::uint32_t item, const CellRange& r);
    void erase(std::uint32_t item, const CellRange& r);

    const std::vector<std::uint32_t>& bucket(std::int32_t cx, std::int32_t cz) const {
        return mBuckets[bucket_index(cx, cz)];
    }

    // Every item filed under a cell of the range; an item can come more than once (it spans
    // several cells, or two cells share a bucket), so callers deduplicate.
    template <class F>
    void for_each(const CellRange& r, F&& f) const {
        for (std::int32_t z = r.z0; z <= r.z1; ++z)
            for (std::int32_t x = r.x0; x <= r.x1; ++x)
                for (std::uint32_t item : mBuckets[bucket_index(x, z)]) f(item);
    }

private:
    std::uint32_t bucket_index(std::int32_t cx, std::int32_t cz) const {
        const std::uint32_t h = static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
        return h & mMask;
    }

    float mCell;
    float mInvCell;
    std::uint32_t mMask;
    std::vector<std::vector<std::uint32_t>> mBuckets;
};

}  // namespace engine::physics
