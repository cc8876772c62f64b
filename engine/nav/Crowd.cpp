/*
 * Keeps agents walking on a navigation mesh by wrapping a Detour crowd behind generation-checked
 * handles. A handle leads to a slot holding the caller's parameters and destination; an enabled
 * slot also owns a Detour agent, whose hot values are mirrored in packed arrays indexed by slot. A
 * new destination is snapped to the mesh, then met by the cheapest means that works: standing
 * still, sliding the corridor's end or asking for a full path. step() retries postponed
 * destinations, moves the agents and checks arrivals. Code that changes a Detour agent must
 * refresh the mirrors through the pull functions, and code that moves agents or paths must bump
 * m_stamp.
 */
#include "engine/nav/Crowd.h"

#include "engine/core/Log.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::nav {

// The path buffer is reinterpreted as an array of dtPolyRef and snap results are stored as 32-bit
// values, so a Detour build with 64-bit refs must fail here rather than corrupt paths.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "Crowd keeps poly refs as 32-bit values");

namespace {

constexpr int kMaxCorridor = 256;        // dtCrowd's own corridor capacity
constexpr float kArriveEpsilon = 0.05f;  // a stopping distance of 0 still has to end somewhere

glm::vec3 v3(const float* p) { return {p[0], p[1], p[2]}; }

// NaN and infinity are turned away before they reach Detour or a cached position, where they would
// spread into every later distance.
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A target in one of these states has been asked for, but no finished path to it exists yet.
bool pending_state(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The distance from the target at which an agent counts as there: a stopping distance of 1.5 gives
// 1.5, while 0 gives 0.05.
float arrive_distance(const AgentParams& p) { return std::max(p.stopping_distance, kArriveEpsilon); }

}  // namespace

// Clamps the settings before anything is sized by them. If the crowd or query cannot be made, both
// pointers stay null: add() then hands out only empty handles and step() returns at once, so the
// other methods find no live slot to work on.
Crowd::Crowd(const NavMesh& mesh, const CrowdSettings& settings) : m_mesh(mesh), m_settings(settings) {
    m_settings.max_agents = std::max(1, m_settings.max_agents);
    m_crowd = dtAllocCrowd();
    m_query = dtAllocNavMeshQuery();
    if (!m_crowd || !m_query || !m_crowd->init(m_settings.max_agents, m_settings.max_agent_radius, mesh.detour_mesh()) ||
        dtStatusFailed(m_query->init(mesh.detour_mesh(), 4096))) {
        // Only allocation can fail here; there is no sensible game without a crowd.
        log::error("navigation crowd: out of memory for ", m_settings.max_agents, " agents");
        // Detour's free functions accept null, so it does not matter which of the two allocations
        // failed.
        dtFreeCrowd(m_crowd);
        dtFreeNavMeshQuery(m_query);
        m_crowd = nullptr;
        m_query = nullptr;
        return;
    }
    // The crowd's filter 0 is what every agent uses; match the mesh's polygon flags.
    *m_crowd->getEditableFilter(0) = mesh.default_filter();

    // Avoidance slots, one per quality level above None (Detour's sampling presets).
    const struct { unsigned char divs, rings, depth; } presets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 2}, {7, 3, 3}};
    // Starts from slot 0's values and overwrites the same four fields each time, so it does no
    // harm that slot 0 itself is changed in the first round. push_params() picks a slot by the
    // avoidance level minus one.
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *m_crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i].divs;
        p.adaptiveRings = presets[i].rings;
        p.adaptiveDepth = presets[i].depth;
        m_crowd->setObstacleAvoidanceParams(i, &p);
    }
    m_avoid = dtAllocObstacleAvoidanceQuery();
    // Losing this query is not fatal: the crowd stays usable and m_avoid is left null.
    if (!m_avoid || !m_avoid->init(8, 16)) {
        log::error("navigation crowd: out of memory for avoidance");
        dtFreeObstacleAvoidanceQuery(m_avoid);
        m_avoid = nullptr;
    }
    // The upper limit of 8 matches the number of circles the avoidance query above was sized for;
    // raise both together.
    m_settings.max_neighbours = std::clamp(m_settings.max_neighbours, 0, 8);
    m_settings.corner_refresh_steps = std::max(1, m_settings.corner_refresh_steps);
    // Maps a Detour index back to its slot; 0xffffffff marks an index that no slot holds. Detour
    // indices and slot indices are different numberings, and m_corners goes by the Detour one.
    m_dt_to_slot.assign(static_cast<std::size_t>(m_settings.max_agents), 0xffffffffu);
    m_corners.resize(static_cast<std::size_t>(m_settings.max_agents));
    // Two corridors long: serve_path_requests() searches into the second half while it joins the
    // result in the first.
    m_path_buffer.resize(kMaxCorridor * 2);
}

Crowd::~Crowd() {
    dtFreeObstacleAvoidanceQuery(m_avoid);
    dtFreeCrowd(m_crowd);
    dtFreeNavMeshQuery(m_query);
}

// Turns a handle into its slot, or null when it is stale. A handle with generation 1 stops
// matching once remove() has raised the slot's generation to 2, even after the slot is taken by
// another agent.
Crowd::Slot* Crowd::slot(AgentId id) {
    if (id.index >= m_slots.size()) return nullptr;
    Slot& s = m_slots[id.index];
    return s.live && s.generation == id.generation ? &s : nullptr;
}

const Crowd::Slot* Crowd::slot(AgentId id) const { return const_cast<Crowd*>(this)->slot(id); }

// Null for a disabled slot, which keeps its handle and parameters but has no Detour agent.
dtCrowdAgent* Crowd::agent(const Slot& s) const { return s.dt_index >= 0 ? m_crowd->getEditableAgent(s.dt_index) : nullptr; }

bool Crowd::valid(AgentId id) const { return slot(id) != nullptr; }

// Finds the mesh point nearest to p inside a box reaching extents to each side. On false, ref and
// out are left as they were.
bool Crowd::snap(glm::vec3 p, glm::vec3 extents, std::uint32_t& ref, glm::vec3& out) const {
    if (!finite(p)) return false;
    dtPolyRef r = 0;
    float nearest[3];
    // Detour reports success with a ref of 0 when the box holds no polygon, so the status alone is
    // not enough.
    if (dtStatusFailed(m_query->findNearestPoly(&p.x, &extents.x, &m_mesh.default_filter(), &r, nearest)) || !r) return false;
    ref = r;
    out = v3(nearest);
    return true;
}

// Answers from the slot's own cache while the destination is unchanged, then from the table shared
// by all agents, and only then searches the mesh. Failures are remembered as well as hits. The
// answers hold only as long as the mesh and the search extents stay the same.
bool Crowd::snap_destination(Slot& s, std::uint32_t& ref, glm::vec3& out) const {
    // Bit for bit, not ==: the cached answer must be the one the look-up would give.
    if (!s.snap_known ||
        std::memcmp(&s.snap_for, &s.destination, sizeof s.destination) != 0) {  // NOLINT(bugprone-suspicious-memory-comparison)
        s.snap_found = snap_destination_point(s.destination, s.snap_ref, s.snap_point);
        s.snap_for = s.destination;
        s.snap_known = true;
    }
    if (s.snap_found) {
        ref = s.snap_ref;
        out = s.snap_point;
    }
    return s.snap_found;
}

// A direct-mapped table: each point has one possible entry, and a different point hashing there
// simply replaces it. Many agents sent to the same point thus share one search. The method is
// const but writes the table, so calls must not overlap on several threads.
bool Crowd::snap_destination_point(glm::vec3 p, std::uint32_t& ref, glm::vec3& out) const {
    std::uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    // Any mix of the three coordinates' bits does; equal points land on one entry.
    std::uint32_t h = bits[0] * 0x9e3779b1u;
    h = (h ^ (h >> 15) ^ bits[1]) * 0x85ebca6bu;
    h = (h ^ (h >> 13) ^ bits[2]) * 0xc2b2ae35u;
    h ^= h >> 16;
    if (m_snap_memo.empty()) m_snap_memo.resize(kSnapMemoSize);
    // The mask picks a valid entry only because the table size is a power of two.
    SnapMemo& m = m_snap_memo[h & (kSnapMemoSize - 1)];
    // Bit for bit, not ==: the remembered answer must be the one the look-up would give.
    if (!m.used || std::memcmp(&m.point, &p, sizeof p) != 0) {  // NOLINT(bugprone-suspicious-memory-comparison)
        m.point = p;
        m.used = true;
        // The entry is cleared first because a failed snap() writes nothing, which would leave the
        // previous point's answer behind.
        m.ref = 0;
        m.snapped = glm::vec3(0.0f);
        // The second search box is tried only when the first one finds nothing, so a point close
        // to the mesh costs a single search.
        m.found =
            snap(p, m_settings.spawn_search_extents, m.ref, m.snapped) || snap(p, m_settings.destination_search_extents, m.ref, m.snapped);
    }
    if (m.found) {
        ref = m.ref;
        out = m.snapped;
    }
    return m.found;
}

// Translates the slot's parameters into Detour's form, then reads them back into the mirror. A
// disabled slot is skipped: its parameters wait in the slot until add_detour_agent() pushes them.
void Crowd::push_params(const Slot& s) {
    if (s.dt_index < 0) return;
    const AgentParams& a = s.params;
    dtCrowdAgentParams p{};
    // The crowd was initialised for max_agent_radius, so no agent may be larger. The slot keeps
    // the value the caller asked for.
    p.radius = std::clamp(a.radius, 0.01f, m_settings.max_agent_radius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    // Stopping works through a maximum speed of 0, so the target and path survive and the agent
    // walks on when released.
    p.maxSpeed = s.stopped ? 0.0f : std::max(a.speed, 0.0f);
    // How far the agent looks for neighbours and walls, in multiples of its radius: avoidance
    // decides first, then separation, then plain collision. A radius of 0.5 with a factor of 4
    // gives a range of 2.
    p.collisionQueryRange = p.radius * (a.avoidance != Avoidance::None ? m_settings.avoidance_query_factor
                                        : a.separation_weight > 0.0f   ? m_settings.separation_query_factor
                                                                       : m_settings.collision_query_factor);
    p.pathOptimizationRange = p.radius * m_settings.path_optimization_factor;
    p.separationWeight = a.separation_weight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    if (m_settings.optimize_visibility) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (m_settings.optimize_topology) p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    if (a.separation_weight > 0.0f) p.updateFlags |= DT_CROWD_SEPARATION;
    if (a.avoidance != Avoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Level 1 uses preset slot 0 and level 4 uses slot 3, in the order the constructor filled
        // them.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.avoidance) - 1);
    }
    p.queryFilterType = 0;
    m_crowd->updateAgentParameters(s.dt_index, &p);
    pull_params(s);
}

// Copies from Detour's agent rather than from the slot, so the mirror holds the clamped values
// actually in force. The slot must be enabled, as agent() is dereferenced unchecked.
void Crowd::pull_params(const Slot& s) {
    const dtCrowdAgentParams& p = agent(s)->params;
    Motion& m = motion(s);
    m.radius = p.radius;
    m.max_speed = p.maxSpeed;
    m.max_acceleration = p.maxAcceleration;
    m.range = p.collisionQueryRange;
    m.half_height = p.height * 0.5f;
    m.update_flags = p.updateFlags;
}

void Crowd::pull_target(const Slot& s) { m_target_state[index_of(s)] = agent(s)->targetState; }

// Refreshes the whole moving part of the mirror from Detour: position, velocities, target state
// and corridor. Needed after Detour itself has moved the agent or when a new one was added.
void Crowd::pull_motion(const Slot& s) {
    const dtCrowdAgent* ag = agent(s);
    Motion& m = motion(s);
    dtVcopy(m.pos, ag->npos);
    dtVcopy(m.vel, ag->vel);
    dtVcopy(m.dvel, ag->dvel);
    m.desired_speed = ag->desiredSpeed;
    pull_target(s);
    pull_corridor(index_of(s), *ag);
}

// Must follow each change to an agent's corridor, since slide_target() and check_arrival() read
// the corridor's end from m_goal instead of from Detour. Start and goal take three floats per
// slot, so slot 2 begins at element 6. A changed corridor also ends any rest.
void Crowd::pull_corridor(std::size_t slot_index, const dtCrowdAgent& ag) {
    Motion& m = m_motion[slot_index];
    m.has_corridor = ag.corridor.getPathCount() > 0;
    m.at_rest = false;
    dtVcopy(&m_start[slot_index * 3], ag.corridor.getPos());
    dtVcopy(&m_goal[slot_index * 3], ag.corridor.getTarget());
}

// Shared by add() and enable(). Returns the Detour index, or -1 with the slot still disabled when
// there is no ground nearby or the crowd is full. The caller records the index in m_dt_to_slot.
int Crowd::add_detour_agent(Slot& s, glm::vec3 position) {
    std::uint32_t ref = 0;
    glm::vec3 snapped;
    if (!snap(position, m_settings.spawn_search_extents, ref, snapped)) {
        log::warn("navigation: no walkable ground within (", m_settings.spawn_search_extents.x, ", ", m_settings.spawn_search_extents.y,
                  ", ", m_settings.spawn_search_extents.z, ") of (", position.x, ", ", position.y, ", ", position.z, "); agent not placed");
        return -1;
    }
    dtCrowdAgentParams p{};
    // Provisional size, just enough for addAgent(); push_params() below replaces it with the
    // slot's own values.
    p.radius = 0.5f;
    p.height = 2.0f;
    const int idx = m_crowd->addAgent(&snapped.x, &p);
    if (idx < 0) {
        log::warn("navigation: crowd is full (", m_settings.max_agents, " agents); agent not placed");
        return -1;
    }
    // Set before the pull and push calls, which find the Detour agent through this index.
    s.dt_index = idx;
    // Detour snaps the point once more; the record is where the agent stands.
    const dtCrowdAgent* ag = m_crowd->getAgent(idx);
    s.position = v3(ag->npos);
    // Our own step keeps the topology wait out of the record. (Its corners stay by Detour's index:
    // a re-used record keeps its last agent's, and so do they.)
    m_topology_wait[index_of(s)] = ag->topologyOptTime;
    pull_motion(s);
    push_params(s);
    return idx;
}

// Takes the most recently freed slot, or grows all per-slot arrays together so that one index fits
// them all. An empty handle means the agent could not be placed.
AgentId Crowd::add(glm::vec3 position, const AgentParams& params) {
    if (!m_crowd) return {};
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_motion.emplace_back();
        m_topology_wait.push_back(0.0f);
        m_target_state.push_back(0);
        m_goal.insert(m_goal.end(), 3, 0.0f);
        m_start.insert(m_start.end(), 3, 0.0f);
        m_enabled_generation.push_back(0);
    }
    Slot& s = m_slots[index];
    // The generation must outlive the reset: starting it afresh would make handles to the slot's
    // earlier agents valid again.
    const std::uint32_t gen = s.generation;
    s = Slot{};
    m_motion[index] = Motion{};
    s.generation = gen;
    s.params = params;
    if (params.radius > m_settings.max_agent_radius)
        log::warn("navigation: agent radius ", params.radius, " above the crowd's maximum ", m_settings.max_agent_radius, "; clamped");
    if (add_detour_agent(s, position) < 0) {
        // No handle was given out for this use, so the slot goes back without raising its
        // generation.
        m_free.push_back(index);
        return {};
    }
    s.live = true;
    m_enabled_generation[index] = s.generation;
    m_dt_to_slot[static_cast<std::size_t>(s.dt_index)] = index;
    ++m_live;
    ++m_stamp;
    return AgentId{index, s.generation};
}

// Ends the handle for good, unlike disable(). A disabled agent has already given up its Detour
// index, so only the slot is released then.
bool Crowd::remove(AgentId id) {
    Slot* s = slot(id);
    if (!s) return false;
    if (s->dt_index >= 0) {
        m_crowd->removeAgent(s->dt_index);
        m_dt_to_slot[static_cast<std::size_t>(s->dt_index)] = 0xffffffffu;
    }
    s->live = false;
    s->dt_index = -1;
    // Zero matches no handle in enabled_handle(), which closes the fast path that position() and
    // velocity() take.
    m_enabled_generation[id.index] = 0;
    m_target_state[id.index] = DT_CROWDAGENT_TARGET_NONE;
    ++s->generation;  // every handle to this use of the slot now reads invalid
    m_free.push_back(id.index);
    --m_live;
    ++m_stamp;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Destinations

void Crowd::stand(Slot& s) {
    // Drops the move target and zeroes the velocities in Detour and in the mirror alike, since
    // both are read later. The arrived and destination flags are left to the caller, because
    // arriving, failing and resetting each need different ones.
    dtCrowdAgent* ag = agent(s);
    if (!ag) return;
    m_crowd->resetMoveTarget(s.dt_index);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    Motion& m = motion(s);
    dtVset(m.vel, 0, 0, 0);
    dtVset(m.dvel, 0, 0, 0);
    m.desired_speed = 0.0f;
    pull_target(s);
}

// Starts a full path search. The slot keeps two points: target is the snapped one, used for
// arrival, and requested is the raw destination, against which apply_destination() measures later
// moves.
void Crowd::request(Slot& s, std::uint32_t ref, glm::vec3 snapped) {
    m_crowd->requestMoveTarget(s.dt_index, ref, &snapped.x);
    pull_target(s);
    s.target = snapped;
    s.requested = s.destination;
    s.arrived = false;
    s.dirty = false;
    s.last_request_time = m_time;
}

bool Crowd::slide_target(Slot& s, glm::vec3 snapped, float limit) {
    // Only short slides: the surface walk below visits a handful of polygons, and a chain cut
    // short would leave a corridor with a hole in it.
    // Told from the packed corridor end first: most slides asked for are too long.
    if (!motion(s).has_corridor || glm::distance(v3(&m_goal[index_of(s) * 3]), snapped) > limit) return false;
    // From here on the search works on copies, so each early return leaves the agent's corridor as
    // it was and the caller can fall back to a path search.
    dtCrowdAgent* ag = agent(s);
    const dtPathCorridor& c = ag->corridor;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    const dtStatus st = m_query->moveAlongSurface(c.getLastPoly(), c.getTarget(), &snapped.x, &m_mesh.default_filter(), result, visited,
                                                  &nvisited, kMaxVisited);
    // A full visited buffer means more than 16 polygons were crossed and the chain is incomplete.
    if (dtStatusFailed(st) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL) || nvisited == 0) return false;
    // Blocked by a wall on the way: the corridor end would not be where we want to go.
    const float dx = result[0] - snapped.x, dz = result[2] - snapped.z;
    // Only x and z are compared, because the surface walk does not settle the height. Ending 0.02
    // short gives 0.0004 against a limit of 0.0001 and is refused.
    if (dx * dx + dz * dz > 0.01f * 0.01f) return false;

    dtPolyRef* path = reinterpret_cast<dtPolyRef*>(m_path_buffer.data());
    const int npath = c.getPathCount();
    std::copy(c.getPath(), c.getPath() + npath, path);
    // Joins the walked polygons to the corridor where the two last share a polygon, so sliding
    // backwards shortens the path instead of doubling it.
    const int merged = dtMergeCorridorEndMoved(path, npath, kMaxCorridor, visited, nvisited);
    if (merged <= 0) return false;
    float h = snapped.y;
    if (dtStatusSucceed(m_query->getPolyHeight(path[merged - 1], result, &h))) result[1] = h;
    ag->corridor.setCorridor(result, path, merged);
    pull_corridor(index_of(s), *ag);
    // These are the fields Detour's own planner would set. Marking the target valid, with no
    // replan and no queued request, keeps an older search from replacing the corridor just made.
    dtVcopy(ag->targetPos, result);
    ag->targetRef = path[merged - 1];
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    pull_target(s);
    ag->targetReplan = false;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    s.target = v3(result);
    s.arrived = false;
    s.requested = s.destination;
    s.dirty = false;
    return true;
}

bool Crowd::walk_from_here(Slot& s, glm::vec3 snapped) {
    // An agent standing at its goal has a one-polygon corridor at its feet (the crowd trims it).
    // Starting from that corridor and sliding its end costs a short surface walk instead of a
    // path search, which is what a troop next to a slowly moving enemy needs many times a second.
    Motion& m = motion(s);
    // Only an agent without a target qualifies; a walking one would lose its present path to the
    // reset below.
    if (m_target_state[index_of(s)] != DT_CROWDAGENT_TARGET_NONE || !m.has_corridor) return false;
    dtCrowdAgent* ag = agent(s);
    ag->corridor.reset(ag->corridor.getFirstPoly(), m.pos);
    pull_corridor(index_of(s), *ag);
    m.stale = true;
    // The agent may have stopped a full arrival distance short of its old target, so that much is
    // added to the limit: 2 for replanning and 1.5 for stopping allow a slide of 3.5.
    if (slide_target(s, snapped, m_settings.replan_distance + arrive_distance(s.params))) return true;
    m_crowd->resetMoveTarget(s.dt_index);  // which also zeroes the wish to move
    dtVset(m.dvel, 0, 0, 0);
    pull_target(s);
    return false;
}

void Crowd::apply_destination(Slot& s) {
    // Decides how to meet s.destination: ignore a tiny move, stand if nothing walkable is near,
    // stay put if still in reach, slide the path's end, postpone, or request a new path.
    // Postponing leaves dirty set, and step() calls again on the next frame.
    dtCrowdAgent* ag = agent(s);
    if (!ag) return;
    const float moved = glm::distance(s.destination, s.requested);
    // A last_request_time of -1e9 means that nothing has been requested for this destination yet,
    // so the comparison with requested would be meaningless.
    const bool applied = s.last_request_time > -1e8f;
    // The move is measured from the last accepted destination, not from the last call, so small
    // moves add up. With a threshold of 0.25 and steps of 0.1, the first two are ignored and the
    // third, at 0.3, goes through.
    if (applied && !s.unreachable && moved <= m_settings.retarget_threshold) {
        s.dirty = false;
        return;
    }
    std::uint32_t ref = 0;
    glm::vec3 snapped;
    if (!snap_destination(s, ref, snapped)) {
        // Nothing walkable near the point: stand rather than walk toward an old target.
        if (!s.unreachable)
            log::warn("navigation: destination (", s.destination.x, ", ", s.destination.y, ", ", s.destination.z,
                      ") is not near the navigation mesh");
        // Set after the check above, so the warning appears once and not on each retry that step()
        // makes.
        s.unreachable = true;
        s.dirty = false;
        s.arrived = false;
        s.requested = s.destination;
        s.last_request_time = m_time;
        stand(s);
        return;
    }
    s.unreachable = false;
    const float* at = motion(s).pos;
    const glm::vec3 pos = v3(at);

    if (s.arrived) {
        // Still in reach of the new point and nothing in between: keep standing. Otherwise a
        // troop hitting a slowly moving enemy would re-plan every other frame.
        float t = 0.0f, hitNormal[3];
        dtPolyRef visited[16];
        int nvisited = 0;
        const bool inReach = glm::distance(pos, snapped) <= arrive_distance(s.params);
        // Being close is not enough, as a wall may stand between. Detour leaves t at a huge value
        // when the ray hits nothing, so t above 1 means the whole way is clear.
        if (inReach &&
            dtStatusSucceed(m_query->raycast(ag->corridor.getFirstPoly(), at, &snapped.x, &m_mesh.default_filter(), &t, hitNormal, visited,
                                             &nvisited, 16)) &&
            t > 1.0f) {
            s.target = snapped;
            s.requested = s.destination;
            s.dirty = false;
            return;
        }
        if (walk_from_here(s, snapped)) return;
    } else if (m_target_state[index_of(s)] == DT_CROWDAGENT_TARGET_VALID) {
        // Sliding comes first because it needs no path search. If it fails, a small move soon
        // after the last request is postponed; a large move, or the end of the cooldown, leads to
        // a full request below.
        if (slide_target(s, snapped, m_settings.replan_distance)) return;
        if (m_time - s.last_request_time < m_settings.replan_cooldown && moved < m_settings.replan_distance) {
            s.dirty = true;
            return;
        }
    } else if (pending_state(m_target_state[index_of(s)]) && moved < m_settings.replan_distance) {
        // Let the search under way finish; the end slides to the new point once it lands.
        s.dirty = true;
        return;
    }
    request(s, ref, snapped);
}

// True means the destination was accepted, though its path may still be pending. A stale handle, a
// disabled agent, a non-finite point or one with no mesh nearby gives false; in the last case the
// destination is still kept and step() tries it again.
bool Crowd::set_destination(AgentId id, glm::vec3 destination) {
    Slot* s = slot(id);
    if (!s || s->dt_index < 0 || !finite(destination)) return false;
    // disable() clears the destination but not the request time, so without this a new destination
    // close to the old one would be dismissed as a tiny move.
    if (!s->has_destination) s->last_request_time = -1e9f;
    s->has_destination = true;
    s->destination = destination;
    apply_destination(*s);
    ++m_stamp;
    return !s->unreachable;
}

void Crowd::reset_path(AgentId id) {
    Slot* s = slot(id);
    if (!s) return;
    // Does nothing for a disabled agent; the flags below are cleared either way.
    stand(*s);
    s->has_destination = false;
    s->arrived = false;
    s->dirty = false;
    s->unreachable = false;
    s->last_request_time = -1e9f;
    ++m_stamp;
}

bool Crowd::has_destination(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->has_destination;
}

glm::vec3 Crowd::destination(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->has_destination ? s->destination : glm::vec3(0.0f);
}

bool Crowd::has_path(AgentId id) const {
    const Slot* s = slot(id);
    if (!s || !s->has_destination || s->dt_index < 0 || s->unreachable || s->dirty) return false;
    // Tested before the target state, because arriving resets that state to none although the
    // agent has fulfilled its path.
    if (s->arrived) return true;
    return m_target_state[index_of(*s)] == DT_CROWDAGENT_TARGET_VALID;
}

bool Crowd::path_pending(AgentId id) const {
    const Slot* s = slot(id);
    if (!s || !s->has_destination || s->dt_index < 0 || s->unreachable || s->arrived) return false;
    // A postponed destination counts as pending even while the agent still follows the older path.
    return s->dirty || pending_state(m_target_state[index_of(*s)]);
}

bool Crowd::arrived(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->has_destination && s->arrived;
}

// Measures the way along the corridor by summing the legs between its corners. Without a usable
// corridor it falls back to the straight line to the corridor's end. At most 128 corners are
// counted.
float Crowd::corridor_length(const Slot& s) const {
    const dtPathCorridor& c = agent(s)->corridor;
    const float* at = motion(s).pos;
    constexpr int kMaxPoints = 128;
    float pts[kMaxPoints * 3];
    int npts = 0;
    if (c.getPathCount() == 0 ||
        dtStatusFailed(
            m_query->findStraightPath(at, c.getTarget(), c.getPath(), c.getPathCount(), pts, nullptr, nullptr, &npts, kMaxPoints)) ||
        npts == 0)
        return glm::distance(v3(at), v3(c.getTarget()));
    // Detour moves the start onto the first polygon, so this adds the gap between the agent and
    // that point, often zero.
    float sum = glm::distance(v3(at), v3(pts));
    for (int i = 1; i < npts; ++i) sum += glm::distance(v3(&pts[(i - 1) * 3]), v3(&pts[i * 3]));
    return sum;
}

float Crowd::remaining_distance(AgentId id) const {
    const Slot* s = slot(id);
    if (!s || !s->has_destination || s->dt_index < 0) return 0.0f;
    const glm::vec3 pos = v3(motion(*s).pos);
    // While no path stands for the current destination, the straight line is the honest figure.
    if (s->dirty || s->unreachable) return glm::distance(pos, s->destination);
    if (s->arrived || m_target_state[index_of(*s)] != DT_CROWDAGENT_TARGET_VALID) return glm::distance(pos, s->target);
    // The corridor is measured at most once per stamp, however often the caller asks. Any new code
    // that moves agents or changes paths has to raise m_stamp, or this figure goes stale.
    if (s->cache_stamp != m_stamp) {
        s->cached_remaining = corridor_length(*s);
        s->cache_stamp = m_stamp;
    }
    return s->cached_remaining;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void Crowd::serve_path_requests() {
    // The crowd's own queue plans a handful of paths per step; a battle asks for hundreds at
    // once, so agents left waiting for that queue get their full path planned here.
    int budget = m_settings.path_budget;
    const std::size_t n = m_slots.size();
    for (std::size_t k = 0; k < n && budget > 0; ++k) {
        // Goes round the slots from where the last served agent left off, so a small budget still
        // reaches everyone. With 5 slots and a cursor of 4 the order is 4, 0, 1, 2, 3; the modulo
        // also covers a cursor equal to n.
        const std::size_t i = (m_serve_cursor + k) % n;
        Slot& s = m_slots[i];
        if (!s.live || s.dt_index < 0) continue;
        dtCrowdAgent* ag = agent(s);
        // Reads Detour's own state, and the changes below are written there too; on the Detour
        // path of step() the mirror catches up in pull_motion() after the update.
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) continue;
        // Failed searches are charged as well, so the budget limits the work done and not just the
        // paths found.
        --budget;
        m_serve_cursor = i + 1;

        const dtPathCorridor& c = ag->corridor;
        const dtPolyRef* old = c.getPath();
        const int nold = c.getPathCount();
        dtPolyRef* res = reinterpret_cast<dtPolyRef*>(m_path_buffer.data());
        int nres = 0;
        // Plan on from where the quick search left the corridor, as the crowd's queue would.
        const dtStatus st = m_query->findPath(c.getLastPoly(), ag->targetRef, c.getTarget(), ag->targetPos, &m_mesh.default_filter(),
                                              res + kMaxCorridor, &nres, kMaxCorridor);
        ag->targetReplanTime = 0.0f;
        if (nold == 0 || dtStatusFailed(st) || nres == 0) {
            ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            continue;
        }
        // Old corridor (minus its last polygon, where the new path starts) then the new path,
        // folding back-and-forth steps (a, b, a) that the join can create.
        int n_out = 0;
        // Example: the old corridor a, b, c and the new path c, b, d. The old part gives a, b;
        // then c is added, b folds it away again, and d follows, leaving a, b, d. Polygons beyond
        // the corridor's capacity are dropped.
        auto push = [&](dtPolyRef p) {
            if (n_out >= 2 && res[n_out - 2] == p) {
                --n_out;
                return;
            }
            if (n_out < kMaxCorridor) res[n_out++] = p;
        };
        for (int j = 0; j < nold - 1; ++j) push(old[j]);
        for (int j = 0; j < nres; ++j) push(res[kMaxCorridor + j]);
        if (n_out == 0) {
            ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            continue;
        }
        float target[3];
        dtVcopy(target, ag->targetPos);
        // The path may end early because the target cannot be reached or the corridor is full. The
        // agent then heads for the point of the last polygon nearest to the target.
        const bool partial = res[n_out - 1] != ag->targetRef;
        if (partial && dtStatusFailed(m_query->closestPointOnPoly(res[n_out - 1], ag->targetPos, target, nullptr))) {
            ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            continue;
        }
        ag->corridor.setCorridor(target, res, n_out);
        pull_corridor(index_of(s), *ag);
        motion(s).stale = true;
        // The wall segments gathered for the old corridor may not suit the new one, so they are
        // collected again.
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    }
}

void Crowd::check_arrival(Slot& s, const float* corner_verts, const unsigned char* corner_flags, int ncorners) {
    // A dirty slot is skipped because its corridor still leads to an older destination, and
    // arriving there would be wrong.
    if (m_target_state[index_of(s)] != DT_CROWDAGENT_TARGET_VALID || s.dirty) return;
    const float stop = arrive_distance(s.params);
    const glm::vec3 pos = v3(motion(s).pos);
    // Cheap bound from the corners the crowd found this step; the full corridor only when close.
    float bound = 0.0f;
    glm::vec3 prev = pos;
    // With no corners left, the straight line to the corridor's end is taken as the full distance.
    bool endSeen = ncorners == 0;
    for (int i = 0; i < ncorners; ++i) {
        const glm::vec3 c = v3(&corner_verts[i * 3]);
        bound += glm::distance(prev, c);
        prev = c;
        if (corner_flags[i] & DT_STRAIGHTPATH_END) endSeen = true;
    }
    if (ncorners == 0) bound = glm::distance(pos, v3(&m_goal[index_of(s) * 3]));  // the corridor's end
    // The corners cover only the beginning of the path, so their sum can rule arrival out but not
    // confirm it. With a stopping distance of 1.5, corners adding up to 3 end the check here.
    if (bound > stop) return;
    const float remaining = endSeen ? bound : corridor_length(s);
    if (remaining <= stop) {
        // stand() comes first and resets the target state; arrived then records why there is no
        // target.
        stand(s);
        s.arrived = true;
    }
}

void Crowd::step(float dt) {
    // Written as a negation so that a NaN is refused together with zero and negative times.
    if (!m_crowd || !(dt > 0.0f)) return;
    m_time += dt;
    ++m_stamp;

    // Our own step's list of enabled agents is gathered here, with the one look at every slot.
    m_active.clear();
    m_agents.clear();
    m_dt_of.clear();
    for (std::uint32_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = m_slots[i];
        if (!s.live || s.dt_index < 0) continue;
        // The three lists run in parallel: entry k of each belongs to the same enabled agent, so
        // they must be filled together.
        m_active.push_back(i);
        m_agents.push_back(agent(s));
        m_dt_of.push_back(static_cast<std::uint32_t>(s.dt_index));
        if (!s.has_destination) continue;
        // Postponed destinations are retried every step, unreachable ones only once per cooldown.
        if (s.dirty || (s.unreachable && m_time - s.last_request_time >= m_settings.replan_cooldown)) {
            apply_destination(s);
        } else if (s.arrived) {
            // The margin keeps an agent at the edge from starting and stopping again and again.
            // With an arrival distance of 1 and a margin of 0.5, one pushed to 1.4 stays, while
            // one at 1.6 walks back.
            if (glm::distance(v3(m_motion[i].pos), s.target) > arrive_distance(s.params) + m_settings.resume_margin) {
                std::uint32_t ref = 0;
                glm::vec3 snapped;
                if (!walk_from_here(s, s.target) && snap(s.target, m_settings.spawn_search_extents, ref, snapped)) request(s, ref, snapped);
            }
        }
    }

    if (!m_settings.detour_update) {
        own_step(dt);  // checks arrivals in its last pass
        return;
    }
    serve_path_requests();
    // Paths are served just before this, so agents whose search succeeded can already move along
    // them in this update.
    m_crowd->update(dt, nullptr);
    for (Slot& s : m_slots) {
        if (!s.live || s.dt_index < 0) continue;
        // Comes before the arrival check, which reads the position and target state from the
        // mirror.
        pull_motion(s);
        if (s.has_destination && !s.arrived && !s.unreachable) {
            const dtCrowdAgent* ag = agent(s);
            check_arrival(s, ag->cornerVerts, ag->cornerFlags, ag->ncorners);
        }
        s.position = v3(motion(s).pos);
    }
}

// ---------------------------------------------------------------------------------------------
// Enable, warp, push

void Crowd::disable(AgentId id) {
    Slot* s = slot(id);
    if (!s || s->dt_index < 0) return;
    // Saved before the Detour agent goes, because position() answers from the slot while the agent
    // is disabled. The handle and parameters stay good for enable(), but the destination is
    // dropped.
    s->position = v3(motion(*s).pos);
    m_crowd->removeAgent(s->dt_index);
    m_dt_to_slot[static_cast<std::size_t>(s->dt_index)] = 0xffffffffu;
    s->dt_index = -1;
    m_target_state[id.index] = DT_CROWDAGENT_TARGET_NONE;
    m_enabled_generation[id.index] = 0;
    s->has_destination = false;
    s->arrived = false;
    s->dirty = false;
    s->unreachable = false;
    ++m_stamp;
}

bool Crowd::enable(AgentId id, glm::vec3 position) {
    Slot* s = slot(id);
    if (!s) return false;
    // An agent that is already enabled is only moved, which keeps its destination; a newly enabled
    // one starts without any.
    if (s->dt_index >= 0) return warp(id, position);
    if (add_detour_agent(*s, position) < 0) return false;
    m_dt_to_slot[static_cast<std::size_t>(s->dt_index)] = id.index;
    m_enabled_generation[id.index] = s->generation;
    ++m_stamp;
    return true;
}

bool Crowd::enabled(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->dt_index >= 0;
}

bool Crowd::warp(AgentId id, glm::vec3 position) {
    Slot* s = slot(id);
    if (!s) return false;
    std::uint32_t ref = 0;
    glm::vec3 snapped;
    // Checked before anything is changed, so a failed warp leaves the agent where it was.
    if (!snap(position, m_settings.spawn_search_extents, ref, snapped)) return false;
    if (s->dt_index < 0) {
        s->position = snapped;
        return true;
    }
    dtCrowdAgent* ag = agent(*s);
    // The corridor has to restart from the new polygon, since the old one need not contain it.
    // Neighbours, corners, walls and velocities all belong to the old place and are cleared with
    // it.
    ag->corridor.reset(ref, &snapped.x);
    pull_corridor(index_of(*s), *ag);
    ag->boundary.reset();
    dtVcopy(ag->npos, &snapped.x);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->topologyOptTime = 0.0f;
    ag->partial = false;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    const std::size_t i = index_of(*s);
    Motion& m = m_motion[i];
    dtVcopy(m.pos, &snapped.x);
    dtVset(m.vel, 0, 0, 0);
    dtVset(m.dvel, 0, 0, 0);
    m.desired_speed = 0.0f;
    m.stale = true;
    // Indexed by the Detour index, whereas the topology wait on the next line goes by slot.
    m_corners[static_cast<std::size_t>(s->dt_index)].n = 0;
    m_topology_wait[i] = 0.0f;
    s->position = snapped;
    if (s->has_destination && !s->unreachable) {
        // An agent that had arrived and lands within reach of its target stays arrived; otherwise
        // the path is planned anew from the new place.
        if (s->arrived && glm::distance(snapped, s->target) <= arrive_distance(s->params)) {
            m_crowd->resetMoveTarget(s->dt_index);
            pull_target(*s);
        } else {
            std::uint32_t tref = 0;
            glm::vec3 tsnap;
            if (snap(s->destination, m_settings.destination_search_extents, tref, tsnap)) request(*s, tref, tsnap);
        }
    } else {
        m_crowd->resetMoveTarget(s->dt_index);
        pull_target(*s);
    }
    ++m_stamp;
    return true;
}

bool Crowd::move_along(AgentId id, glm::vec3 position) {
    Slot* s = slot(id);
    if (!s || !finite(position)) return false;
    // Without a Detour agent there is no corridor to walk, so the point is stored as given,
    // without snapping.
    if (s->dt_index < 0) {
        s->position = position;
        return true;
    }
    dtCrowdAgent* ag = agent(*s);
    // The corridor walks only a few polygons per move, so a long push goes in short legs.
    Motion& m = motion(*s);
    const glm::vec3 from = v3(m.pos);
    const float dist = glm::distance(from, position);
    // Legs are at most 0.5 long up to 64 legs: a push of 3.2 takes 7. Beyond a distance of 32 the
    // legs grow longer instead of more numerous.
    const int legs = std::clamp(static_cast<int>(std::ceil(dist / 0.5f)), 1, 64);
    for (int i = 1; i <= legs; ++i) {
        const glm::vec3 p = glm::mix(from, position, static_cast<float>(i) / static_cast<float>(legs));
        if (!ag->corridor.movePosition(&p.x, m_query, &m_mesh.default_filter())) {
            pull_corridor(index_of(*s), *ag);
            return false;
        }
        // Takes the corridor's position and not p, because a wall may have held the move back. The
        // method still returns true in that case, so callers should read position() for the
        // result.
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVcopy(m.pos, ag->npos);
    }
    s->position = v3(m.pos);
    m.stale = true;
    pull_corridor(index_of(*s), *ag);
    ++m_stamp;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reads and parameters

bool Crowd::enabled_handle(AgentId id) const {
    // A generation of 0 (one in four billion re-uses) is left to the slot.
    return id.index < m_enabled_generation.size() && id.generation != 0 && m_enabled_generation[id.index] == id.generation;
}

glm::vec3 Crowd::position(AgentId id) const {
    // The common case of an enabled agent is answered from the packed arrays without touching its
    // slot. Disabled agents give their saved position and stale handles the origin.
    if (enabled_handle(id)) return v3(m_motion[id.index].pos);
    const Slot* s = slot(id);
    if (!s) return glm::vec3(0.0f);
    return s->dt_index >= 0 ? v3(motion(*s).pos) : s->position;
}

glm::vec3 Crowd::velocity(AgentId id) const {
    if (enabled_handle(id)) return v3(m_motion[id.index].vel);
    const Slot* s = slot(id);
    return s && s->dt_index >= 0 ? v3(motion(*s).vel) : glm::vec3(0.0f);
}

glm::vec3 Crowd::desired_velocity(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->dt_index >= 0 ? v3(motion(*s).dvel) : glm::vec3(0.0f);
}

void Crowd::set_stopped(AgentId id, bool stopped) {
    // Acts only on a change, sparing a full parameter push when callers repeat the same value each
    // frame.
    if (Slot* s = slot(id); s && s->stopped != stopped) {
        s->stopped = stopped;
        push_params(*s);
    }
}

bool Crowd::is_stopped(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->stopped;
}

void Crowd::set_speed(AgentId id, float v) {
    if (Slot* s = slot(id); s && std::isfinite(v)) {
        s->params.speed = v;
        // Nothing else depends on speed, so Detour and the mirror are updated directly, without
        // push_params(). A stopped agent stays at 0 and gets the new speed when it is released.
        if (dtCrowdAgent* ag = agent(*s)) motion(*s).max_speed = ag->params.maxSpeed = s->stopped ? 0.0f : std::max(v, 0.0f);
    }
}

float Crowd::speed(AgentId id) const {
    const Slot* s = slot(id);
    return s ? s->params.speed : 0.0f;
}

void Crowd::set_acceleration(AgentId id, float a) {
    if (Slot* s = slot(id); s && std::isfinite(a)) {
        s->params.acceleration = a;
        if (dtCrowdAgent* ag = agent(*s)) motion(*s).max_acceleration = ag->params.maxAcceleration = std::max(a, 0.0f);
    }
}

float Crowd::acceleration(AgentId id) const {
    const Slot* s = slot(id);
    return s ? s->params.acceleration : 0.0f;
}

void Crowd::set_stopping_distance(AgentId id, float d) {
    // Needs no push to Detour: arrive_distance() reads it from the slot at the next arrival check.
    if (Slot* s = slot(id); s && std::isfinite(d)) s->params.stopping_distance = std::max(d, 0.0f);
}

float Crowd::stopping_distance(AgentId id) const {
    const Slot* s = slot(id);
    return s ? s->params.stopping_distance : 0.0f;
}

void Crowd::set_radius(AgentId id, float r) {
    if (Slot* s = slot(id); s && std::isfinite(r)) {
        s->params.radius = r;
        // The neighbour and path optimisation ranges are multiples of the radius, so the whole set
        // is worked out again.
        push_params(*s);
    }
}

void Crowd::set_avoidance(AgentId id, Avoidance avoidance, float separation_weight) {
    if (Slot* s = slot(id)) {
        s->params.avoidance = avoidance;
        s->params.separation_weight = separation_weight;
        push_params(*s);
    }
}

void Crowd::set_update_position(AgentId id, bool on) {
    // Stored with the parameters only; push_params() does not pass this flag to Detour, and the
    // same goes for update_rotation.
    if (Slot* s = slot(id)) s->params.update_position = on;
}

bool Crowd::update_position(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->params.update_position;
}

void Crowd::set_update_rotation(AgentId id, bool on) {
    if (Slot* s = slot(id)) s->params.update_rotation = on;
}

bool Crowd::update_rotation(AgentId id) const {
    const Slot* s = slot(id);
    return s && s->params.update_rotation;
}

const AgentParams* Crowd::params(AgentId id) const {
    const Slot* s = slot(id);
    // Points into the slot itself, so do not hold it across add() or remove(): a re-used slot has
    // its parameters replaced.
    return s ? &s->params : nullptr;
}

}  // namespace engine::nav
