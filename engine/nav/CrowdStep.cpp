// Our own crowd step over Detour's agents and corridors.
//
// Detour's dtCrowd::update is built for meshes that change under the agents and for a few dozen
// of them; a battle has thousands on a mesh baked once. Where its time went for 2,000 marching
// troops (instruction counts): half in straightening every agent's whole corridor every step (a
// straight leg across the field walks every portal to find no corner at all), a sixth in its
// hashed neighbour grid, a tenth each in re-validating every corridor and in walking agents that
// did not move along the surface. Here the steering itself is Detour's (the same smooth turn
// toward the next two corners, separation, sampled avoidance, acceleration limit, push-apart
// passes), but
//  - corners are found again every few steps, or every step near a turn or after the corridor
//    changed; between, the last corner follows the corridor's end as the target slides;
//  - neighbours come from a flat grid over the mesh bounds, counting-sorted each step;
//  - the mesh never changes, so corridors are never re-validated;
//  - an agent that did not move is not walked along the surface;
//  - paths are planned whole, a budget a step, from where the agent stands.
#include "engine/nav/Crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

namespace engine::nav {

namespace {

constexpr int kMaxCorridor = 256;
constexpr float kTopologyInterval = 0.5f;  // seconds an agent walks before its corridor is tidied
constexpr float kCollisionResolveFactor = 0.7f;

bool pending_state(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void Crowd::own_step(float dt) {
    ++m_steps;
    if (m_active.empty()) return;
    plan_requested_paths();
    optimize_one_topology(dt);
    find_neighbours();
    find_corners();
    steer(dt);
    resolve_collisions();
    move_along_corridors();
}

void Crowd::plan_requested_paths() {
    // Waiting agents are told by the packed target states (a removed or disabled slot's reads
    // none), so the turn round the slots reads no slot and no record until it finds one.
    int budget = m_settings.path_budget;
    const std::size_t n = m_slots.size();
    dtPolyRef* path = reinterpret_cast<dtPolyRef*>(m_path_buffer.data());
    const dtQueryFilter* filter = &m_mesh.default_filter();
    for (std::size_t k = 0; k < n && budget > 0; ++k) {
        const std::size_t i = (m_serve_cursor + k) % n;
        if (!pending_state(m_target_state[i])) continue;
        const Slot& s = m_slots[i];
        if (!s.live || s.dt_index < 0) continue;
        dtCrowdAgent* ag = agent(s);
        --budget;
        m_serve_cursor = i + 1;
        ag->targetReplanTime = 0.0f;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        int npath = 0;
        const dtStatus st = m_query->findPath(ag->corridor.getFirstPoly(), ag->targetRef, m_motion[i].pos, ag->targetPos, filter, path,
                                              &npath, kMaxCorridor);
        if (dtStatusFailed(st) || npath == 0) {
            ag->targetState = m_target_state[i] = DT_CROWDAGENT_TARGET_FAILED;
            continue;
        }
        float target[3];
        dtVcopy(target, ag->targetPos);
        const bool partial = path[npath - 1] != ag->targetRef;
        if (partial && dtStatusFailed(m_query->closestPointOnPoly(path[npath - 1], ag->targetPos, target, nullptr))) {
            ag->targetState = m_target_state[i] = DT_CROWDAGENT_TARGET_FAILED;
            continue;
        }
        ag->corridor.setCorridor(target, path, npath);
        pull_corridor(i, *ag);
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetState = m_target_state[i] = DT_CROWDAGENT_TARGET_VALID;
        m_motion[i].stale = true;
    }
}

void Crowd::optimize_one_topology(float dt) {
    // Pushes and slides leave a corridor with detours in it; tidy one agent's per step, the
    // longest-waiting walker from a rotating start, as Detour does.
    const std::size_t n = m_active.size();
    for (const std::uint32_t i : m_active) m_topology_wait[i] += dt;
    if (!m_settings.optimize_topology) return;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (m_topology_cursor + k) % n;
        const std::uint32_t i = m_active[j];
        if (m_target_state[i] != DT_CROWDAGENT_TARGET_VALID || m_topology_wait[i] < kTopologyInterval) continue;
        m_agents[j]->corridor.optimizePathTopology(m_query, &m_mesh.default_filter());
        pull_corridor(i, *m_agents[j]);
        m_topology_wait[i] = 0.0f;
        m_motion[i].stale = true;
        m_topology_cursor = j + 1;
        break;
    }
}

void Crowd::find_neighbours() {
    const std::size_t n = m_active.size();
    const int K = m_settings.max_neighbours;
    const glm::vec3 bmin = m_mesh.bounds_min(), bmax = m_mesh.bounds_max();
    // Cells of one touching distance: a push-only agent looks at its own and the next cells.
    m_cell = std::max(2.0f * m_settings.max_agent_radius, 0.25f);
    m_grid_w = std::max(1, static_cast<int>((bmax.x - bmin.x) / m_cell) + 1);
    m_grid_h = std::max(1, static_cast<int>((bmax.z - bmin.z) / m_cell) + 1);
    const std::size_t cells = static_cast<std::size_t>(m_grid_w) * static_cast<std::size_t>(m_grid_h);
    m_px.resize(n);
    m_pz.resize(n);
    m_py.resize(n);
    m_ph.resize(n);
    m_range.resize(n);
    m_cell_of.resize(n);
    m_cell_start.assign(cells + 1, 0);
    m_cell_items.resize(n);
    auto cx_of = [&](float x) { return std::clamp(static_cast<int>((x - bmin.x) / m_cell), 0, m_grid_w - 1); };
    auto cz_of = [&](float z) { return std::clamp(static_cast<int>((z - bmin.z) / m_cell), 0, m_grid_h - 1); };
    for (std::size_t k = 0; k < n; ++k) {
        const Motion& m = m_motion[m_active[k]];
        m_px[k] = m.pos[0];
        m_pz[k] = m.pos[2];
        m_py[k] = m.pos[1];
        m_ph[k] = m.half_height;
        m_range[k] = m.range;
        const std::uint32_t c = static_cast<std::uint32_t>(cz_of(m_pz[k]) * m_grid_w + cx_of(m_px[k]));
        m_cell_of[k] = c;
        ++m_cell_start[c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) m_cell_start[c + 1] += m_cell_start[c];
    {
        // Fill in slot order within each cell, so neighbour lists never depend on hashing.
        std::vector<std::uint32_t>& fill = m_neis;  // borrowed as scratch before it is filled
        fill.assign(m_cell_start.begin(), m_cell_start.end() - 1);
        for (std::size_t k = 0; k < n; ++k) m_cell_items[fill[m_cell_of[k]]++] = static_cast<std::uint32_t>(k);
    }
    m_neis.assign(n * static_cast<std::size_t>(std::max(K, 1)), 0);
    m_nneis.assign(n, 0);
    if (K == 0) return;
    for (std::size_t k = 0; k < n; ++k) {
        const float range = m_range[k];
        const float r2 = range * range;
        const float x = m_px[k], z = m_pz[k];
        const int x0 = cx_of(x - range), x1 = cx_of(x + range);
        const int z0 = cz_of(z - range), z1 = cz_of(z + range);
        std::uint32_t* out = &m_neis[k * static_cast<std::size_t>(K)];
        float dist[8];
        int count = 0;
        for (int cz = z0; cz <= z1; ++cz) {
            const std::uint32_t row = static_cast<std::uint32_t>(cz * m_grid_w);
            for (std::uint32_t it = m_cell_start[row + static_cast<std::uint32_t>(x0)],
                               end = m_cell_start[row + static_cast<std::uint32_t>(x1) + 1];
                 it < end; ++it) {
                const std::uint32_t j = m_cell_items[it];
                if (j == k) continue;
                const float dx = m_px[j] - x, dz = m_pz[j] - z;
                const float d2 = dx * dx + dz * dz;
                if (d2 >= r2) continue;
                if (std::abs(m_py[j] - m_py[k]) >= m_ph[j] + m_ph[k]) continue;
                // Insert into the nearest-K list.
                int at = count;
                while (at > 0 && dist[at - 1] > d2) --at;
                if (at >= K) continue;
                const int last = std::min(count, K - 1);
                for (int m = last; m > at; --m) {
                    dist[m] = dist[m - 1];
                    out[m] = out[m - 1];
                }
                dist[at] = d2;
                out[at] = j;
                count = std::min(count + 1, K);
            }
        }
        m_nneis[k] = static_cast<std::uint8_t>(count);
    }
}

void Crowd::find_corners() {
    const std::size_t n = m_active.size();
    const float near2 = m_settings.corner_refresh_distance * m_settings.corner_refresh_distance;
    const std::uint64_t every = static_cast<std::uint64_t>(m_settings.corner_refresh_steps);
    const dtQueryFilter* filter = &m_mesh.default_filter();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = m_active[k];
        const unsigned char state = m_target_state[i];
        if (state == DT_CROWDAGENT_TARGET_NONE || state == DT_CROWDAGENT_TARGET_VELOCITY) continue;
        Motion& m = m_motion[i];
        if (!m.has_corridor) continue;
        Corners& c = m_corners[m_dt_of[k]];
        bool refresh = m.stale || c.n == 0 || (m_steps + i) % every == 0;
        if (!refresh && !(c.flags[0] & DT_STRAIGHTPATH_END)) refresh = dtVdist2DSqr(m.pos, c.verts) < near2;
        if (refresh) {
            dtCrowdAgent* ag = m_agents[k];
            dtPolyRef polys[DT_CROWDAGENT_MAX_CORNERS];  // only off-mesh links would need them; this mesh has none
            c.n = ag->corridor.findCorners(c.verts, c.flags, polys, DT_CROWDAGENT_MAX_CORNERS, m_query, filter);
            if ((m.update_flags & DT_CROWD_OPTIMIZE_VIS) && c.n > 0) {
                const float* next = &c.verts[dtMin(1, c.n - 1) * 3];
                ag->corridor.optimizePathVisibility(next, ag->params.pathOptimizationRange, m_query, filter);
                pull_corridor(i, *ag);
            }
            m.stale = false;
        } else if (c.flags[c.n - 1] & DT_STRAIGHTPATH_END) {
            // The target slides a little each step as troops chase their enemy.
            dtVcopy(&c.verts[(c.n - 1) * 3], &m_goal[i * 3]);
        }
    }
}

void Crowd::steer(float dt) {
    const std::size_t n = m_active.size();
    const int K = m_settings.max_neighbours;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = m_active[k];
        Motion& ag = m_motion[i];
        if (m_target_state[i] == DT_CROWDAGENT_TARGET_NONE) {
            // Standing: a stand zeroed the wish to move; keep whatever is left of it.
        } else if (const Corners& c = m_corners[m_dt_of[k]]; c.n == 0) {
            dtVset(ag.dvel, 0, 0, 0);
            ag.desired_speed = 0.0f;
        } else {
            // Detour's smooth steer: aim between the next corner and the one after, so the
            // agent rounds a turn instead of touching its vertex.
            const float* p0 = c.verts;
            const float* p1 = &c.verts[dtMin(1, c.n - 1) * 3];
            float dir0[3], dir1[3], dir[3];
            dtVsub(dir0, p0, ag.pos);
            dtVsub(dir1, p1, ag.pos);
            dir0[1] = dir1[1] = 0.0f;
            const float len0 = dtVlen(dir0), len1 = dtVlen(dir1);
            if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
            dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
            dir[1] = 0.0f;
            dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
            dtVnormalize(dir);
            const float slow = ag.radius * 2.0f;
            float toGoal = slow;
            if (c.flags[c.n - 1] & DT_STRAIGHTPATH_END) toGoal = dtMin(dtVdist2D(ag.pos, &c.verts[(c.n - 1) * 3]), slow);
            ag.desired_speed = ag.max_speed;
            dtVscale(ag.dvel, dir, ag.desired_speed * (slow > 0.0f ? toGoal / slow : 1.0f));
        }
        const std::uint32_t* neis = &m_neis[k * static_cast<std::size_t>(std::max(K, 1))];
        const int nn = m_nneis[k];
        if ((ag.update_flags & DT_CROWD_SEPARATION) && nn > 0) {
            const float sepDist = ag.range;
            const float invSep = 1.0f / sepDist;
            const float sepWeight = m_agents[k]->params.separationWeight;
            float disp[3] = {0, 0, 0};
            float w = 0.0f;
            for (int e = 0; e < nn; ++e) {
                const Motion& nei = m_motion[m_active[neis[e]]];
                float diff[3];
                dtVsub(diff, ag.pos, nei.pos);
                diff[1] = 0.0f;
                const float d2 = dtVlenSqr(diff);
                if (d2 < 0.00001f || d2 > sepDist * sepDist) continue;
                const float d = std::sqrt(d2);
                const float weight = sepWeight * (1.0f - dtSqr(d * invSep));
                dtVmad(disp, disp, diff, weight / d);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dtVmad(ag.dvel, ag.dvel, disp, 1.0f / w);
                const float speed2 = dtVlenSqr(ag.dvel), desired2 = dtSqr(ag.desired_speed);
                if (speed2 > desired2) dtVscale(ag.dvel, ag.dvel, desired2 / speed2);
            }
        }
        float nvel[3];
        if ((ag.update_flags & DT_CROWD_OBSTACLE_AVOIDANCE) && m_avoid) {
            // Walls near the agent, refreshed once it has moved a quarter of its range.
            dtCrowdAgent* rec = m_agents[k];
            const float updateThr = ag.range * 0.25f;
            if (dtVdist2DSqr(ag.pos, rec->boundary.getCenter()) > dtSqr(updateThr) || rec->boundary.getSegmentCount() == 0)
                rec->boundary.update(rec->corridor.getFirstPoly(), ag.pos, ag.range, m_query, &m_mesh.default_filter());
            m_avoid->reset();
            for (int e = 0; e < nn; ++e) {
                const Motion& nei = m_motion[m_active[neis[e]]];
                m_avoid->addCircle(nei.pos, nei.radius, nei.vel, nei.dvel);
            }
            for (int j = 0; j < rec->boundary.getSegmentCount(); ++j) {
                const float* seg = rec->boundary.getSegment(j);
                if (dtTriArea2D(ag.pos, seg, seg + 3) < 0.0f) continue;
                m_avoid->addSegment(seg, seg + 3);
            }
            const dtObstacleAvoidanceParams* params = m_crowd->getObstacleAvoidanceParams(rec->params.obstacleAvoidanceType);
            m_avoid->sampleVelocityAdaptive(ag.pos, ag.radius, ag.desired_speed, ag.vel, ag.dvel, nvel, params, nullptr);
        } else {
            dtVcopy(nvel, ag.dvel);
        }
        // Acceleration limit, then move.
        const float maxDelta = ag.max_acceleration * dt;
        float dv[3];
        dtVsub(dv, nvel, ag.vel);
        const float ds = dtVlen(dv);
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(ag.vel, ag.vel, dv);
        if (dtVlen(ag.vel) > 0.0001f)
            dtVmad(ag.pos, ag.pos, ag.vel, dt);
        else
            dtVset(ag.vel, 0, 0, 0);
    }
}

void Crowd::resolve_collisions() {
    // Detour averages each agent's pushes and splits every overlap evenly, so troops walking up
    // behind a standing line shove it into the enemy's and the two armies sink into each other.
    // Here the pushes add up (bounded by the deepest overlap), and an agent that stands (no
    // target, or arrived) gives way only a little: walkers are stopped by a standing line and
    // slide along it instead of walking through it.
    const std::size_t n = m_active.size();
    const int K = std::max(m_settings.max_neighbours, 1);
    m_disp.resize(n * 2);
    m_mobility.resize(n);
    m_push.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Motion& ag = m_motion[m_active[k]];
        const bool standing = m_target_state[m_active[k]] == DT_CROWDAGENT_TARGET_NONE && dtVlenSqr(ag.dvel) < 1e-6f;
        m_mobility[k] = standing ? m_settings.standing_give : 1.0f;
        m_push[k] = {ag.pos[0], ag.pos[2], ag.radius, ag.dvel[0], ag.dvel[2]};
    }
    for (int iter = 0; iter < m_settings.collision_iterations; ++iter) {
        for (std::size_t k = 0; k < n; ++k) {
            const PushState& ag = m_push[k];
            const std::uint32_t* neis = &m_neis[k * static_cast<std::size_t>(K)];
            float dx = 0.0f, dz = 0.0f, deepest = 0.0f;
            for (int i = 0; i < m_nneis[k]; ++i) {
                const std::uint32_t j = neis[i];
                const PushState& nei = m_push[j];
                float ex = ag.x - nei.x, ez = ag.z - nei.z;
                const float d2 = ex * ex + ez * ez;
                const float reach = ag.radius + nei.radius;
                if (d2 >= reach * reach) continue;
                const float d = std::sqrt(d2);
                const float both = m_mobility[k] + m_mobility[j];
                const float share = both > 0.0f ? m_mobility[k] / both : 0.5f;
                const float depth = (reach - d) * share;
                if (d < 0.0001f) {
                    // On top of each other: split sideways to the wish to move, opposite ways.
                    ex = k > j ? -ag.vz : ag.vz;
                    ez = k > j ? ag.vx : -ag.vx;
                    const float len = std::sqrt(ex * ex + ez * ez);
                    if (len < 0.0001f)
                        ex = k > j ? -1.0f : 1.0f, ez = 0.0f;
                    else
                        ex /= len, ez /= len;
                } else {
                    ex /= d;
                    ez /= d;
                }
                dx += ex * depth * kCollisionResolveFactor;
                dz += ez * depth * kCollisionResolveFactor;
                deepest = std::max(deepest, depth);
            }
            const float len = std::sqrt(dx * dx + dz * dz);
            if (len > deepest && len > 0.0f) {
                dx *= deepest / len;
                dz *= deepest / len;
            }
            m_disp[k * 2] = dx;
            m_disp[k * 2 + 1] = dz;
        }
        for (std::size_t k = 0; k < n; ++k) {
            m_push[k].x += m_disp[k * 2];
            m_push[k].z += m_disp[k * 2 + 1];
        }
    }
    if (m_settings.collision_iterations > 0)
        for (std::size_t k = 0; k < n; ++k) {
            Motion& m = m_motion[m_active[k]];
            m.pos[0] = m_push[k].x;
            m.pos[2] = m_push[k].z;
        }
}

void Crowd::move_along_corridors() {
    // The last pass: the corridor follows the agent, and arrival is checked, agent by agent (none
    // of it reads another agent).
    const dtQueryFilter* filter = &m_mesh.default_filter();
    const std::size_t n = m_active.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = m_active[k];
        Motion& m = m_motion[i];
        const float* at = &m_start[i * 3];
        const unsigned char state = m_target_state[i];
        const bool no_target = state == DT_CROWDAGENT_TARGET_NONE || state == DT_CROWDAGENT_TARGET_VELOCITY;
        const bool moved = dtVdist2DSqr(m.pos, at) > 1e-12f;
        if (!moved && (!no_target || m.at_rest)) {
            // Standing still and not pushed, its corridor already as this pass would leave it:
            // only the height comes back from where the corridor stands.
            dtVcopy(m.pos, at);
        } else {
            dtCrowdAgent* ag = m_agents[k];
            if (moved) ag->corridor.movePosition(m.pos, m_query, filter);
            dtVcopy(m.pos, ag->corridor.getPos());
            if (no_target) {
                ag->corridor.reset(ag->corridor.getFirstPoly(), m.pos);
                ag->partial = false;
            }
            pull_corridor(i, *ag);
            m.at_rest = no_target;
        }
        Slot& s = m_slots[i];
        if (s.has_destination && !s.arrived && !s.unreachable) {
            const Corners& c = m_corners[m_dt_of[k]];
            check_arrival(s, c.verts, c.flags, c.n);
        }
        s.position = {m.pos[0], m.pos[1], m.pos[2]};
    }
}

}  // namespace engine::nav
