/*
 * Files items under every grid cell they cover, with cells hashed into a fixed set of buckets.
 * erase() must get the same cell range insert() got, or entries stay behind.
 */
#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics {

SpatialHash::SpatialHash(float cellSize, std::uint32_t bucketCountPow2) {
    // Written as a negated comparison so that NaN fails too.
    if (!(cellSize > 0.f) || !std::isfinite(cellSize))
        throw std::invalid_argument("physics: cell_size must be a positive number, got " + std::to_string(cellSize));
    if (bucketCountPow2 == 0 || (bucketCountPow2 & (bucketCountPow2 - 1)) != 0)
        throw std::invalid_argument("physics: bucket_count must be a power of two, got " + std::to_string(bucketCountPow2));
    mCell = cellSize;
    mInvCell = 1.f / cellSize;
    // A power of two makes the mask all ones: 4096 buckets give 4095.
    mMask = bucketCountPow2 - 1;
    mBuckets.assign(std::size_t(bucketCountPow2), Bucket{});
}

void SpatialHash::insert(std::uint32_t item, const CellRange& cells, std::uint32_t layer) {
    const LayerMask bit = layer_bit(static_cast<int>(layer & (kLayerCount - 1)));
    // Bounds are inclusive, so an empty range, with its end below its start, files nothing.
    for (std::int32_t z = cells.z0; z <= cells.z1; ++z)
        for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
            Bucket& b = mBuckets[bucket_index(x, z)];
            b.entries.push_back({item, bit});
            b.layers |= bit;
            ++mCount;
        }
}

void SpatialHash::erase(std::uint32_t item, const CellRange& cells) {
    for (std::int32_t z = cells.z0; z <= cells.z1; ++z)
        for (std::int32_t x = cells.x0; x <= cells.x1; ++x) {
            Bucket& b = mBuckets[bucket_index(x, z)];
            // One entry per cell: an item whose cells share a bucket is in it once per cell.
            for (std::size_t i = 0; i < b.entries.size(); ++i)
                if (b.entries[i].item == item) {
                    // Swapping in the last entry avoids shifting but changes the order.
                    b.entries[i] = b.entries.back();
                    b.entries.pop_back();
                    --mCount;
                    break;
                }
            // Until the bucket empties, the mask may keep layers whose entries have gone, but it
            // lacks none still present.
            if (b.entries.empty()) b.layers = 0;
        }
}

}  // namespace engine::physics
