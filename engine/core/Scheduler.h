#pragma once
// One timer queue for the whole process, ordered by due time and then by scheduling order across
// all objects: two things due at the same moment run in the order they were scheduled. Delayed
// calls and routine waits share it. Anything scheduled while the queue runs waits for the next
// frame at the earliest.
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    explicit Scheduler(Clock& clock) : mClock(clock) {}

    std::uint64_t add_call(Behaviour* owner, const MethodKey& key, std::function<void()> fn, Ticks delay, Ticks repeat);
    void cancel_call(std::uint64_t id);
    const MethodKey* call_key(std::uint64_t id) const;

    void add_resume(std::shared_ptr<RoutineState> state, std::coroutine_handle<> h, Ticks delay, bool realtime);
    void add_resume_until(std::shared_ptr<RoutineState> state, std::coroutine_handle<> h, std::function<bool()> cond);

    // Runs everything due at the current time that was scheduled in an earlier frame.
    void run_due();

    std::size_t pending_count() const { return mScaled.size() + mReal.size() + mUntil.size(); }

    // Resumes one routine frame and cleans up the chain when it has finished.
    static void resume(const std::shared_ptr<RoutineState>& state, std::coroutine_handle<> h);

private:
    struct Entry {
        std::int64_t frame = 0;  // frame it was scheduled in
        Behaviour* owner = nullptr;
        MethodKey key;
        std::function<void()> fn;
        Ticks repeat = -1;
        std::shared_ptr<RoutineState> routine;
        std::coroutine_handle<> handle;
    };
    using Key = std::pair<Ticks, std::uint64_t>;
    void run_queue(std::map<Key, Entry>& q, Ticks now, bool scaled);

    Clock& mClock;
    std::uint64_t mSeq = 0;
    std::map<Key, Entry> mScaled;
    std::map<Key, Entry> mReal;
    std::unordered_map<std::uint64_t, Ticks> mCallDue;  // call id -> due, to find it for cancelling
    struct Until {
        std::shared_ptr<RoutineState> routine;
        std::coroutine_handle<> handle;
        std::function<bool()> cond;
        std::int64_t frame;
    };
    std::vector<Until> mUntil;
};

}  // namespace engine
