#pragma once
// Every walking troop of a battle, stepped together by a Detour crowd.
//
// The crowd knows nothing of scene objects: agents are addressed by AgentId handles and take and
// give positions as plain vectors; a component wraps one agent for one object. Troops re-target
// every frame, so setting a destination is cheap when it barely moved (nothing happens, or the
// end of the existing corridor slides along), and full path searches are rationed per step.
#include "engine/nav/NavMesh.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
struct dtCrowdAgent;

namespace engine::nav {

// Stays unique across removals: a handle to a removed agent reads invalid even after its slot
// has been given to a new agent.
struct AgentId {
    std::uint32_t index = 0xffffffffu;
    std::uint32_t generation = 0;
    friend bool operator==(AgentId, AgentId) = default;
};

// How hard an agent works at steering around the others. Whatever the choice, overlapping
// agents are always pushed apart; avoidance makes them steer early instead of shoving.
enum class Avoidance : std::uint8_t {
    None,    // collision push only: the cheap default for a big battle
    Low,     // Detour adaptive sampling, coarse (5 directions, 2 rings, 1 refinement)
    Medium,  // 5, 2, 2
    Good,    // 7, 2, 2
    High,    // 7, 3, 3
};

struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;         // top speed, units per second
    float acceleration = 8.0f;  // units per second squared
    float stopping_distance = 0.0f;
    Avoidance avoidance = Avoidance::None;
    float separation_weight = 0.0f;  // > 0 turns on separation steering (a cheap spread-out)
    // Only the component wrapper reads these: whether the agent moves and turns its object.
    bool update_position = true;
    bool update_rotation = true;
};

struct CrowdSettings {
    int max_agents = 4096;
    float max_agent_radius = 1.0f;                           // larger agents are clamped to this
    glm::vec3 spawn_search_extents{2.0f, 4.0f, 2.0f};        // half box searched to snap spawns, warps
    glm::vec3 destination_search_extents{8.0f, 8.0f, 8.0f};  // destinations may lie inside obstacles
    float retarget_threshold = 0.1f;                         // destination moves up to this are ignored
    float replan_distance = 2.0f;                            // a pending path is thrown away only for a move beyond this
    float replan_cooldown = 0.25f;                           // seconds between full re-plans of one agent when sliding fails
    float resume_margin = 0.25f;                             // an arrived agent pushed this far past its stopping distance walks back
    int path_budget = 96;                                    // full path searches per step (beyond Detour's queue, with its update)
    // Neighbour search range in agent radii. Pushing apart only needs touching neighbours; steering
    // early (separation, avoidance) needs to see further. The range is the biggest single cost
    // of a dense crowd's step.
    float collision_query_factor = 2.5f;
    float separation_query_factor = 4.0f;  // separation without avoidance: spreading out needs less
    float avoidance_query_factor = 6.0f;
    float path_optimization_factor = 30.0f;  // visibility shortcut range, in agent radii
    // A raycast per walking agent per step to cut corners the corridor does not need; about a
    // sixth of a push-only step, and on an open field the corridors are straight anyway.
    bool optimize_visibility = false;
    bool optimize_topology = true;  // occasional local re-plan of one agent's corridor per step

    // Who steps the agents. Detour's own update redoes everything for every agent every step:
    // path validity, a hashed neighbour grid, the straightened path to the goal. Ours (the
    // default) knows the mesh never changes during a battle, sorts agents into a flat grid, keeps
    // each agent's next corners for a few steps while it walks a straight leg, and leaves
    // agents that neither walk nor get pushed where they are. Paths are planned in full, up to
    // path_budget a step.
    bool detour_update = false;
    // Corners are found again at least this often (1: every step, as Detour does), and every
    // step while the next turn is within corner_refresh_distance or the corridor changed.
    int corner_refresh_steps = 6;
    float corner_refresh_distance = 2.0f;
    int max_neighbours = 6;        // nearest agents each one is pushed by and steers around (<= 8)
    int collision_iterations = 4;  // push-apart passes per step
    // How readily a standing agent (arrived, or without a destination) gives way, against a
    // walking one's 1: when a walker runs into it, it takes give / (1 + give) of the overlap and
    // the walker the rest. 1 splits evenly, as Detour does; anything above 0 lets a column of
    // walkers pressing on a standing line shove it (and open gaps in it) little by little.
    // Two standing agents always split evenly.
    float standing_give = 0.0f;
};

class Crowd {
public:
    // The mesh must outlive the crowd.
    explicit Crowd(const NavMesh& mesh, const CrowdSettings& settings = {});
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Snaps the position to the nearest polygon within the spawn search box. Returns an invalid id
    // (valid() false) when nothing is near enough or the crowd is full; the reason goes to the log.
    AgentId add(glm::vec3 position, const AgentParams& params = {});
    bool remove(AgentId id);
    bool valid(AgentId id) const;
    int size() const { return m_live; }

    // Steps every enabled agent by the (scaled) frame time; 0 or less moves nothing.
    void step(float dt);

    // Destinations: see the class comment for what repeated calls cost. False when the agent is
    // invalid or disabled or no polygon lies near the point.
    bool set_destination(AgentId id, glm::vec3 destination);
    void reset_path(AgentId id);  // forget the destination and stand
    bool has_destination(AgentId id) const;
    glm::vec3 destination(AgentId id) const;
    // Path length left to walk: the straight-line distance while the path is being planned, then
    // the length of the straightened corridor. 0 without a destination.
    float remaining_distance(AgentId id) const;
    bool has_path(AgentId id) const;      // a full path (or arrival) exists for the current destination
    bool path_pending(AgentId id) const;  // a destination is set and its path is not planned yet
    bool arrived(AgentId id) const;       // within stopping distance, standing

    // Unity-style isStopped: keeps the path but does not walk it.
    void set_stopped(AgentId id, bool stopped);
    bool is_stopped(AgentId id) const;

    // A disabled agent is out of the crowd: it never moves, nothing steers around it, and it
    // loses its destination. Enabling puts it back at the given position (the object's).
    void disable(AgentId id);
    bool enable(AgentId id, glm::vec3 position);
    bool enabled(AgentId id) const;

    // Teleport (the object was moved by someone else). Keeps the destination and re-plans.
    bool warp(AgentId id, glm::vec3 position);
    // Push along the mesh toward a position without re-planning (knock-back tweens): the agent
    // slides along walls and never enters an obstacle.
    bool move_along(AgentId id, glm::vec3 position);

    glm::vec3 position(AgentId id) const;
    glm::vec3 velocity(AgentId id) const;
    glm::vec3 desired_velocity(AgentId id) const;

    void set_speed(AgentId id, float speed);
    float speed(AgentId id) const;
    void set_acceleration(AgentId id, float acceleration);
    float acceleration(AgentId id) const;
    void set_stopping_distance(AgentId id, float distance);
    float stopping_distance(AgentId id) const;
    void set_radius(AgentId id, float radius);
    void set_avoidance(AgentId id, Avoidance avoidance, float separation_weight);
    void set_update_position(AgentId id, bool on);
    bool update_position(AgentId id) const;
    void set_update_rotation(AgentId id, bool on);
    bool update_rotation(AgentId id) const;
    const AgentParams* params(AgentId id) const;

    const CrowdSettings& settings() const { return m_settings; }
    const NavMesh& mesh() const { return m_mesh; }

private:
    // Aligned so that its head, everything up to the position, is one cache line: the step
    // reads and writes it for every agent, and every troop sets its destination every frame,
    // which mostly ends at the bookkeeping.
    struct alignas(64) Slot {
        std::uint32_t generation = 1;
        bool live = false;
        bool has_destination = false;
        bool arrived = false;
        bool dirty = false;        // destination changed, not applied yet
        bool unreachable = false;  // no polygon near the destination
        bool stopped = false;
        int dt_index = -1;  // -1 while disabled
        // Destination bookkeeping.
        glm::vec3 destination{0.0f};  // as the caller gave it
        glm::vec3 requested{0.0f};    // the caller's point when it was last applied
        float last_request_time = -1e9f;
        glm::vec3 position{0.0f};  // the agent's position after each step and move; kept while disabled
        glm::vec3 target{0.0f};    // the requested point snapped onto the mesh
        AgentParams params;
        mutable std::uint64_t cache_stamp = 0;
        mutable float cached_remaining = 0.0f;
        // The last destination's nearest polygon: a troop chasing a standing enemy asks for the same
        // point every frame while its re-plan waits out the cooldown, and the mesh never changes.
        bool snap_known = false;
        bool snap_found = false;
        glm::vec3 snap_for{0.0f};
        std::uint32_t snap_ref = 0;
        glm::vec3 snap_point{0.0f};
    };

    static_assert(offsetof(Slot, position) + sizeof(glm::vec3) <= 64, "a slot's head fits one cache line");

    // What the step's passes read and write of an enabled agent, by slot, in one cache line: the
    // truth for position, velocity and desired velocity and speed (Detour's record, some ten cache
    // lines, keeps them only for Detour's own update, and is written by every call but the step),
    // and copies of the parameters the passes read.
    struct alignas(64) Motion {
        float pos[3] = {0.0f, 0.0f, 0.0f};
        float vel[3] = {0.0f, 0.0f, 0.0f};
        float dvel[3] = {0.0f, 0.0f, 0.0f};
        float desired_speed = 0.0f;
        float radius = 0.0f;
        float max_speed = 0.0f;
        float max_acceleration = 0.0f;
        float range = 0.0f;        // collision query range
        float half_height = 0.0f;  // of the agent's cylinder
        unsigned char update_flags = 0;
        bool stale = true;          // the corridor changed since the corners were found
        bool has_corridor = false;  // the corridor holds a polygon (its end is in m_goal)
        // The corridor is one polygon ending where it starts, as the step leaves an agent without
        // a target: resetting it again would write the very same values.
        bool at_rest = false;
    };
    static_assert(sizeof(Motion) == 64, "an agent's motion fills one cache line");
    // The corners our own step found for an agent, by Detour agent index; only our step and
    // arrival read them (Detour's update, when it steps instead, keeps its own in the record).
    struct alignas(64) Corners {
        float verts[12] = {};
        unsigned char flags[4] = {};
        int n = 0;
    };

    Slot* slot(AgentId id);
    const Slot* slot(AgentId id) const;
    bool enabled_handle(AgentId id) const;  // live, enabled and of this use of the slot
    dtCrowdAgent* agent(const Slot& s) const;
    std::size_t index_of(const Slot& s) const { return static_cast<std::size_t>(&s - m_slots.data()); }
    Motion& motion(const Slot& s) { return m_motion[index_of(s)]; }
    const Motion& motion(const Slot& s) const { return m_motion[index_of(s)]; }
    // Copies of the record after Detour's calls change it: the parameters, the target state.
    void pull_params(const Slot& s);
    void pull_target(const Slot& s);
    // After Detour's update has stepped the records: everything the passes keep.
    void pull_motion(const Slot& s);
    // After anything that changes a corridor: whether it holds a polygon, its start and its end.
    void pull_corridor(std::size_t slot_index, const dtCrowdAgent& ag);
    bool snap(glm::vec3 p, glm::vec3 extents, std::uint32_t& ref, glm::vec3& out) const;
    bool snap_destination(Slot& s, std::uint32_t& ref, glm::vec3& out) const;
    // The destination look-up (both search boxes, as snap_destination makes it) through the
    // crowd's memo of recent points.
    bool snap_destination_point(glm::vec3 p, std::uint32_t& ref, glm::vec3& out) const;
    int add_detour_agent(Slot& s, glm::vec3 position);
    void push_params(const Slot& s);
    void apply_destination(Slot& s);
    void request(Slot& s, std::uint32_t ref, glm::vec3 snapped);
    bool slide_target(Slot& s, glm::vec3 snapped, float limit);
    bool walk_from_here(Slot& s, glm::vec3 snapped);
    void serve_path_requests();
    // corner_verts / corner_flags / ncorners: the corners found for the agent this step.
    void check_arrival(Slot& s, const float* corner_verts, const unsigned char* corner_flags, int ncorners);
    float corridor_length(const Slot& s) const;
    void stand(Slot& s);
    // Our own step (see CrowdSettings::detour_update), in CrowdStep.cpp.
    void own_step(float dt);
    void plan_requested_paths();
    void optimize_one_topology(float dt);
    void find_neighbours();
    void find_corners();
    void steer(float dt);
    void resolve_collisions();
    void move_along_corridors();

    const NavMesh& m_mesh;
    CrowdSettings m_settings;
    dtCrowd* m_crowd = nullptr;
    dtNavMeshQuery* m_query = nullptr;  // our own planning query, separate from the crowd's
    std::vector<Slot> m_slots;
    std::vector<Motion> m_motion;               // by slot
    std::vector<Corners> m_corners;             // by Detour agent index
    std::vector<float> m_topology_wait;         // by slot: seconds walked since the corridor was tidied
    std::vector<unsigned char> m_target_state;  // by slot: the record's targetState
    std::vector<float> m_goal;                  // by slot: the corridor's end, x y z, where a last corner slides
    // By slot: the corridor's start, x y z (where the agent stands on the mesh). The step's last
    // pass compares every agent with it, and a standing one is done without Detour's record.
    std::vector<float> m_start;
    // By slot: the generation while the agent is live and enabled, else 0. The objects read every
    // agent's position and velocity after each step; this answers whether a handle is good without
    // the slot, which lies in another cache line.
    std::vector<std::uint32_t> m_enabled_generation;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_dt_to_slot;
    std::vector<std::uint32_t> m_path_buffer;  // dtPolyRef is 32-bit in this build (checked in the .cpp)
    int m_live = 0;
    float m_time = 0.0f;
    std::uint64_t m_stamp = 1;  // bumped on every change so cached remaining distances expire
    std::size_t m_serve_cursor = 0;
    // Destinations snapped lately, by the point's bits. In a melee several troops chase the same
    // enemy and ask for its very position in one frame; the mesh never changes under a crowd, so
    // the nearest polygon of a point is the same answer whoever asks, and a direct-mapped table
    // (a clash simply overwrites) serves the repeats without a polygon search.
    struct SnapMemo {
        glm::vec3 point{0.0f};
        glm::vec3 snapped{0.0f};
        std::uint32_t ref = 0;
        bool found = false;
        bool used = false;
    };
    static constexpr std::size_t kSnapMemoSize = 4096;  // power of two
    mutable std::vector<SnapMemo> m_snap_memo;

    // Scratch of our own step, kept to avoid allocating each step. Index k is the k-th enabled
    // agent of this step, in slot order (m_active is gathered with the step's look at the slots).
    dtObstacleAvoidanceQuery* m_avoid = nullptr;
    std::uint64_t m_steps = 0;
    std::size_t m_topology_cursor = 0;
    std::vector<std::uint32_t> m_active;        // slot indices
    std::vector<dtCrowdAgent*> m_agents;        // parallel to m_active
    std::vector<std::uint32_t> m_dt_of;         // parallel to m_active: the Detour agent index
    std::vector<float> m_px, m_pz, m_py, m_ph;  // packed positions and half heights for the neighbour search
    std::vector<float> m_range;                 // and each agent's query range
    std::vector<std::uint32_t> m_cell_start;    // flat grid over the mesh bounds, counting-sorted
    std::vector<std::uint32_t> m_cell_items;
    std::vector<std::uint32_t> m_cell_of;
    std::vector<std::uint32_t> m_neis;  // max_neighbours per agent, nearest first
    std::vector<std::uint8_t> m_nneis;
    std::vector<float> m_disp;      // collision displacement, x and z per agent
    std::vector<float> m_mobility;  // how readily each agent gives way in a push
    // What the push-apart passes read of each agent, packed: a Detour agent is several cache
    // lines, and each pass reads every agent's neighbours again.
    struct PushState {
        float x = 0.0f, z = 0.0f;  // position, updated after each pass
        float radius = 0.0f;
        float vx = 0.0f, vz = 0.0f;  // the wish to move (dvel)
    };
    std::vector<PushState> m_push;
    float m_cell = 1.0f;
    int m_grid_w = 0, m_grid_h = 0;
};

}  // namespace engine::nav
