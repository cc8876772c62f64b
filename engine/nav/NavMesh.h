#pragma once
// The walkable surface of a battlefield, baked once when the scene starts.
//
// Built with Recast from the ground (a rectangle or any triangle soup) and a set of obstacle
// boxes; the result is a single-tile Detour mesh, which is plenty for a field of a few hundred
// units a side. Queries here are the one-off kind (snap a point, plan one path); agents that walk
// every frame go through Crowd.
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::nav {

struct Ground {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle; cross(b - a, c - a) must point up (+y) to be walkable

    // A flat rectangle at height y spanning [min.x, max.x] x [min.z, max.z] (min.y is ignored).
    static Ground rectangle(glm::vec3 min, glm::vec3 max, float y = 0.0f);
};

// A solid box nothing walks through. Yaw turns it about +y (radians).
struct ObstacleBox {
    glm::vec3 centre{0.0f};
    glm::vec3 half_extents{0.5f};
    float yaw = 0.0f;
};

struct NavMeshSettings {
    float cell_size = 0.4f;     // horizontal voxel size
    float cell_height = 0.2f;   // vertical voxel size
    float agent_radius = 0.5f;  // walls and obstacles are pushed back by this much
    float agent_height = 2.0f;  // an agent fits under anything higher than this
    float agent_max_climb = 0.6f;
    float agent_max_slope = 45.0f;  // degrees
    float region_min_size = 8.0f;   // in cells (squared side); smaller islands are dropped
    float region_merge_size = 20.0f;
    // World units. Long edges make few, big polygons: paths cross fewer portals, and the
    // crowd straightens every walking agent's path each step.
    float edge_max_len = 30.0f;
    float edge_max_error = 1.3f;           // in cells
    float detail_sample_dist = 6.0f;       // in cells; 0 disables the detail sampling
    float detail_sample_max_error = 1.0f;  // in cell heights
};

struct NavMeshInput {
    Ground ground;
    std::vector<ObstacleBox> obstacles;
};

class NavMesh;

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;
    std::string error;  // empty on success; says which build step failed and why
    explicit operator bool() const { return mesh != nullptr; }
};

enum class PathStatus {
    None,     // start or end not on the mesh, or no polygons reach toward the end
    Partial,  // the end is unreachable; the path leads to the nearest reachable point
    Complete,
};

struct StraightPath {
    PathStatus status = PathStatus::None;
    std::vector<glm::vec3> points;  // from the (snapped) start to the (snapped) end
    float length() const;
};

// Default box searched around a point when snapping it onto the mesh.
inline constexpr glm::vec3 kDefaultSearchExtents{2.0f, 4.0f, 2.0f};

class NavMesh {
public:
    static NavMeshBuildResult build(const NavMeshInput& input, const NavMeshSettings& settings = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Closest point on the mesh inside the box of the given half extents around p, if any.
    bool nearest_point(glm::vec3 p, glm::vec3& out, glm::vec3 half_extents = kDefaultSearchExtents) const;
    bool is_on_mesh(glm::vec3 p, float tolerance = 0.05f) const;
    StraightPath find_path(glm::vec3 from, glm::vec3 to, glm::vec3 half_extents = kDefaultSearchExtents) const;

    int polygon_count() const { return m_polygon_count; }
    const NavMeshSettings& settings() const { return m_settings; }
    glm::vec3 bounds_min() const { return m_bmin; }
    glm::vec3 bounds_max() const { return m_bmax; }

    // For Crowd; the mesh must outlive every crowd built on it.
    dtNavMesh* detour_mesh() const { return m_mesh; }
    const dtQueryFilter& default_filter() const { return *m_filter; }

    // Polygon flags: every walkable polygon carries Walk, so the default filter accepts it.
    static constexpr std::uint16_t kFlagWalk = 1;

private:
    NavMesh() = default;

    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;  // stateful, hence mutable use from const queries
    std::unique_ptr<dtQueryFilter> m_filter;
    NavMeshSettings m_settings;
    glm::vec3 m_bmin{0.0f}, m_bmax{0.0f};
    int m_polygon_count = 0;
};

}  // namespace engine::nav
