#include "engine/nav/NavMesh.h"

#include "tests/engine/nav/NavTestField.h"

#include <glm/geometric.hpp>

#include <string>

using namespace engine::nav;
using navtest::field;
using navtest::inside;

namespace {

// A wall across the middle of the field with gaps at both sides.
const ObstacleBox kWall{{0.0f, 1.0f, 130.0f}, {40.0f, 1.0f, 1.0f}, 0.0f};

TEST(NavMesh, CarvesObstaclesGrownByTheAgentRadius) {
    auto mesh = navtest::build(field({kWall}));
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygon_count(), 0);

    glm::vec3 q;
    // Inside the wall: the nearest walkable point lies outside it, at least the agent radius away.
    ASSERT_TRUE(mesh->nearest_point({0.0f, 0.0f, 130.0f}, q));
    EXPECT_FALSE(inside(kWall, q, mesh->settings().agent_radius - 0.05f)) << q.x << ", " << q.z;
    EXPECT_FALSE(mesh->is_on_mesh({10.0f, 0.0f, 130.0f}));
    EXPECT_FALSE(mesh->is_on_mesh({10.0f, 0.0f, 131.2f}));  // within the radius of the wall
    EXPECT_TRUE(mesh->is_on_mesh({10.0f, 0.0f, 133.0f}));
    EXPECT_TRUE(mesh->is_on_mesh({45.0f, 0.0f, 130.0f}));  // the gap
    // Far outside the field nothing is near.
    EXPECT_FALSE(mesh->nearest_point({0.0f, 0.0f, 400.0f}, q));
}

TEST(NavMesh, YawTurnsTheObstacleFootprint) {
    // A long thin box turned a quarter turn: it now runs along z instead of x.
    const ObstacleBox turned{{0.0f, 1.0f, 60.0f}, {10.0f, 1.0f, 1.0f}, 3.14159265f / 2.0f};
    auto mesh = navtest::build(field({turned}));
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->is_on_mesh({0.0f, 0.0f, 68.0f}));
    EXPECT_TRUE(mesh->is_on_mesh({8.0f, 0.0f, 60.0f}));
}

TEST(NavMesh, PathGoesAroundTheWall) {
    auto mesh = navtest::build(field({kWall}));
    ASSERT_TRUE(mesh);
    const glm::vec3 a{0.0f, 0.0f, 110.0f}, b{0.0f, 0.0f, 150.0f};
    const StraightPath p = mesh->find_path(a, b);
    ASSERT_EQ(p.status, PathStatus::Complete);
    ASSERT_GE(p.points.size(), 3u);
    // Around a wall 80 wide: at least the detour to its end and back.
    EXPECT_GT(p.length(), 2.0f * std::sqrt(40.0f * 40.0f + 20.0f * 20.0f) - 1.0f);
    for (std::size_t i = 1; i < p.points.size(); ++i) {
        // Sample each leg: no point of the path lies inside the wall.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_FALSE(inside(kWall, glm::mix(p.points[i - 1], p.points[i], t)));
    }
}

TEST(NavMesh, UnreachableEndGivesPartialPath) {
    // A closed ring of walls around (0, 200): the inside is its own island.
    std::vector<ObstacleBox> ring = {
        {{0, 1, 190}, {10, 1, 1}, 0}, {{0, 1, 210}, {10, 1, 1}, 0}, {{-10, 1, 200}, {1, 1, 10}, 0}, {{10, 1, 200}, {1, 1, 10}, 0}};
    auto mesh = navtest::build(field(ring));
    ASSERT_TRUE(mesh);
    const StraightPath p = mesh->find_path({0, 0, 20}, {0, 0, 200});
    EXPECT_EQ(p.status, PathStatus::Partial);
    ASSERT_FALSE(p.points.empty());
    EXPECT_GT(glm::distance(p.points.back(), glm::vec3(0, 0, 200)), 8.0f);
    EXPECT_EQ(mesh->find_path({0, 0, 20}, {0, 0, 900}).status, PathStatus::None);
}

struct BadInput {
    const char* name;
    NavMeshInput input;
    NavMeshSettings settings;
    const char* must_mention;
};

TEST(NavMesh, BuildFailuresSayWhatIsWrong) {
    NavMeshInput noTris;
    NavMeshInput badIndex = field();
    badIndex.ground.indices[4] = 9;
    NavMeshInput downward = field();
    std::swap(downward.ground.indices[1], downward.ground.indices[2]);
    std::swap(downward.ground.indices[4], downward.ground.indices[5]);
    NavMeshInput covered = field({{{0, 1, 130}, {60, 1, 140}, 0}});
    NavMeshInput badBox = field({{{0, 1, 130}, {-1, 1, 1}, 0}});
    NavMeshSettings zeroCell;
    zeroCell.cell_size = 0.0f;
    NavMeshSettings tinyCell;
    tinyCell.cell_size = 0.01f;

    const BadInput cases[] = {
        {"no triangles", noTris, {}, "ground"},
        {"index out of range", badIndex, {}, "index 4"},
        {"ground faces down", downward, {}, "winding"},
        {"obstacle covers everything", covered, {}, "no walkable polygons"},
        {"negative half extents", badBox, {}, "obstacle 0"},
        {"zero cell size", field(), zeroCell, "cell_size"},
        {"grid too fine", field(), tinyCell, "cell_size"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        const NavMeshBuildResult r = NavMesh::build(c.input, c.settings);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.must_mention), std::string::npos) << r.error;
    }
}

TEST(NavMesh, TriangleSoupGroundWithAHole) {
    // Two strips joined only at one end: the path must walk round through the join.
    Ground g;
    g.vertices = {{0, 0, 0},   {0, 0, 40},  {10, 0, 40}, {10, 0, 0},   // left strip
                  {10, 0, 30}, {10, 0, 40}, {30, 0, 40}, {30, 0, 30},  // top bridge
                  {20, 0, 0},  {20, 0, 30}, {30, 0, 0}};               // right strip (below the bridge)
    g.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 7, 8, 7, 10};
    auto r = NavMesh::build({g, {}});
    ASSERT_TRUE(r) << r.error;
    const StraightPath p = r.mesh->find_path({5, 0, 5}, {25, 0, 5});
    ASSERT_EQ(p.status, PathStatus::Complete);
    EXPECT_GT(p.length(), 45.0f);  // up one strip and down the other, not the 20 across the gap
}

}  // namespace
