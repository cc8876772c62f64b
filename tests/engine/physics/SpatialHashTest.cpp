#include "engine/physics/SpatialHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine::physics;

namespace {

std::vector<std::uint32_t> items_in(const SpatialHash& h, const CellRange& r, LayerMask mask) {
    std::vector<std::uint32_t> out;
    h.for_each(r, mask, [&](std::uint32_t item) { out.push_back(item); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// Moving one item takes it out of exactly its old cells and leaves every other entry in place,
// also where cells share a bucket (a one-bucket table puts every cell in the same bucket).
TEST(SpatialHash, ErasingAnItemLeavesTheOthersFiledWhateverTheBucketsShare) {
    for (std::uint32_t buckets : {1u, 4u, 1024u}) {
        SCOPED_TRACE(buckets);
        SpatialHash h(1.f, buckets);
        const CellRange wide{0, 0, 2, 1};  // 6 cells
        const CellRange one{5, 5, 5, 5};
        h.insert(1, wide, 0);
        h.insert(2, one, 0);
        h.insert(3, wide, 3);
        EXPECT_EQ(h.size(), 13u);

        h.erase(1, wide);
        h.insert(1, one, 0);
        EXPECT_EQ(h.size(), 8u);
        // The moved item is found only where it is now; the one that stayed is still found.
        EXPECT_EQ(items_in(h, one, layer_bit(0)), (std::vector<std::uint32_t>{1, 2}));
        if (buckets == 1024u) {
            EXPECT_EQ(items_in(h, wide, layer_bit(0)), std::vector<std::uint32_t>{});
        }
        EXPECT_EQ(items_in(h, wide, layer_bit(3)), std::vector<std::uint32_t>{3});

        h.erase(3, wide);
        h.erase(1, one);
        h.erase(2, one);
        EXPECT_EQ(h.size(), 0u);
        EXPECT_EQ(items_in(h, CellRange{0, 0, 5, 5}, kAllLayers), std::vector<std::uint32_t>{});
    }
}

// A query on one layer never hands over another layer's items, even from a shared bucket.
TEST(SpatialHash, AQueryOnALayerSeesOnlyThatLayersItems) {
    SpatialHash h(2.f, 1);
    const CellRange c{0, 0, 0, 0};
    h.insert(10, c, 1);
    h.insert(11, c, 2);
    h.insert(12, c, 2);
    EXPECT_EQ(items_in(h, c, layer_bit(1)), std::vector<std::uint32_t>{10});
    EXPECT_EQ(items_in(h, c, layer_bit(2)), (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(items_in(h, c, layer_bit(1) | layer_bit(2)), (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_EQ(items_in(h, c, layer_bit(4)), std::vector<std::uint32_t>{});
}
