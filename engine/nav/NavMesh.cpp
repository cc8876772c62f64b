/*
 * Bakes ground triangles and obstacle boxes into a Detour mesh and answers point and path queries
 * on it. build() checks the input, then takes it through height field, compact field, regions,
 * contours and polygons, each step reading what the one before produced. A step that fails ends
 * the build with an error text and no mesh. The queries share one m_query, whose search state
 * changes even under const methods, so two find_path() calls on one mesh must not run at the same
 * time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <sstream>

namespace engine::nav {

namespace {

// Keeps Recast's own complaints so a failed build can say more than "step X failed".
class CapturingContext : public rcContext {
public:
    CapturingContext() : rcContext(true) {}
    std::string messages;

protected:
    // Joins warnings and errors with "; " and drops progress lines. A negative length would become
    // a huge size_t, so it is clamped to 0 and appends nothing.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!messages.empty()) messages += "; ";
        messages.append(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// Owns one Recast object and frees it on scope exit, so the early returns in build() need no
// cleanup. Copying is deleted because two owners would free it twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p = nullptr;
    explicit RcPtr(T* q) : p(q) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Leaves r.mesh null, which makes the result test false. Callers pass ctx where Recast may have
// logged a reason, and leave it out where the text already says it all.
NavMeshBuildResult fail(const std::string& what, const CapturingContext* ctx = nullptr) {
    NavMeshBuildResult r;
    r.error = "navigation mesh build failed: " + what;
    if (ctx && !ctx->messages.empty()) r.error += " (Recast: " + ctx->messages + ")";
    return r;
}

// Returns the first fault found, or an empty string if the input passes. build() relies on these
// checks when it hands raw pointers and indices to Recast.
std::string validate(const NavMeshInput& in, const NavMeshSettings& s) {
    std::ostringstream e;
    // Written as !(x > 0) rather than x <= 0 so that NaN, which fails every comparison, is
    // rejected too.
    if (!(s.cell_size > 0.0f) || !(s.cell_height > 0.0f)) return "settings: cell_size and cell_height must be positive";
    if (!(s.agent_radius >= 0.0f) || !(s.agent_height > 0.0f) || !(s.agent_max_climb >= 0.0f))
        return "settings: agent_radius, agent_max_climb must be >= 0 and agent_height > 0";
    if (in.ground.indices.empty() || in.ground.indices.size() % 3 != 0) {
        e << "ground: needs a non-empty triangle list (indices count " << in.ground.indices.size() << " is not a positive multiple of 3)";
        return e.str();
    }
    const int nv = static_cast<int>(in.ground.vertices.size());
    for (std::size_t i = 0; i < in.ground.indices.size(); ++i) {
        const int idx = in.ground.indices[i];
        if (idx < 0 || idx >= nv) {
            e << "ground: index " << i << " = " << idx << " is outside the " << nv << " vertices";
            return e.str();
        }
    }
    for (std::size_t i = 0; i < in.ground.vertices.size(); ++i) {
        if (!finite(in.ground.vertices[i])) {
            e << "ground: vertex " << i << " is not a finite number";
            return e.str();
        }
    }
    for (std::size_t i = 0; i < in.obstacles.size(); ++i) {
        const ObstacleBox& b = in.obstacles[i];
        if (!finite(b.centre) || !finite(b.half_extents) || !std::isfinite(b.yaw) || b.half_extents.x < 0.0f || b.half_extents.y < 0.0f ||
            b.half_extents.z < 0.0f) {
            e << "obstacle " << i << ": centre, yaw and half extents must be finite, half extents >= 0";
            return e.str();
        }
    }
    return {};
}

}  // namespace

Ground Ground::rectangle(glm::vec3 min, glm::vec3 max, float y) {
    Ground g;
    // With a = 0, b = 1, c = 2 the cross product's y is (max.z - min.z) * (max.x - min.x). It is
    // positive when min is below max on both axes; swapping just one pair turns the triangles face
    // down.
    g.vertices = {{min.x, y, min.z}, {min.x, y, max.z}, {max.x, y, max.z}, {max.x, y, min.z}};
    // Wound so that cross(b - a, c - a) points up, which is what Recast takes as walkable.
    g.indices = {0, 1, 2, 0, 2, 3};
    return g;
}

float StraightPath::length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) sum += glm::distance(points[i - 1], points[i]);
    return sum;
}

// Frees the query before the mesh it points to. Either may still be null when build() gives up
// halfway, and Detour's free functions accept that. The destructor is defined here because
// m_filter needs the full dtQueryFilter type.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
}

NavMeshBuildResult NavMesh::build(const NavMeshInput& in, const NavMeshSettings& s) {
    if (std::string err = validate(in, s); !err.empty()) return fail(err);

    CapturingContext ctx;
    const auto& verts = in.ground.vertices;
    const int nverts = static_cast<int>(verts.size());
    const int ntris = static_cast<int>(in.ground.indices.size() / 3);
    // verts cannot be empty here: validate() requires at least one index, and each index must name
    // an existing vertex. Recast reads the vectors as one flat float array, hence the size check
    // below.
    const float* vptr = &verts[0].x;
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down.
    // The defaults give 2.0 / 0.2 = 10 cells of height, 0.6 / 0.2 = 3 of climb, and 0.5 / 0.4 =
    // 1.25, so 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edge_max_len / cfg.cs);
    cfg.maxSimplificationError = s.edge_max_error;
    // Recast wants areas in cells, so the side lengths are squared: 8 becomes 64 and 20 becomes
    // 400.
    cfg.minRegionArea = static_cast<int>(s.region_min_size * s.region_min_size);
    cfg.mergeRegionArea = static_cast<int>(s.region_merge_size * s.region_merge_size);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detail_sample_dist < 0.9f ? 0.0f : cfg.cs * s.detail_sample_dist;
    cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;

    rcCalcBounds(vptr, nverts, cfg.bmin, cfg.bmax);
    // Headroom above and below the ground so flat fields still have a vertical extent. The floor
    // is put just under a whole number of cells below the lowest ground, so a flat field comes
    // out at its own height instead of up to a cell above it.
    const float below = std::ceil(1.0f / cfg.ch) * cfg.ch;
    // With ch = 0.2, below is 1.0 and the floor drops by 0.998. Flat ground then lies 4.99 cells
    // up, is rounded up to 5, and comes out 0.002 above its true height. Dropping by exactly 1.0
    // would leave the rounding to float noise.
    cfg.bmin[1] -= below - cfg.ch * 0.01f;
    cfg.bmax[1] += s.agent_height + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    constexpr int kMaxCells = 4096;
    // Checked before the height field is allocated, since its memory grows with width times
    // height. At the default cell size of 0.4 the limit is about 1638 units a side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > kMaxCells || cfg.height > kMaxCells) {
        std::ostringstream e;
        e << "ground: grid of " << cfg.width << " x " << cfg.height << " cells at cell_size " << cfg.cs << " (at most " << kMaxCells
          << " a side; raise cell_size or shrink the ground)";
        return fail(e.str());
    }

    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("could not allocate the height field", &ctx);

    // Starts at 0, Recast's null area, because the marking call only writes to triangles that pass
    // the slope test and leaves the rest as they are.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vptr, nverts, in.ground.indices.data(), ntris, areas.data());
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; }))
        return fail("ground: no triangle faces up within the walkable slope (check the winding)");
    if (!rcRasterizeTriangles(&ctx, vptr, nverts, in.ground.indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("could not rasterise the ground", &ctx);

    // This filter must run first: it makes low steps walkable again when they are within climbing
    // reach of walkable floor, and would undo what the ledge filter rules out. The last one drops
    // floor without room for the agent's height.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build the compact height field", &ctx);

    // Obstacles are carved before the erosion so they too get pushed back by the agent radius.
    // A box blocks any floor from an agent's height below its bottom up to its top: agents
    // still walk under a box hung high enough.
    for (const ObstacleBox& b : in.obstacles) {
        // With a 2.0 agent, a box whose bottom is at 2.5 gives hmin = 0.5, so floor at 0 stays
        // walkable. With its bottom at 1.5, hmin is -0.5 and the floor under it is blocked.
        const float hmin = b.centre.y - b.half_extents.y - s.agent_height;
        const float hmax = b.centre.y + b.half_extents.y;
        const float c = std::cos(b.yaw), sn = std::sin(b.yaw);
        const float hx = b.half_extents.x, hz = b.half_extents.z;
        const float corners[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
        float poly[12];
        // A quarter turn (cos 0, sin 1) takes the corner offset (2, 1) to (1, -2).
        for (int k = 0; k < 4; ++k) {
            // Yaw about +y: x' = x cos + z sin, z' = -x sin + z cos.
            poly[k * 3 + 0] = b.centre.x + corners[k][0] * c + corners[k][1] * sn;
            // Only x and z of the outline count; the vertical range comes from hmin and hmax.
            poly[k * 3 + 1] = b.centre.y;
            poly[k * 3 + 2] = b.centre.z - corners[k][0] * sn + corners[k][1] * c;
        }
        rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax, RC_NULL_AREA, *chf);
    }

    // Regions grow from the distance field, and that field is measured on the eroded area, so
    // these three calls must keep their order.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("could not erode by the agent radius", &ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not build the distance field", &ctx);
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("could not build regions", &ctx);

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("could not build contours", &ctx);
    if (cset->nconts == 0) return fail("no walkable polygons left (obstacles or the agent radius cover the whole ground)");
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("could not build the polygon mesh", &ctx);
    if (pmesh->npolys == 0) return fail("no walkable polygons left (obstacles or the agent radius cover the whole ground)");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("could not build the detail mesh", &ctx);

    // Detour's default filter rejects polygons whose flags are all zero.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kFlagWalk : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("Detour rejected the polygon mesh (too many vertices for one tile?)");

    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->m_mesh = dtAllocNavMesh();
    if (!mesh->m_mesh) {
        dtFree(data);
        return fail("out of memory for the Detour mesh");
    }
    // DT_TILE_FREE_DATA hands data to the mesh, but only once init succeeds. On failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->m_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not load the mesh data");
    }
    mesh->m_query = dtAllocNavMeshQuery();
    if (!mesh->m_query || dtStatusFailed(mesh->m_query->init(mesh->m_mesh, 4096))) return fail("could not create the mesh query");
    mesh->m_filter = std::make_unique<dtQueryFilter>();
    mesh->m_filter->setIncludeFlags(kFlagWalk);
    mesh->m_filter->setExcludeFlags(0);
    mesh->m_settings = s;
    // These are the padded grid bounds, not those of the ground: with the default cell height, a
    // flat field at y = 0 gets a minimum y of about -0.998.
    mesh->m_bmin = {pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    mesh->m_bmax = {pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
    mesh->m_polygon_count = pmesh->npolys;

    NavMeshBuildResult r;
    r.mesh = std::move(mesh);
    return r;
}

bool NavMesh::nearest_point(glm::vec3 p, glm::vec3& out, glm::vec3 half_extents) const {
    if (!finite(p)) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero ref when the box holds no polygon, so both are tested.
    // out is left untouched on failure.
    if (dtStatusFailed(m_query->findNearestPoly(&p.x, &half_extents.x, m_filter.get(), &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavMesh::is_on_mesh(glm::vec3 p, float tolerance) const {
    glm::vec3 q;
    // The vertical reach is at least the climb height, so a point slightly above or below the
    // surface still counts as on it.
    const glm::vec3 ext{tolerance, std::max(tolerance, m_settings.agent_max_climb), tolerance};
    if (!nearest_point(p, q, ext)) return false;
    // Detour picks polygons by their bounds, so the nearest point may lie outside the search box.
    // The sideways distance is therefore tested again.
    return std::abs(q.x - p.x) <= tolerance && std::abs(q.z - p.z) <= tolerance;
}

StraightPath NavMesh::find_path(glm::vec3 from, glm::vec3 to, glm::vec3 half_extents) const {
    StraightPath out;
    if (!finite(from) || !finite(to)) return out;
    dtPolyRef start = 0, end = 0;
    float spos[3], epos[3];
    // The status can be ignored because a failed search leaves the ref at 0, which the test below
    // turns into an empty path with status None.
    m_query->findNearestPoly(&from.x, &half_extents.x, m_filter.get(), &start, spos);
    m_query->findNearestPoly(&to.x, &half_extents.x, m_filter.get(), &end, epos);
    if (!start || !end) return out;

    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const dtStatus st = m_query->findPath(start, end, spos, epos, m_filter.get(), polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return out;

    float target[3] = {epos[0], epos[1], epos[2]};
    // findPath also succeeds when the end cannot be reached, giving the corridor to the polygon
    // nearest to it. A corridor cut off at kMaxPolys ends short of the goal as well, so both cases
    // count as partial.
    const bool partial = polys[npolys - 1] != end;
    // The straight path must end inside the corridor, so the goal is moved to the closest point on
    // its last polygon.
    if (partial) m_query->closestPointOnPoly(polys[npolys - 1], epos, target, nullptr);

    constexpr int kMaxPoints = 256;
    float pts[kMaxPoints * 3];
    int npts = 0;
    if (dtStatusFailed(m_query->findStraightPath(spos, target, polys, npolys, pts, nullptr, nullptr, &npts, kMaxPoints))) return out;
    out.points.reserve(static_cast<std::size_t>(npts));
    for (int i = 0; i < npts; ++i) out.points.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    out.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return out;
}

}  // namespace engine::nav
