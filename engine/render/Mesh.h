#pragma once
// Procedural low-poly meshes. Every mesh is built at unit size around its own origin so that a
// model part scales it into shape; the renderer then needs one copy per kind, not per part.
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface.
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::render {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list
};

enum class MeshKind : std::uint8_t { Box, Cylinder, Sphere, Capsule, Cone, Plane };

std::string_view mesh_kind_name(MeshKind kind);
std::optional<MeshKind> mesh_kind_from_name(std::string_view name);

// Box from -0.5 to 0.5 on each axis, flat faces.
Mesh make_box();
// Cylinder of radius 0.5 from y = -0.5 to 0.5, capped.
Mesh make_cylinder(int segments = 10);
// Sphere of radius 0.5.
Mesh make_sphere(int segments = 12, int rings = 8);
// Capsule fitting the unit box: radius 0.5, a straight part from y = -0.25 to 0.25 closed by
// rounded caps squashed to reach y = -0.5 and 0.5.
Mesh make_capsule(int segments = 10, int rings = 4);
// Cone of base radius 0.5 at y = -0.5, apex at y = 0.5, with a base cap.
Mesh make_cone(int segments = 10);
// Square of side 1 on the XZ plane, facing +y.
Mesh make_plane();

Mesh make_mesh(MeshKind kind);

}  // namespace engine::render
