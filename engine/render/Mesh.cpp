/*
 * Builds the unit meshes by appending vertices and triangles to a Mesh. add and tri are the base;
 * quad, cap and lathe use them for flat faces, discs and surfaces turned around the y axis, and
 * the make_ functions supply profiles or corners. Round shapes list their profile from bottom to
 * top, with one normal per point. tri settles each winding from an outward direction, so its
 * callers need only give vertices and a rough outward vector.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::render {

namespace {

// Indexed by MeshKind in both directions, so the order must match the enum.
constexpr std::array<std::string_view, 6> kNames = {"box", "cylinder", "sphere", "capsule", "cone", "plane"};
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Returns the new vertex's index. Nothing is shared with earlier vertices, which lets two faces
// meet at an edge with different normals.
std::uint32_t add(Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, n});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Appends a triangle and flips it when needed so that its face points the way `outward` says;
// the generators then never have to get each winding right by hand.
void tri(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline, in either direction, because the quad is split along p0 to
// p2.
void quad(Mesh& m, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 n) {
    auto a = add(m, p0, n), b = add(m, p1, n), c = add(m, p2, n), d = add(m, p3, n);
    tri(m, a, b, c, n);
    tri(m, a, c, d, n);
}

// A disc cap at height y facing `dir` (+1 up, -1 down).
void cap(Mesh& m, float y, float r, int seg, float dir) {
    glm::vec3 n(0.f, dir, 0.f);
    auto centre = add(m, {0.f, y, 0.f}, n);
    std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < seg; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(seg);
        add(m, {r * std::cos(a), y, r * std::sin(a)}, n);
    }
    // The modulo closes the fan: with 10 segments the last triangle joins rim vertices 9 and 0.
    for (int i = 0; i < seg; ++i)
        tri(m, centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>((i + 1) % seg), n);
}

// Surface of revolution from a profile of (radius, height) points, bottom to top; normals are
// smooth around the axis and follow the profile's slope.
void lathe(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int seg) {
    std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i <= seg; ++i) {
            float a = kTau * static_cast<float>(i) / static_cast<float>(seg);
            glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
            glm::vec3 p = dir * profile[static_cast<size_t>(r)].x + glm::vec3(0.f, profile[static_cast<size_t>(r)].y, 0.f);
            glm::vec2 pn = normals[static_cast<size_t>(r)];
            add(m, p, glm::normalize(dir * pn.x + glm::vec3(0.f, pn.y, 0.f)));
        }
    // Each row holds seg + 1 vertices, the last at the same place as the first, so 10 segments
    // give a stride of 11 and at(1, 0) is base + 11. i + 1 therefore needs no wrapping.
    auto at = [&](int r, int i) { return base + static_cast<std::uint32_t>(r * (seg + 1) + i); };
    for (int r = 0; r + 1 < rows; ++r)
        for (int i = 0; i < seg; ++i) {
            auto a = at(r, i), b = at(r, i + 1), c = at(r + 1, i + 1), d = at(r + 1, i);
            // The normals of two opposite corners add up to a direction that points out of the
            // whole facet, good enough for tri to orient both halves.
            glm::vec3 out = m.vertices[a].normal + m.vertices[c].normal;
            // Degenerate triangles at the poles (radius 0) are skipped.
            if (profile[static_cast<size_t>(r)].x > 1e-6f) tri(m, a, b, c, out);
            if (profile[static_cast<size_t>(r) + 1].x > 1e-6f) tri(m, a, c, d, out);
        }
}

}  // namespace

std::string_view mesh_kind_name(MeshKind kind) { return kNames[static_cast<size_t>(kind)]; }

std::optional<MeshKind> mesh_kind_from_name(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<MeshKind>(i);
    return std::nullopt;
}

Mesh make_box() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.f, 1.f}) {
            glm::vec3 n(0.f);
            n[axis] = s;
            glm::vec3 u(0.f), v(0.f);
            // u and v are the two other axes in cyclic order: for axis 0 they are y and z. Each
            // face has its own four vertices, 24 in all.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            glm::vec3 c = n * h;
            quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return m;
}

Mesh make_cylinder(int segments) {
    Mesh m;
    lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1.f, 0.f}, {1.f, 0.f}}, segments);
    cap(m, 0.5f, 0.5f, segments, 1.f);
    cap(m, -0.5f, 0.5f, segments, -1.f);
    return m;
}

Mesh make_sphere(int segments, int rings) {
    Mesh m;
    std::vector<glm::vec2> prof, norms;
    for (int r = 0; r <= rings; ++r) {
        float a = std::numbers::pi_v<float> * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        glm::vec2 n(std::cos(a), std::sin(a));
        // cos of a float quarter turn is not exactly 0; this puts the poles on the axis.
        if (r == 0 || r == rings) n.x = 0.f;
        prof.push_back(n * 0.5f);
        norms.push_back(n);
    }
    lathe(m, prof, norms, segments);
    return m;
}

Mesh make_capsule(int segments, int rings) {
    Mesh m;
    std::vector<glm::vec2> prof, norms;
    const float r = 0.25f, half = 0.25f;  // cap height and half the straight part
    for (int i = 0; i <= rings; ++i) {
        float a = std::numbers::pi_v<float> * 0.5f * (static_cast<float>(i) / static_cast<float>(rings) - 1.f);
        // The cap is half an ellipsoid with radii 0.5 and 0.25, whose normal is the position
        // divided by the squared radii. At -45 degrees that gives about (0.45, -0.89), steeper
        // than the (0.71, -0.71) of a sphere.
        glm::vec2 n = glm::normalize(glm::vec2(std::cos(a) / 0.5f, std::sin(a) / r));
        if (i == 0) n = {0.f, -1.f};
        prof.push_back({0.5f * std::cos(a), -half + r * std::sin(a)});
        norms.push_back(n);
    }
    // This loop starts at the widest ring just as the last one ended on it, at y = 0.25 and -0.25;
    // lathe joins the two rings into the straight side.
    for (int i = 0; i <= rings; ++i) {
        float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        glm::vec2 n = glm::normalize(glm::vec2(std::cos(a) / 0.5f, std::sin(a) / r));
        if (i == rings) n = {0.f, 1.f};
        prof.push_back({0.5f * std::cos(a), half + r * std::sin(a)});
        norms.push_back(n);
    }
    for (auto& p : prof)
        if (std::abs(p.x) < 1e-6f) p.x = 0.f;
    lathe(m, prof, norms, segments);
    return m;
}

Mesh make_cone(int segments) {
    Mesh m;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    glm::vec2 n = glm::normalize(glm::vec2(1.f, 0.5f));
    // The apex ring has a tiny radius instead of 0 so its triangles keep a usable normal.
    lathe(m, {{0.5f, -0.5f}, {0.0001f, 0.5f}}, {n, n}, segments);
    cap(m, -0.5f, 0.5f, segments, -1.f);
    return m;
}

Mesh make_plane() {
    Mesh m;
    quad(m, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}, {0.f, 1.f, 0.f});
    return m;
}

Mesh make_mesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return make_box();
        case MeshKind::Cylinder:
            return make_cylinder();
        case MeshKind::Sphere:
            return make_sphere();
        case MeshKind::Capsule:
            return make_capsule();
        case MeshKind::Cone:
            return make_cone();
        case MeshKind::Plane:
            return make_plane();
    }
    // Reached only by a value outside the enumerators.
    return make_box();
}

}  // namespace engine::render
