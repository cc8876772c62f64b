/*
 * Keeps scene objects and the crowd simulation in step. In the navigation phase NavWorld passes on
 * moves made to the objects, advances the crowd and writes the new poses back. It reads agents
 * through packed links, so a change to an agent's handle or switches must be copied with relink().
 * Agents keep their settings and destination while outside a crowd, and join() hands them over
 * when one exists.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

NavWorld::NavWorld(Engine& e) : mEngine(e) {
    mHook = e.add_phase_hook(Phase::Navigation, [this] { step(); });
}

// Resets the agents directly, since leave() would erase from mLinks in the middle of this loop.
// The crowd goes before the mesh it was built on.
NavWorld::~NavWorld() {
    for (Link& l : mLinks) {
        l.agent->mJoined = false;
        l.agent->mCrowd = nullptr;
    }
    mLinks.clear();
    mCrowd.reset();
    mMesh.reset();
}

std::string NavWorld::build(const nav::NavMeshInput& input, const nav::NavMeshSettings& meshSettings,
                            const nav::CrowdSettings& crowdSettings) {
    // The old crowd goes before the new mesh is tried, so after a failed build ready() is false
    // and the agents are detached.
    for (NavMeshAgent* a : agents()) a->leave();
    mCrowd.reset();
    mMesh.reset();
    auto result = nav::NavMesh::build(input, meshSettings);
    if (!result) {
        log::error("navigation mesh: ", result.error);
        // An empty string means success to the caller, so a failure without a text gets a general
        // one.
        return result.error.empty() ? "navigation mesh build failed" : result.error;
    }
    mMesh = std::move(result.mesh);
    mCrowd = std::make_unique<nav::Crowd>(*mMesh, crowdSettings);
    // The leave() calls above emptied mLinks, so the agents have to be found through the engine.
    for (NavMeshAgent* a : mEngine.find_objects_of_type<NavMeshAgent>()) a->join();
    return {};
}

void NavWorld::clear() {
    for (NavMeshAgent* a : agents()) a->leave();
    mCrowd.reset();
    mMesh.reset();
}

std::vector<NavMeshAgent*> NavWorld::agents() const {
    std::vector<NavMeshAgent*> out;
    out.reserve(mLinks.size());
    for (const Link& l : mLinks) out.push_back(l.agent);
    return out;
}

// The pointer leads into mLinks and is good only until the next attach() or detach().
NavWorld::Link* NavWorld::link_of(const NavMeshAgent& a) {
    auto it = std::find_if(mLinks.begin(), mLinks.end(), [&](const Link& l) { return l.agent == &a; });
    return it == mLinks.end() ? nullptr : &*it;
}

// Does nothing for an agent already linked. The link keeps the transform's address, so the agent
// has to detach before that object goes away.
void NavWorld::attach(NavMeshAgent* a) {
    if (link_of(*a)) return;
    Link l;
    l.agent = a;
    l.transform = &a->transform();
    mLinks.push_back(l);
    relink(*a);
}

void NavWorld::detach(NavMeshAgent* a) {
    mLinks.erase(std::remove_if(mLinks.begin(), mLinks.end(), [&](const Link& l) { return l.agent == a; }), mLinks.end());
}

void NavWorld::relink(const NavMeshAgent& a) {
    if (Link* l = link_of(a)) {
        l->id = a.mId;
        l->joined = a.mJoined;
        l->update_position = a.mParams.update_position;
        l->update_rotation = a.mParams.update_rotation;
    }
}

void NavWorld::step() {
    if (!mCrowd) return;
    auto t0 = std::chrono::steady_clock::now();
    const float dt = mEngine.clock().delta_time();
    // Moves made to the objects since the last step (knock-back tweens, scripts) carry the agents.
    for (Link& l : mLinks) {
        if (!l.joined) continue;
        glm::vec3 p = l.transform->position();
        // An exact comparison is enough, as written holds the very value last read or stored. If
        // it was (1, 0, 0) and a tween set (1.5, 0, 0), the crowd agent is moved toward 1.5.
        // Storing p afterwards keeps the same move from being sent twice.
        if (p != l.written) {
            mCrowd->move_along(l.id, p);
            l.written = p;
        }
    }
    mCrowd->step(dt);
    for (Link& l : mLinks) {
        if (!l.joined) continue;
        Transform& t = *l.transform;
        if (l.update_position) {
            glm::vec3 p = mCrowd->position(l.id);
            t.set_position(p);
            // Read back from the transform rather than copied from p: if storing changed even the
            // last bit, the next step would take it for an outside move.
            l.written = t.position();
        }
        if (l.update_rotation && dt > 0.f) {
            glm::vec3 v = mCrowd->velocity(l.id);
            v.y = 0.f;
            // The limit is on squared speed, so below 0.1 units per second the object keeps its
            // heading. This also keeps normalize() away from a zero vector.
            if (v.x * v.x + v.z * v.z > 0.01f) t.set_rotation(glm::quatLookAtLH(glm::normalize(v), glm::vec3(0, 1, 0)));
        }
    }
    // Covers both pose loops as well as the crowd step. Without a crowd the previous value stays.
    mLastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// --- agent ---

void NavMeshAgent::join() {
    NavWorld& w = engine().service<NavWorld>();
    // Attaches before looking for a crowd, so agents that are waiting or off the mesh have a link
    // too; step() skips them while joined is false.
    w.attach(this);
    if (mJoined || !w.crowd()) return;
    glm::vec3 p = transform().position();
    mId = w.crowd()->add(p, mParams);
    if (!w.crowd()->valid(mId)) {
        log::warn("\"", entity().name(), "\" is off the navigation mesh at (", p.x, ", ", p.y, ", ", p.z, ")");
        return;
    }
    mJoined = true;
    mCrowd = w.crowd();
    if (mParams.update_position) transform().set_position(w.crowd()->position(mId));
    w.relink(*this);
    // Without this, the first step would compare the object with a stale position and report a
    // move nobody made.
    if (NavWorld::Link* l = w.link_of(*this)) l->written = transform().position();
    // Replays a destination that was set before the agent joined or kept from an earlier crowd.
    if (mHasDestination) w.crowd()->set_destination(mId, mDestination);
}

// May run several times for one agent, through disable, destroy and the destructor. After the
// first run mJoined is false, so the handle is not removed from the crowd again.
void NavMeshAgent::leave() {
    NavWorld* w = engine().find_service<NavWorld>();
    if (!w) return;
    if (mJoined && w->crowd()) w->crowd()->remove(mId);
    mJoined = false;
    mCrowd = nullptr;
    mId = {};
    w->detach(this);
}

NavMeshAgent::~NavMeshAgent() {
    // Also when freed without a destroy call (an object removed only by its engine going away).
    leave();
}

void NavMeshAgent::on_enable() { join(); }
void NavMeshAgent::on_disable() { leave(); }
void NavMeshAgent::on_destroy() { leave(); }

void NavMeshAgent::set_speed(float s) {
    // The value is stored first so that a later join() passes it on; a negative speed becomes 0.
    mParams.speed = std::max(0.f, s);
    if (mJoined) mCrowd->set_speed(mId, mParams.speed);
}
void NavMeshAgent::set_acceleration(float a) {
    mParams.acceleration = a;
    if (mJoined) mCrowd->set_acceleration(mId, a);
}
void NavMeshAgent::set_stopping_distance(float d) {
    mParams.stopping_distance = std::max(0.f, d);
    if (mJoined) mCrowd->set_stopping_distance(mId, mParams.stopping_distance);
}
void NavMeshAgent::set_radius(float r) {
    mParams.radius = r;
    if (mJoined) mCrowd->set_radius(mId, r);
}
void NavMeshAgent::set_update_position(bool on) {
    mParams.update_position = on;
    // Without an entity the switch is only stored, and attach() copies it into the link later.
    if (NavWorld* w = has_entity() ? engine().find_service<NavWorld>() : nullptr) w->relink(*this);
}
void NavMeshAgent::set_update_rotation(bool on) {
    mParams.update_rotation = on;
    if (NavWorld* w = has_entity() ? engine().find_service<NavWorld>() : nullptr) w->relink(*this);
}
void NavMeshAgent::set_avoidance(nav::Avoidance a, float separation) {
    mParams.avoidance = a;
    mParams.separation_weight = separation;
    if (mJoined) mCrowd->set_avoidance(mId, a, separation);
}

// Returns false while not joined, yet the point is remembered and join() sends it.
bool NavMeshAgent::set_destination(const glm::vec3& p) {
    mHasDestination = true;
    mDestination = p;
    if (!mJoined) return false;
    return mCrowd->set_destination(mId, p);
}

glm::vec3 NavMeshAgent::destination() const { return mDestination; }

float NavMeshAgent::remaining_distance() const {
    if (mJoined) return mCrowd->remaining_distance(mId);
    return mHasDestination ? glm::length(mDestination - transform().position()) : 0.f;
}

bool NavMeshAgent::has_path() const { return mJoined && mCrowd->has_path(mId); }
bool NavMeshAgent::path_pending() const { return mJoined && mCrowd->path_pending(mId); }

// Forgets the destination as well, or the next join() would set the agent walking again.
// destination() still returns the old point.
void NavMeshAgent::reset_path() {
    mHasDestination = false;
    if (mJoined) mCrowd->reset_path(mId);
}

void NavMeshAgent::set_stopped(bool s) {
    if (mJoined) mCrowd->set_stopped(mId, s);
}
bool NavMeshAgent::is_stopped() const { return mJoined && mCrowd->is_stopped(mId); }
glm::vec3 NavMeshAgent::velocity() const { return mJoined ? mCrowd->velocity(mId) : glm::vec3(0.f); }

bool NavMeshAgent::warp(const glm::vec3& p) {
    transform().set_position(p);
    if (!mJoined) return false;
    bool ok = mCrowd->warp(mId, p);
    if (ok && mParams.update_position) transform().set_position(mCrowd->position(mId));
    // Marks the teleport as already known; otherwise the next step would treat it as an outside
    // move and send it through move_along().
    if (NavWorld* w = engine().find_service<NavWorld>())
        if (NavWorld::Link* l = w->link_of(*this)) l->written = transform().position();
    return ok;
}

bool NavMeshAgent::is_on_nav_mesh() const { return mJoined; }

}  // namespace engine
