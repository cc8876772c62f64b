#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(const EngineConfig& cfg)
    : mClock(cfg.fixed_step), mScheduler(mClock), mScenes(*this), mScreen(cfg.screen_width, cfg.screen_height) {
    gCurrent = this;
    Random::seed(cfg.seed);
}

Engine::~Engine() {
    // Objects go first, with their disable and destroy calls as at any scene end: behaviours cancel
    // timers and unregister from services, which must still be there.
    gCurrent = this;
    for (auto& e : mEntities)
        if (!e->mFreed && !e->transform().parent()) destroy_entity_tree(*e);
    free_destroyed();
    mStartQueue.clear();
    mBuildPending.clear();
    mDestroyQueue.clear();
    mBehaviourDestroyQueue.clear();
    mTags.clear();
    mTypeIndex.clear();
    mBehaviours.clear();
    mTickers.clear();
    mLateTickers.clear();
    // Children before parents, newest first, so no entity outlives a pointer it is holding.
    while (!mEntities.empty()) mEntities.pop_back();
    // Newest first; a service is no longer found once its destructor runs, as the others it asks for are.
    while (!mServices.empty()) {
        mServiceBySlot[mServices.back().first] = nullptr;
        mServices.pop_back();
    }
    if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }

std::size_t detail::next_service_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Entity* Engine::create(std::string name, Transform* parent) {
    auto e = std::make_unique<Entity>(*this, std::move(name), mNextEntityId++);
    Entity* raw = e.get();
    mEntities.push_back(std::move(e));
    if (parent) raw->transform().set_parent(parent, false);
    return raw;
}

void Engine::build(const std::function<void()>& fn) {
    ++mBuildDepth;
    try {
        fn();
    } catch (...) {
        --mBuildDepth;
        throw;
    }
    if (--mBuildDepth > 0) return;
    // Close the scope: create then enable, in the order the behaviours were added.
    auto pending = std::move(mBuildPending);
    mBuildPending.clear();
    for (Behaviour* b : pending)
        if (!b->mDestroyed && !b->mCreated && b->mEntity->active_in_hierarchy()) awake(b);
}

void Engine::register_template(const std::string& path, TemplateBuilder b) { mTemplates[path] = std::move(b); }

Entity* Engine::instantiate(const std::string& path, const glm::vec3& pos, std::optional<glm::quat> rot, Transform* parent) {
    auto it = mTemplates.find(path);
    if (it == mTemplates.end()) throw MissingResource("template", path);
    Entity* root = nullptr;
    TemplateBuilder builder = it->second;
    build([&] {
        root = builder(*this);
        if (!root) throw MissingResource("template (builder made nothing)", path);
        if (parent) root->transform().set_parent(parent, false);
        glm::quat own = root->transform().local_rotation();
        root->transform().set_position(pos);
        if (rot)
            root->transform().set_rotation(*rot);
        else
            root->transform().set_local_rotation(own);
    });
    return root;
}

Entity* Engine::find(std::string_view name) const {
    for (auto& e : mEntities)
        if (!e->mFreed && !e->mDetached && e->name() == name && e->active_in_hierarchy()) return e.get();
    return nullptr;
}

Entity* Engine::find_any(std::string_view name) const {
    for (auto& e : mEntities)
        if (!e->mFreed && !e->mDetached && e->name() == name) return e.get();
    return nullptr;
}

Entity* Engine::find_with_tag(std::string_view tag) const {
    Entity* found = nullptr;
    for_each_with_tag(tag, [&](Entity* e) {
        if (!found) found = e;
    });
    return found;
}

std::vector<Entity*> Engine::find_all_with_tag(std::string_view tag) const {
    std::vector<Entity*> out;
    for_each_with_tag(tag, [&](Entity* e) { out.push_back(e); });
    return out;
}

std::vector<Entity*> Engine::roots() const {
    std::vector<Entity*> out;
    for (auto& e : mEntities)
        if (!e->mFreed && !e->mDetached && !e->transform().parent()) out.push_back(e.get());
    return out;
}

void Engine::tag_changed(Entity& e, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto it = mTags.find(oldTag);
        if (it != mTags.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), &e), v.end());
        }
    }
    if (mTrack && e.transform().is_tracked()) mTrack(mTrackContext, e, true);
    if (e.tag() == "Untagged") return;
    auto& v = mTags[e.tag()];
    // Creation order: ids only grow, so a new object lands at the end and a re-tagged one in place.
    auto pos = std::upper_bound(v.begin(), v.end(), &e, [](const Entity* a, const Entity* b) { return a->id() < b->id(); });
    v.insert(pos, &e);
}

void Engine::register_behaviour(Behaviour* b) {
    b->mOrder = mNextBehaviourOrder++;
    mBehaviours.push_back(b);
    for (auto& [type, entry] : mTypeIndex)
        if (entry.is(b)) entry.list.push_back(b);
}

void Engine::awake(Behaviour* b) {
    if (b->mDestroyed || b->mEntity->mDetached) return;
    if (!b->mCreated) {
        if (mBuildDepth > 0) {
            if (std::find(mBuildPending.begin(), mBuildPending.end(), b) == mBuildPending.end()) mBuildPending.push_back(b);
            return;
        }
        b->mCreated = true;
        b->on_create();
        if (b->mDestroyed || b->mEntity->mDetached) return;
    }
    if (b->mEnabled && b->mEntity->active_in_hierarchy()) enable_call(b);
}

void Engine::enable_call(Behaviour* b) {
    if (!b->mEnableCalled) {
        b->mEnableCalled = true;
        b->on_enable();
    }
    if (!b->mStarted && !b->mStartQueued && !b->mDestroyed) {
        b->mStartQueued = true;
        mStartQueue.push_back(b);
    }
}

void Engine::disable_call(Behaviour* b) {
    if (b->mEnableCalled) {
        b->mEnableCalled = false;
        b->on_disable();
    }
}

void Engine::queue_destroy(Entity* e) { mDestroyQueue.push_back(e); }
void Engine::queue_destroy(Behaviour* b) { mBehaviourDestroyQueue.push_back(b); }

void Engine::destroy_behaviour(Behaviour& b) {
    if (b.mDestroyed) return;
    disable_call(&b);
    if (b.mCreated) b.on_destroy();
    b.mDestroyed = true;
    b.cancel_all_calls();
    b.stop_all_routines();
    mTweens.kill_owned_by(&b);
    mDeadBehaviours.push_back(&b);
    mNeedsCompaction = true;
}

void Engine::destroy_entity_tree(Entity& e) {
    if (!e.mFreed) mFreedEntities.push_back(&e);
    e.mPendingDestroy = true;
    for (std::size_t i = 0; i < e.mComponents.size(); ++i) destroy_behaviour(*e.mComponents[i]);
    mTweens.kill_owned_by(&e);
    auto children = e.transform().children();
    for (Transform* c : children) destroy_entity_tree(c->entity());
    e.mFreed = true;
    mNeedsCompaction = true;
}

void Engine::destroy_now(Entity& e) {
    // Leave every lookup first, then the callbacks, so nothing finds the copy while it goes.
    std::function<void(Entity&)> detach = [&](Entity& x) {
        x.mDetached = true;
        x.mActiveInHierarchy = false;
        x.mPendingDestroy = true;
        for (Transform* c : x.transform().children()) detach(c->entity());
    };
    detach(e);
    ui_changed(e);
    for (std::size_t i = 0; i < e.mComponents.size(); ++i) destroy_behaviour(*e.mComponents[i]);
    auto children = e.transform().children();
    for (Transform* c : children) destroy_entity_tree(c->entity());
    mDestroyQueue.push_back(&e);
}

void Engine::free_destroyed() {
    // Destroying may queue more (an on_destroy destroying a partner); keep going until quiet.
    while (!mDestroyQueue.empty() || !mBehaviourDestroyQueue.empty()) {
        auto bq = std::move(mBehaviourDestroyQueue);
        mBehaviourDestroyQueue.clear();
        for (Behaviour* b : bq)
            if (!b->mEntity->mFreed) destroy_behaviour(*b);
        auto q = std::move(mDestroyQueue);
        mDestroyQueue.clear();
        for (Entity* e : q)
            if (!e->mFreed) destroy_entity_tree(*e);
    }
    if (!mNeedsCompaction) return;
    mNeedsCompaction = false;
    // Only what was destroyed is looked at: the lists are in creation order, so each dead entry is
    // found by a binary search instead of a pass over every object and component of the scene (a
    // battle frees a few objects a frame out of tens of thousands).
    std::vector<Entity*> freed = std::move(mFreedEntities);
    mFreedEntities.clear();
    std::vector<Behaviour*> deadBehaviours = std::move(mDeadBehaviours);
    mDeadBehaviours.clear();
    const auto byId = [](const Entity* a, const Entity* b) { return a->mId < b->mId; };
    const auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->mOrder < b->mOrder; };
    std::sort(freed.begin(), freed.end(), byId);
    std::sort(deadBehaviours.begin(), deadBehaviours.end(), byOrder);
    // Unhook freed roots of subtrees from surviving parents before anything is freed.
    for (Entity* e : freed) {
        Transform* p = e->transform().parent();
        if (p && !p->entity().mFreed) e->transform().detach_from_parent();
    }
    for (Entity* e : freed) {
        if (e->mTag == "Untagged") continue;
        auto it = mTags.find(e->mTag);
        if (it == mTags.end()) continue;
        auto& v = it->second;
        auto pos = std::lower_bound(v.begin(), v.end(), e, byId);
        if (pos != v.end() && *pos == e) v.erase(pos);
    }
    // Dead entries are nulled first (later searches start past them), then squeezed out at once.
    const auto dropSorted = [&](std::vector<Behaviour*>& v) {
        auto from = v.begin();
        bool any = false;
        for (Behaviour* b : deadBehaviours) {
            auto pos = std::lower_bound(from, v.end(), b, byOrder);
            if (pos == v.end()) break;
            if (*pos == b) {
                *pos = nullptr;
                any = true;
                from = pos + 1;
            } else {
                from = pos;
            }
        }
        if (any) std::erase(v, nullptr);
    };
    dropSorted(mBehaviours);
    dropSorted(mTickers);
    dropSorted(mLateTickers);
    for (auto& [type, entry] : mTypeIndex) dropSorted(entry.list);
    auto dead = [](Behaviour* b) { return !b || b->mDestroyed; };
    mStartQueue.erase(std::remove_if(mStartQueue.begin(), mStartQueue.end(), dead), mStartQueue.end());
    mBuildPending.erase(std::remove_if(mBuildPending.begin(), mBuildPending.end(), dead), mBuildPending.end());
    // Components destroyed alone leave their object.
    std::vector<Entity*> pruned;
    for (Behaviour* b : deadBehaviours)
        if (!b->mEntity->mFreed) pruned.push_back(b->mEntity);
    std::sort(pruned.begin(), pruned.end(), byId);
    pruned.erase(std::unique(pruned.begin(), pruned.end()), pruned.end());
    for (Entity* e : pruned) {
        ui_changed(*e);
        auto& comps = e->mComponents;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& b) { return b->mDestroyed; }), comps.end());
    }
    // Free the objects: children and parents go together, newest first.
    std::vector<std::unique_ptr<Entity>> doomed;
    doomed.reserve(freed.size());
    auto from = mEntities.begin();
    for (Entity* e : freed) {
        from = std::lower_bound(from, mEntities.end(), e->mId,
                                [](const std::unique_ptr<Entity>& x, std::uint64_t id) { return x && x->mId < id; });
        if (from != mEntities.end() && from->get() == e) {
            doomed.push_back(std::move(*from));
            ++from;
        }
    }
    std::erase(mEntities, nullptr);
    while (!doomed.empty()) doomed.pop_back();
}

void Engine::destroy_scene_objects() {
    for (auto& e : mEntities)
        if (!e->mFreed && !e->transform().parent() && !e->mKept) destroy_entity_tree(*e);
    free_destroyed();
}

int Engine::add_phase_hook(Phase p, std::function<void()> fn) {
    int id = mNextHook++;
    mHooks[static_cast<int>(p)].push_back({id, std::move(fn)});
    return id;
}

void Engine::remove_phase_hook(int id) {
    for (auto& list : mHooks) list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }), list.end());
}

void Engine::run_phase(Phase p) {
    auto& list = mHooks[static_cast<int>(p)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn;  // a hook may remove itself
        fn();
    }
}

void Engine::run_starts() {
    auto queue = std::move(mStartQueue);
    mStartQueue.clear();
    std::vector<Behaviour*>& started = mStartedScratch;
    started.clear();
    for (Behaviour* b : queue) {
        if (b->mDestroyed || b->mPendingDestroy || b->mEntity->mDetached || b->mEntity->mPendingDestroy) {
            b->mStartQueued = false;
            continue;
        }
        if (!b->is_active_and_enabled()) {
            mStartQueue.push_back(b);  // starts when it is next enabled and active
            continue;
        }
        b->mStartQueued = false;
        b->mStarted = true;
        started.push_back(b);
        b->on_start();
    }
    // A behaviour joins the tick lists when it starts, not when it is made: one on an object that
    // is never shown (an army's hidden aura holders, say) would otherwise stay in them for good and
    // be read by every frame's loop only to be passed over. The lists stay in creation order, which
    // is the order the loop ticks in.
    if (started.empty()) return;
    const auto byOrder = [](const Behaviour* a, const Behaviour* b) { return a->mOrder < b->mOrder; };
    std::sort(started.begin(), started.end(), byOrder);
    for (std::vector<Behaviour*>* list : {&mTickers, &mLateTickers}) {
        const bool after = list->empty() || list->back()->mOrder < started.front()->mOrder;
        const auto mid = static_cast<std::ptrdiff_t>(list->size());
        list->insert(list->end(), started.begin(), started.end());
        if (!after) std::inplace_merge(list->begin(), list->begin() + mid, list->end(), byOrder);
    }
}

void Engine::tick_all(std::vector<Behaviour*>& list, bool late) {
    // Behaviours made during the loop wait for the next frame (they have not started yet anyway).
    const std::size_t n = list.size();
    bool dropped = false;
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->mStarted || b->mDestroyed || !b->is_active_and_enabled()) continue;
        if (late)
            b->late_tick();
        else
            b->tick();
        if (late ? b->mNoLateTick : b->mNoTick) {
            list[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(list, nullptr);
}

void Engine::step() {
    gCurrent = this;
    mInFrame = true;
    mClock.advance();
    mInput.begin_frame();
    run_phase(Phase::Input);
    run_starts();
    tick_all(mTickers, false);
    run_phase(Phase::Animation);
    mScheduler.run_due();
    mTweens.update(mClock.delta_time(), mClock.unscaled_delta_time());
    run_phase(Phase::Navigation);
    run_phase(Phase::Triggers);
    tick_all(mLateTickers, true);
    run_phase(Phase::AfterLateTick);
    run_phase(Phase::EndOfFrame);
    free_destroyed();
    mInFrame = false;
    mScenes.end_of_frame();
}

}  // namespace engine
