#pragma once
// Routines: C++20 coroutines that wait a number of seconds or one frame and then continue, as the
// game's timed sequences are written. A new routine runs to its first wait at once.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Engine;
class Behaviour;

// Shared by the chain of nested routines started by one start_routine call.
struct RoutineState {
    Engine* engine = nullptr;
    Behaviour* owner = nullptr;
    bool alive = true;
    bool running = false;  // inside a resume: its frames may not be destroyed now
    std::uint64_t id = 0;
    std::coroutine_handle<> top;  // the outermost frame, owned here
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> parent;  // the routine that awaits this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto p = h.promise().parent) return p;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }

    Handle release() { return std::exchange(mHandle, {}); }
    Handle handle() const { return mHandle; }

    // Awaiting a routine runs it inside the awaiting one (nested sequences).
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        mHandle.promise().state = awaiting.promise().state;
        mHandle.promise().parent = awaiting;
        return mHandle;
    }
    void await_resume() {
        if (mHandle && mHandle.promise().error) std::rethrow_exception(mHandle.promise().error);
    }

private:
    Handle mHandle;
};

namespace detail {
// Parks the current routine in the engine's timer queue.
void park_routine(std::coroutine_handle<Routine::promise_type> h, double seconds, bool realtime);
void park_routine_until(std::coroutine_handle<Routine::promise_type> h, std::function<bool()> condition);
}  // namespace detail

// co_await engine::seconds(0.65f);   scaled time: stands still while the game is paused
struct seconds {
    double value;
    explicit seconds(double s) : value(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::park_routine(h, value, false); }
    void await_resume() const noexcept {}
};

// co_await engine::seconds_realtime(1.f);   real time: runs on while paused
struct seconds_realtime {
    double value;
    explicit seconds_realtime(double s) : value(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::park_routine(h, value, true); }
    void await_resume() const noexcept {}
};

// co_await engine::next_frame();   resumes in the next frame, paused or not
struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::park_routine(h, 0.0, false); }
    void await_resume() const noexcept {}
};

// co_await engine::wait_until([&]{ return op->done(); });   checked once a frame
struct wait_until {
    std::function<bool()> condition;
    explicit wait_until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { detail::park_routine_until(h, std::move(condition)); }
    void await_resume() const noexcept {}
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : mState(std::move(s)) {}
    bool running() const {
        auto s = mState.lock();
        return s && s->alive;
    }
    std::shared_ptr<RoutineState> state() const { return mState.lock(); }

private:
    std::weak_ptr<RoutineState> mState;
};

}  // namespace engine
