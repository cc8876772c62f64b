#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics {

SpatialHash::SpatialHash(float cellSize, std::uint32_t bucketCountPow2) {
    if (!(cellSize > 0.f) || !std::isfinite(cellSize))
        throw std::invalid_argument("physics: cell_size must be a positive number, got " + std::to_string(cellSize));
    if (bucketCountPow2 == 0 || (bucketCountPow2 & (bucketCountPow2 - 1)) != 0)
        throw std::invalid_argument("physics: bucket_count must be a power of two, got " +
                                    std::to_string(bucketCountPow2));
    mCell = cellSize;
    mInvCell = 1.f / cellSize;
    mMask = bucketCountPow2 - 1;
    mBuckets.resize(bucketCountPow2);
}

std::int32_t SpatialHash::cell_of(float coord) const {
    // Far-away coordinates clamp onto the edge cells instead of overflowing the cell index.
    constexpr float kLimit = 1e9f;
    const float c = std::clamp(std::floor(coord * mInvCell), -kLimit, kLimit);
    return static_cast<std::int32_t>(c);
}

CellRange SpatialHash::range_of(const Aabb& box) const {
    return {cell_of(box.min.x), cell_of(box.min.z), cell_of(box.max.x), cell_of(box.max.z)};
}

void SpatialHash::insert(std::uint32_t item, const CellRange& r) {
    for (std::int32_t z = r.z0; z <= r.z1; ++z)
        for (std::int32_t x = r.x0; x <= r.x1; ++x) mBuckets[bucket_index(x, z)].push_back(item);
}

void SpatialHash::erase(std::uint32_t item, const CellRange& r) {
    for (std::int32_t z = r.z0; z <= r.z1; ++z)
        for (std::int32_t x = r.x0; x <= r.x1; ++x) {
            auto& b = mBuckets[bucket_index(x, z)];
            // One entry per cell: a bucket shared by two cells of the range holds the item twice.
            auto it = std::find(b.begin(), b.end(), item);
            if (it != b.end()) {
                *it = b.back();
                b.pop_back();
            }
        }
}

}  // namespace engine::physics
