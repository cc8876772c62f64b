/*
 * Checks the collision geometry against answers worked out by hand: overlap between pairs of
 * shapes, capsule construction, placement by a pose, bounding boxes and ray hits. Overlaps and
 * rays are table driven, with a row of shapes and the expected answer passed through one loop and
 * the row's name printed on failure. Placement is checked on its own, so the tables can state
 * their shapes directly in world space. The tests share only constants and one rotation helper, so
 * they can run in any order.
 */
#include "engine/physics/Shapes.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <string>

using namespace engine::physics;

namespace {

// The axis must already have unit length, because angleAxis uses it as given and a longer one
// would yield a quaternion that also distorts.
glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::vec3 kY{0, 1, 0};
const glm::vec3 kZ{0, 0, 1};

// One row of the overlap table. Either shape may be of any kind, and touching holds the answer for
// both argument orders.
struct PairCase {
    std::string name;
    Shape a;
    Shape b;
    bool touching;
};

// The second triple holds half extents, so this box runs from -1 to 1 on each axis and is 2 wide.
// The quaternion is written w first, which makes {1, 0, 0, 0} no rotation.
const Box kUnitBox{{0, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}};

}  // namespace

// Each case sits on or just past the boundary of contact, where a wrong formula shows first.
TEST(ShapePairs, TouchingAtTheBoundaryCountsAndJustApartDoesNot) {
    // Rows that touch exactly use numbers a float stores without rounding, such as 1, 1.5 and 3.5,
    // so contact can be tested with no tolerance. Where the true limit is irrational, two rows
    // straddle it instead. The turned box's edge is 2 - 1.414 = 0.586 from the sphere's centre, so
    // radius 0.6 touches and 0.55 does not. Likewise the turned box's corner meets the unit box at
    // a centre distance of 1 + 1.414 = 2.414, between 2.4 and 2.45.
    const std::vector<PairCase> cases = {
        {"spheres exactly touching", Sphere{{0, 0, 0}, 1}, Sphere{{3, 0, 0}, 2}, true},
        {"spheres 0.01 apart", Sphere{{0, 0, 0}, 1}, Sphere{{3.01f, 0, 0}, 2}, false},
        {"sphere on a box face", Sphere{{2, 0, 0}, 1}, kUnitBox, true},
        {"sphere 0.01 off a box face", Sphere{{2.01f, 0, 0}, 1}, kUnitBox, false},
        // Within reach on each axis separately, but the corner is sqrt(0.72) = 0.849 away.
        {"sphere off a box corner", Sphere{{1.6f, 1.6f, 0}, 0.8f}, kUnitBox, false},
        {"sphere reaching a box corner", Sphere{{1.6f, 1.6f, 0}, 0.85f}, kUnitBox, true},
        // Turned 45 degrees, the box's edge reaches x = 1.414: only a rotated test sees it.
        {"sphere touching a turned box's edge", Sphere{{2, 0, 0}, 0.6f}, Box{{0, 0, 0}, {1, 1, 1}, about(kY, 45)}, true},
        {"sphere short of a turned box's edge", Sphere{{2, 0, 0}, 0.55f}, Box{{0, 0, 0}, {1, 1, 1}, about(kY, 45)}, false},
        {"sphere touching a capsule's side", Sphere{{1.5f, 1, 0}, 1}, Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, true},
        {"sphere touching a capsule's cap", Sphere{{0, 3.5f, 0}, 1}, Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, true},
        {"sphere beyond a capsule's cap", Sphere{{0, 3.6f, 0}, 1}, Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, false},
        {"boxes face to face", kUnitBox, Box{{2, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}}, true},
        {"boxes 0.01 apart", kUnitBox, Box{{2.01f, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}}, false},
        {"turned box's corner inside a box", kUnitBox, Box{{2.4f, 0, 0}, {1, 1, 1}, about(kZ, 45)}, true},
        {"turned box's corner short of a box", kUnitBox, Box{{2.45f, 0, 0}, {1, 1, 1}, about(kZ, 45)}, false},
        // Ridges crossing at right angles: no face normal of either box separates them, only the
        // cross product of the two edges (the x axis) does, with a gap of 3 - 2 sqrt(2) = 0.17.
        {"boxes edge to edge, apart", Box{{0, 0, 0}, {1, 1, 1}, about(kZ, 45)}, Box{{3, 0, 0}, {1, 1, 1}, about(kY, 45)}, false},
        {"boxes edge to edge, crossing", Box{{0, 0, 0}, {1, 1, 1}, about(kZ, 45)}, Box{{2.8f, 0, 0}, {1, 1, 1}, about(kY, 45)}, true},
        {"capsule lying on a box", kUnitBox, Capsule{{0, 1.5f, -3}, {0, 1.5f, 3}, 0.5f}, true},
        {"capsule just above a box", kUnitBox, Capsule{{0, 1.5f, -3}, {0, 1.5f, 3}, 0.49f}, false},
        // The edge line (1, 1, z) is sqrt(2) = 1.4142 from the capsule's axis.
        {"capsule reaching a box edge", kUnitBox, Capsule{{2, 2, -1}, {2, 2, 1}, 1.42f}, true},
        {"capsule short of a box edge", kUnitBox, Capsule{{2, 2, -1}, {2, 2, 1}, 1.41f}, false},
        // Both end points far outside: only the segment's middle is in the box.
        {"thin capsule through a box", kUnitBox, Capsule{{-3, 0, 0}, {3, 0, 0}, 0.1f}, true},
        {"capsule through a turned box", Box{{0, 0, 0}, {3, 0.2f, 0.2f}, about(kY, 90)}, Capsule{{0, 0, -1}, {0, 0, 1}, 0.05f}, true},
        {"parallel capsules touching", Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, Capsule{{1, 0, 0}, {1, 2, 0}, 0.5f}, true},
        {"parallel capsules apart", Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f}, Capsule{{1.01f, 0, 0}, {1.01f, 2, 0}, 0.5f}, false},
        {"crossing capsules touching", Capsule{{-2, 0, 0}, {2, 0, 0}, 0.5f}, Capsule{{0, 1, -2}, {0, 1, 2}, 0.5f}, true},
        {"crossing capsules apart", Capsule{{-2, 0, 0}, {2, 0, 0}, 0.49f}, Capsule{{0, 1, -2}, {0, 1, 2}, 0.5f}, false},
        {"capsules end to end", Capsule{{0, 0, 0}, {0, 1, 0}, 0.5f}, Capsule{{0, 2, 0}, {0, 3, 0}, 0.5f}, true},
        {"capsules end to end apart", Capsule{{0, 0, 0}, {0, 1, 0}, 0.49f}, Capsule{{0, 2, 0}, {0, 3, 0}, 0.5f}, false},
    };
    for (const PairCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, so one run shows
        // every pair that broke.
        EXPECT_EQ(overlaps(c.a, c.b), c.touching) << c.name;
        // Overlap has to be symmetric. Asking again in reverse order catches a pair of kinds that
        // is handled correctly one way round only.
        EXPECT_EQ(overlaps(c.b, c.a), c.touching) << c.name << " (swapped)";
    }
}

TEST(ShapePairs, CapsuleAlongUsesTotalHeightWithCaps) {
    // The direction has length 2 on purpose: it must set only the orientation. Half the height
    // less the radius, 2 / 2 - 0.5 = 0.5, is the reach either side of the centre at y = 1, giving
    // end points at 0.5 and 1.5. A direction used unnormalised would put them at 0 and 2.
    const Capsule c = Capsule::along({0, 1, 0}, {0, 2, 0}, 2.f, 0.5f);
    EXPECT_FLOAT_EQ(c.a.y, 0.5f);
    EXPECT_FLOAT_EQ(c.b.y, 1.5f);
    // A height below two radii is a sphere, never an inside-out segment.
    const Capsule s = Capsule::along({0, 0, 0}, {1, 0, 0}, 0.5f, 0.5f);
    // Here 0.5 / 2 - 0.5 is -0.25, which has to be clamped to zero. Exact equality is fair because
    // both ends are then the centre itself.
    EXPECT_EQ(s.a, s.b);
}

TEST(ShapePlacement, PoseMovesTurnsAndScalesTheLocalShape) {
    // The order is scale, then turn, then move. The end at z = 1 scales to 2, turns to x = 2 and
    // moves to x = 12; the end at z = 2 lands on 14 the same way. Moving before scaling would give
    // other numbers.
    const Pose pose{{10, 0, 0}, about(kY, 90), 2.f};
    const Shape w = transformed(Capsule{{0, 0, 1}, {0, 0, 2}, 0.25f}, pose);
    // Placement must keep the kind of shape; std::get throws if the result holds anything but a
    // capsule.
    const auto& c = std::get<Capsule>(w);
    // +z turned 90 degrees about y is +x.
    EXPECT_NEAR(c.a.x, 12.f, 1e-5f);
    EXPECT_NEAR(c.b.x, 14.f, 1e-5f);
    EXPECT_NEAR(c.a.z, 0.f, 1e-5f);
    // The radius scales with the pose too, 0.25 * 2 = 0.5.
    EXPECT_FLOAT_EQ(c.radius, 0.5f);

    // A quarter turn about y swaps the x and z half extents, so 2 and 1 become 1 and 2. Bounds
    // that ignored the rotation would report them the other way round.
    const Aabb box = bounds(transformed(Box{{0, 0, 0}, {2, 1, 1}, {1, 0, 0, 0}}, Pose{{0, 0, 0}, about(kY, 90), 1}));
    EXPECT_NEAR(box.max.x, 1.f, 1e-5f);
    EXPECT_NEAR(box.max.z, 2.f, 1e-5f);
}

// One row of the ray table. Distance and normal are read only when hits is true, so rows that miss
// fill them with zeros.
struct RayCase {
    std::string name;
    Shape shape;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST(ShapeRays, FirstEntryDistanceAndOutwardNormal) {
    // Sine and cosine of 45 degrees, the components of the turned face's unit normal.
    const float s = glm::root_two<float>() / 2.f;
    // For the turned box, the nearest edge is at z = 10 - 1.414 = 8.586 where x = 0, and the face
    // recedes by as much as x grows, so at x = 0.5 it is met at 9.086. A ray that starts inside a
    // sphere or box counts as a miss, not as a hit at distance 0.
    const std::vector<RayCase> cases = {
        {"sphere ahead", Sphere{{0, 0, 10}, 1}, {{0, 0, 0}, {0, 0, 1}}, 100, true, 9, {0, 0, -1}},
        {"sphere beyond max distance", Sphere{{0, 0, 10}, 1}, {{0, 0, 0}, {0, 0, 1}}, 8.5f, false, 0, {}},
        {"sphere behind", Sphere{{0, 0, -10}, 1}, {{0, 0, 0}, {0, 0, 1}}, 100, false, 0, {}},
        {"sphere missed sideways", Sphere{{1.01f, 0, 10}, 1}, {{0, 0, 0}, {0, 0, 1}}, 100, false, 0, {}},
        {"from inside a sphere", Sphere{{0, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 1}}, 100, false, 0, {}},
        {"box face", Box{{5, 0, 0}, {1, 2, 3}, {1, 0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 100, true, 4, {-1, 0, 0}},
        // Turned 45 degrees: the face met right of the centre leans toward +x.
        {"turned box face",
         Box{{0, 0, 10}, {1, 1, 1}, about(kY, 45)},
         {{0.5f, 0, 0}, {0, 0, 1}},
         100,
         true,
         10.5f - glm::root_two<float>(),
         {s, 0, -s}},
        {"box top from above", Box{{0, -1, 0}, {50, 1, 130}, {1, 0, 0, 0}}, {{3, 20, 4}, {0, -1, 0}}, 200, true, 20, {0, 1, 0}},
        {"from inside a box", Box{{0, 0, 0}, {1, 1, 1}, {1, 0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 100, false, 0, {}},
        {"capsule side", Capsule{{0, -1, 10}, {0, 1, 10}, 0.5f}, {{0, 0, 0}, {0, 0, 1}}, 100, true, 9.5f, {0, 0, -1}},
        {"capsule cap", Capsule{{0, -1, 10}, {0, 1, 10}, 0.5f}, {{0, 5, 10}, {0, -1, 0}}, 100, true, 3.5f, {0, 1, 0}},
        {"capsule cap along its axis", Capsule{{0, 0, 0}, {0, 0, 4}, 1}, {{0, 0, -10}, {0, 0, 1}}, 100, true, 9, {0, 0, -1}},
        {"capsule passed above", Capsule{{0, -1, 10}, {0, 1, 10}, 0.5f}, {{0, 1.6f, 0}, {0, 0, 1}}, 100, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        const auto hit = raycast(c.shape, c.ray, c.maxDistance);
        // ASSERT ends the test on a mismatch, so below this line an empty result is known to be an
        // expected miss.
        ASSERT_EQ(hit.has_value(), c.hits) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f) << c.name;
    }
}
