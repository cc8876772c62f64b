#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics {

SpatialHash::SpatialHash(float cellSize, std::uint32_t bucketCountPow2) {
    if (!(cellSize > 0.f) || !std::isfinite(cellSize))
        throw std::invalid_argument("physics: cell_size must be a positive number, got " + std::to_string(cellSize));
    if (bucketCountPow2 == 0 || (bucketCountPow2 & (bucketCountPow2 - 1)) != 0)
        throw std::invalid_argument("physics: bucket_count must be a power of two, got " + std::to_string(bucketCountPow2));
    mCell = cellSize;
    mInvCell = 1.f / cellSize;
    mMask = bucketCountPow2 - 1;
    mStart.assign(std::size_t(bucketCountPow2) + 1, 0u);
    mHeads.assign(std::size_t(bucketCountPow2) + 1, Head{});
    mRuns.assign(1, Run{});
}

void SpatialHash::rebuild(std::span<const Filing> items) {
    // Two stable counting sorts: by layer, then by bucket, so each bucket's items come out
    // grouped by layer, and its runs are read off in one pass.
    std::array<std::uint32_t, kLayerCount + 1> layerStart{};
    for (const Filing& f : items) ++layerStart[(f.layer & (kLayerCount - 1)) + 1];
    for (std::size_t l = 1; l < layerStart.size(); ++l) layerStart[l] += layerStart[l - 1];
    mByLayer.resize(items.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) mByLayer[layerStart[items[i].layer & (kLayerCount - 1)]++] = i;

    std::fill(mStart.begin(), mStart.end(), 0u);
    for (const Filing& f : items)
        for (std::int32_t z = f.cells.z0; z <= f.cells.z1; ++z)
            for (std::int32_t x = f.cells.x0; x <= f.cells.x1; ++x) ++mStart[bucket_index(x, z) + 1];
    for (std::size_t b = 1; b < mStart.size(); ++b) mStart[b] += mStart[b - 1];
    mItems.resize(mStart.back());
    mItemLayer.resize(mStart.back());
    mFill.assign(mStart.begin(), mStart.end() - 1);
    for (std::uint32_t i : mByLayer) {
        const Filing& f = items[i];
        for (std::int32_t z = f.cells.z0; z <= f.cells.z1; ++z)
            for (std::int32_t x = f.cells.x0; x <= f.cells.x1; ++x) {
                const std::uint32_t at = mFill[bucket_index(x, z)]++;
                mItems[at] = f.item;
                mItemLayer[at] = static_cast<std::uint8_t>(f.layer & (kLayerCount - 1));
            }
    }

    mRuns.clear();
    const std::uint32_t buckets = mMask + 1;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        Head& h = mHeads[b];
        h.first_run = static_cast<std::uint32_t>(mRuns.size());
        h.layers = 0;
        for (std::uint32_t i = mStart[b]; i < mStart[b + 1]; ++i) {
            if (i != mStart[b] && mItemLayer[i] == mItemLayer[i - 1]) continue;
            const LayerMask bit = layer_bit(mItemLayer[i]);
            mRuns.push_back({i, bit});
            h.layers |= bit;
        }
    }
    mHeads[buckets] = {static_cast<std::uint32_t>(mRuns.size()), 0};
    mRuns.push_back({mStart[buckets], 0});
}

}  // namespace engine::physics
