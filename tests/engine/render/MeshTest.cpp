/*
 * Builds meshes by kind and checks them geometrically, reading the index list three at a time as
 * triangles. The parameterised test makes one mesh for each MeshCase and compares face winding,
 * normals, extents and, for closed shapes, the enclosed volume with the ideal figure. Two plain
 * tests cover the name lookup in both directions and the plane, which has no volume to measure.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace engine::render;

namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward and the
// surface is closed.
float signed_volume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        // A sixth of this triple product is the signed volume of the tetrahedron from the origin
        // to the triangle. A face wound inward subtracts its share, so one flipped triangle lowers
        // the total. The sum is kept in double so that many small terms don't lose precision.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct MeshCase {
    MeshKind kind;
    bool closed;
    float volume;     // of the ideal shape
    float tolerance;  // low-poly facets lose some
};

class MeshShapes : public ::testing::TestWithParam<MeshCase> {};

}  // namespace

TEST_P(MeshShapes, FacesWindOutwardWithUnitNormalsInsideTheUnitBox) {
    const MeshCase c = GetParam();
    Mesh m = make_mesh(c.kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // at() throws on an index past the last vertex, so a bad index fails the test instead of
        // reading outside the array.
        const Vertex& a = m.vertices.at(m.indices[i]);
        const Vertex& b = m.vertices.at(m.indices[i + 1]);
        const Vertex& d = m.vertices.at(m.indices[i + 2]);
        glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // The cross product's length is twice the triangle's area. A sliver with no area has no
        // facing, so the winding check below would mean nothing for it.
        ASSERT_GT(glm::length(face), 1e-7f) << mesh_kind_name(c.kind) << " triangle " << i / 3 << " is degenerate";
        glm::vec3 avg = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(face, avg), 0.f) << mesh_kind_name(c.kind) << " triangle " << i / 3 << " winds against its normals";
    }
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(v.position[k]), 0.5f + 1e-5f) << mesh_kind_name(c.kind);
        // Outward: a normal never points back toward the centre of a convex shape.
        if (c.closed) {
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << mesh_kind_name(c.kind);
        }
    }
    if (c.closed) {
        EXPECT_NEAR(signed_volume(m), c.volume, c.volume * c.tolerance) << mesh_kind_name(c.kind);
    }
}

constexpr float kPi = std::numbers::pi_v<float>;
INSTANTIATE_TEST_SUITE_P(AllKinds, MeshShapes,
                         ::testing::Values(MeshCase{MeshKind::Box, true, 1.f, 1e-5f},
                                           MeshCase{MeshKind::Cylinder, true, kPi * 0.25f, 0.08f},
                                           MeshCase{MeshKind::Sphere, true, kPi / 6.f, 0.12f},
                                           // two quarter-height half-ellipsoids on a half-height cylinder
                                           MeshCase{MeshKind::Capsule, true, kPi * 0.25f * 0.5f + kPi * 0.25f * 0.25f * 4.f / 3.f, 0.12f},
                                           MeshCase{MeshKind::Cone, true, kPi * 0.25f / 3.f, 0.08f},
                                           MeshCase{MeshKind::Plane, false, 0.f, 0.f}),
                         [](const ::testing::TestParamInfo<MeshCase>& p) { return std::string(mesh_kind_name(p.param.kind)); });

TEST(MeshNames, RoundTripAndRejectUnknown) {
    for (MeshKind k : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cone, MeshKind::Plane})
        EXPECT_EQ(mesh_kind_from_name(mesh_kind_name(k)), k);
    EXPECT_FALSE(mesh_kind_from_name("Box"));  // names are case-sensitive, as in the model files
    EXPECT_FALSE(mesh_kind_from_name(""));
}

TEST(PlaneMesh, FacesUp) {
    Mesh m = make_plane();
    for (const Vertex& v : m.vertices) EXPECT_EQ(v.normal, glm::vec3(0.f, 1.f, 0.f));
    // Looks at the first triangle alone: its winding has to agree with the +y normals checked
    // above.
    EXPECT_GT(glm::cross(m.vertices[m.indices[1]].position - m.vertices[m.indices[0]].position,
                         m.vertices[m.indices[2]].position - m.vertices[m.indices[0]].position)
                  .y,
              0.f);
}
