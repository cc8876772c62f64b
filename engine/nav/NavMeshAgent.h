#pragma once
// Navigation on scene objects: the NavWorld service holds the battlefield's mesh and crowd and steps
// it in the navigation phase; a NavMeshAgent component walks its object on it. A tween or a script
// that moves the object moves the agent with it (along the mesh, so a knock-back never ends inside an
// obstacle), and the agent moves the object when update_position is on.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;

class NavWorld : public Service {
public:
    explicit NavWorld(Engine& e);
    ~NavWorld() override;

    // Builds the mesh at scene start; agents already enabled join the new crowd where they stand.
    // Returns the build error ("" on success).
    std::string build(const nav::NavMeshInput& input, const nav::NavMeshSettings& mesh = {}, const nav::CrowdSettings& crowd = {});
    void clear();
    bool ready() const { return mCrowd != nullptr; }
    nav::Crowd* crowd() { return mCrowd.get(); }
    const nav::NavMesh* mesh() const { return mMesh.get(); }
    int agent_count() const { return static_cast<int>(mLinks.size()); }
    // Crowd time of the last step, for the dev overlay and the benchmarks.
    double last_step_ms() const { return mLastStepMs; }

private:
    friend class NavMeshAgent;
    void attach(NavMeshAgent* a);
    void detach(NavMeshAgent* a);
    // Copies the agent's handle and switches into its link.
    void relink(const NavMeshAgent& a);
    std::vector<NavMeshAgent*> agents() const;  // a copy: leaving detaches
    void step();

    // What the per-frame exchange of poses reads of an agent, packed: the agents and their objects
    // lie scattered in memory, and the exchange walks every one twice a frame.
    struct Link {
        NavMeshAgent* agent = nullptr;
        Transform* transform = nullptr;
        nav::AgentId id;
        glm::vec3 written{0.f};  // where the agent last put the object
        bool joined = false;
        bool update_position = true;
        bool update_rotation = true;
    };
    Link* link_of(const NavMeshAgent& a);

    Engine& mEngine;
    std::unique_ptr<nav::NavMesh> mMesh;
    std::unique_ptr<nav::Crowd> mCrowd;
    std::vector<Link> mLinks;  // in attach order, so the sync is deterministic
    int mHook = 0;
    double mLastStepMs = 0;
};

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;
    // Settings; changing one applies at once to a live agent.
    void set_speed(float s);
    float speed() const { return mParams.speed; }
    void set_acceleration(float a);
    void set_stopping_distance(float d);
    float stopping_distance() const { return mParams.stopping_distance; }
    void set_radius(float r);
    float radius() const { return mParams.radius; }
    void set_avoidance(nav::Avoidance a, float separation = 0.f);
    void set_update_position(bool on);
    bool update_position() const { return mParams.update_position; }
    void set_update_rotation(bool on);
    bool update_rotation() const { return mParams.update_rotation; }

    bool set_destination(const glm::vec3& p);
    glm::vec3 destination() const;
    // Path length still to walk; the straight line until a path exists.
    float remaining_distance() const;
    bool has_path() const;
    bool path_pending() const;
    void reset_path();
    void set_stopped(bool s);
    bool is_stopped() const;
    glm::vec3 velocity() const;
    // Teleports agent and object.
    bool warp(const glm::vec3& p);
    // On the mesh and simulated (enabled, active, mesh built, spawn snapped).
    bool is_on_nav_mesh() const;

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class NavWorld;
    void join();
    void leave();

    nav::AgentParams mParams;
    nav::AgentId mId;
    // The crowd it joined, while joined (a crowd is only thrown away after its agents left it):
    // a troop sets its destination every frame, and finding the crowd through the engine read
    // the agent's object a line away from its own state.
    nav::Crowd* mCrowd = nullptr;
    bool mJoined = false;
    bool mHasDestination = false;
    glm::vec3 mDestination{0.f};
};

}  // namespace engine
