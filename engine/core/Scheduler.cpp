/*
 * Runs delayed calls and resumes routines when their time or condition comes. Timed entries sit in
 * two maps keyed by due time and sequence number, one per clock reading, and condition waits sit
 * in a list; run_due works through them in that order. Delayed calls are also listed in mCallDue,
 * which has to stay in step with mScaled, because cancelling rebuilds the map key from it.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::uint64_t Scheduler::add_call(Behaviour* owner, const MethodKey& key, std::function<void()> fn, Ticks delay, Ticks repeat) {
    std::uint64_t id = ++mSeq;
    Entry e;
    e.frame = mClock.frame_count();
    // Kept as a raw pointer and read again when the call comes due, so an owner's calls must be
    // cancelled before it goes away.
    e.owner = owner;
    e.key = key;
    e.fn = std::move(fn);
    e.repeat = repeat;
    Ticks due = mClock.now() + std::max<Ticks>(0, delay);
    mScaled.emplace(Key{due, id}, std::move(e));
    mCallDue[id] = due;
    return id;
}

void Scheduler::cancel_call(std::uint64_t id) {
    auto it = mCallDue.find(id);
    if (it == mCallDue.end()) return;
    mScaled.erase(Key{it->second, id});
    mCallDue.erase(it);
}

// The pointer is good until the call runs or is cancelled; an unknown id gives null.
const MethodKey* Scheduler::call_key(std::uint64_t id) const {
    auto it = mCallDue.find(id);
    if (it == mCallDue.end()) return nullptr;
    auto e = mScaled.find(Key{it->second, id});
    return e == mScaled.end() ? nullptr : &e->second.key;
}

void Scheduler::add_resume(std::shared_ptr<RoutineState> state, std::coroutine_handle<> h, Ticks delay, bool realtime) {
    Entry e;
    e.frame = mClock.frame_count();
    e.routine = std::move(state);
    e.handle = h;
    Ticks base = realtime ? mClock.real_now() : mClock.now();
    (realtime ? mReal : mScaled).emplace(Key{base + std::max<Ticks>(0, delay), ++mSeq}, std::move(e));
}

void Scheduler::add_resume_until(std::shared_ptr<RoutineState> state, std::coroutine_handle<> h, std::function<bool()> cond) {
    mUntil.push_back({std::move(state), h, std::move(cond), mClock.frame_count()});
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> h) {
    state->running = true;
    h.resume();
    state->running = false;
    // The resumed handle may be a nested frame, so completion is judged by the outermost one.
    auto top = Routine::Handle::from_address(state->top.address());
    bool finished = top.done();
    if (finished && top.promise().error) {
        try {
            std::rethrow_exception(top.promise().error);
        } catch (const std::exception& ex) {
            log::error("routine failed: ", ex.what());
        } catch (...) {
            log::error("routine failed with an unknown error");
        }
    }
    // A routine stopped while it was running is destroyed here too, now that control has come back
    // from its frame.
    if (finished || !state->alive) {
        state->alive = false;
        if (state->top) {
            state->top.destroy();
            state->top = {};
        }
        if (state->owner) {
            auto& list = state->owner->later().routines;
            list.erase(std::remove(list.begin(), list.end(), state), list.end());
        }
    }
}

void Scheduler::run_queue(std::map<Key, Entry>& q, Ticks now, bool scaled) {
    const std::int64_t frame = mClock.frame_count();
    while (!q.empty()) {
        auto it = q.begin();
        if (it->first.first > now || it->second.frame >= frame) break;
        Key key = it->first;
        Entry e = std::move(it->second);
        // Taken out of the map before it runs, because the call may add or cancel entries.
        q.erase(it);
        if (e.routine) {
            if (e.routine->alive && e.handle) resume(e.routine, e.handle);
            continue;
        }
        if (scaled) mCallDue.erase(key.second);
        Behaviour* owner = e.owner;
        if (owner && owner->mLater) {
            auto& pend = owner->mLater->calls;
            pend.erase(std::remove(pend.begin(), pend.end(), key.second), pend.end());
        }
        // The next round is queued before the call runs, so the call can cancel its own
        // repetition.
        if (e.repeat >= 0 && owner) {
            // A repeating call keeps its identity so cancelling by method still finds it.
            Entry again;
            again.frame = frame;
            again.owner = owner;
            again.key = e.key;
            again.fn = e.fn;
            again.repeat = e.repeat;
            // Counted from the due time, not from now, so a late frame adds no drift: due at 100
            // with a repeat of 50 gives 150 even when run at 107. A repeat of 0 becomes one tick.
            Ticks due = key.first + std::max<Ticks>(e.repeat, 1);
            std::uint64_t id = ++mSeq;
            mScaled.emplace(Key{due, id}, std::move(again));
            mCallDue[id] = due;
            owner->later().calls.push_back(id);
        }
        e.fn();
    }
}

void Scheduler::run_due() {
    run_queue(mScaled, mClock.now(), true);
    run_queue(mReal, mClock.real_now(), false);
    if (!mUntil.empty()) {
        const std::int64_t frame = mClock.frame_count();
        std::vector<Until> waiting;
        // Resumed routines may add new waits, so the list is swapped out first and the unmet ones
        // are put back.
        waiting.swap(mUntil);
        for (auto& u : waiting) {
            if (!u.routine->alive) continue;
            // The frame test comes first, so a condition isn't asked in the frame it was added.
            if (u.frame < frame && u.cond()) {
                resume(u.routine, u.handle);
            } else {
                mUntil.push_back(std::move(u));
            }
        }
    }
}

}  // namespace engine
