/*
 * Carries out a component's enabling, destruction, delayed calls and routines by handing them to
 * the engine and its scheduler. The component keeps the scheduler ids of its calls and the shared
 * states of its routines, so it can cancel calls by method, stop routines singly, or clear
 * everything in its destructor. A started routine runs at once, and the park functions queue it
 * again when it waits.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Behaviour::~Behaviour() {
    if (!mLater) return;
    for (auto& st : mLater->routines) {
        st->alive = false;
        st->owner = nullptr;
        // A running coroutine can't be destroyed from inside its own body, so it is only marked
        // dead here.
        if (st->top && !st->running) {
            st->top.destroy();
            st->top = {};
        }
    }
    if (mEntity && !mLater->calls.empty()) {
        auto& sched = mEntity->engine().scheduler();
        for (auto id : mLater->calls) sched.cancel_call(id);
    }
}

Transform& Behaviour::transform() const { return mEntity->transform(); }
Engine& Behaviour::engine() const { return mEntity->engine(); }

bool Behaviour::is_active_and_enabled() const { return mEnabled && !mDestroyed && mEntity && mEntity->active_in_hierarchy(); }

void Behaviour::set_enabled(bool e) {
    if (e == mEnabled) return;
    mEnabled = e;
    if (mEntity) engine().ui_changed(*mEntity);
    if (!mEntity || !mEntity->active_in_hierarchy() || mDestroyed) return;
    if (e) {
        // If on_create has not run yet, enabling takes the awake path in place of the plain enable
        // call.
        if (mCreated)
            engine().enable_call(this);
        else
            engine().awake(this);
    } else {
        engine().disable_call(this);
    }
}

void Behaviour::destroy() {
    if (mPendingDestroy) return;
    mPendingDestroy = true;
    engine().queue_destroy(this);
}

void Behaviour::schedule_call(const MethodKey& key, std::function<void()> fn, float delay, float repeat) {
    auto& clock = engine().clock();
    Ticks r = repeat < 0.f ? -1 : clock.to_ticks(repeat);
    later().calls.push_back(engine().scheduler().add_call(this, key, std::move(fn), clock.to_ticks(delay), r));
}

void Behaviour::cancel_calls(const MethodKey& key) {
    if (!mLater) return;
    auto& sched = engine().scheduler();
    auto& calls = mLater->calls;
    auto it = std::remove_if(calls.begin(), calls.end(), [&](std::uint64_t id) {
        const MethodKey* k = sched.call_key(id);
        if (k && *k == key) {
            sched.cancel_call(id);
            return true;
        }
        // Ids the scheduler no longer knows go too, so stale entries don't pile up in the list.
        return !k;
    });
    calls.erase(it, calls.end());
}

bool Behaviour::has_pending(const MethodKey& key) const {
    if (!mLater) return false;
    auto& sched = engine().scheduler();
    for (auto id : mLater->calls)
        if (const MethodKey* k = sched.call_key(id); k && *k == key) return true;
    return false;
}

void Behaviour::cancel_all_calls() {
    if (!mLater) return;
    auto& sched = engine().scheduler();
    for (auto id : mLater->calls) sched.cancel_call(id);
    mLater->calls.clear();
}

RoutineHandle Behaviour::start_routine(Routine r) {
    auto h = r.release();
    if (!h) return {};
    if (!mEntity->active_in_hierarchy() || mDestroyed) {
        // An inactive object can't run routines; engines refuse the same way.
        log::warn("routine not started: \"", mEntity->name(), "\" is inactive");
        // release() gave up ownership of the coroutine, so it must be destroyed here or its frame
        // leaks.
        h.destroy();
        return {};
    }
    auto st = std::make_shared<RoutineState>();
    st->engine = &engine();
    st->owner = this;
    st->top = h;
    h.promise().state = st;
    // Listed before the first resume, because the body runs straight away and may stop all
    // routines of this component, which reaches only the listed ones.
    later().routines.push_back(st);
    Scheduler::resume(st, h);
    return RoutineHandle(st);
}

void Behaviour::stop_routine(const RoutineHandle& handle) {
    auto st = handle.state();
    if (!st || !st->alive || st->owner != this) return;
    st->alive = false;
    // A running routine only loses its alive flag; its frame and list entry stay, as its code is
    // still executing.
    if (!st->running) {
        if (st->top) {
            st->top.destroy();
            st->top = {};
        }
        auto& routines = mLater->routines;  // made when the routine started
        routines.erase(std::remove(routines.begin(), routines.end(), st), routines.end());
    }
}

void Behaviour::stop_all_routines() {
    if (!mLater) return;
    // Stopping a routine can erase it from the list, so the loop walks a copy.
    auto list = mLater->routines;
    for (auto& st : list) stop_routine(RoutineHandle(st));
}

namespace detail {
void park_routine(std::coroutine_handle<Routine::promise_type> h, double seconds, bool realtime) {
    // The state travels in the promise, so a waiting routine reaches the scheduler without going
    // through its component.
    auto st = h.promise().state;
    Engine& e = *st->engine;
    e.scheduler().add_resume(st, h, e.clock().to_ticks(seconds), realtime);
}
void park_routine_until(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> condition) {
    auto st = h.promise().state;
    st->engine->scheduler().add_resume_until(st, h, std::move(condition));
}
}  // namespace detail

}  // namespace engine
