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
    mStart.assign(std::size_t(bucketCountPow2) + 1, 0u);
}

void SpatialHash::rebuild(std::span<const std::pair<std::uint32_t, CellRange>> items) {
    // Counting sort by bucket: count, prefix-sum into starts, then place.
    std::fill(mStart.begin(), mStart.end(), 0u);
    for (const auto& [item, r] : items)
        for (std::int32_t z = r.z0; z <= r.z1; ++z)
            for (std::int32_t x = r.x0; x <= r.x1; ++x) ++mStart[bucket_index(x, z) + 1];
    for (std::size_t b = 1; b < mStart.size(); ++b) mStart[b] += mStart[b - 1];
    mItems.resize(mStart.back());
    mFill.assign(mStart.begin(), mStart.end() - 1);
    for (const auto& [item, r] : items)
        for (std::int32_t z = r.z0; z <= r.z1; ++z)
            for (std::int32_t x = r.x0; x <= r.x1; ++x) mItems[mFill[bucket_index(x, z)]++] = item;
}

}  // namespace engine::physics
