#pragma once
// Base of every component. Lifecycle: on_create and on_enable run inside instantiation (so a
// spawner can set a troop up before it starts), on_start before the first tick, then tick and
// late_tick every frame; on_disable and on_destroy at the end.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Entity;
class Transform;
class Engine;

// Identifies "this method of this class" for delayed calls, so they can be cancelled by method.
struct MethodKey {
    std::type_index type{typeid(void)};
    std::array<unsigned char, 16> bytes{};
    bool operator==(const MethodKey& o) const { return type == o.type && bytes == o.bytes; }

    template <class T>
    static MethodKey of(void (T::*m)()) {
        static_assert(sizeof(m) <= 16, "member pointer larger than expected");
        MethodKey k;
        k.type = std::type_index(typeid(T));
        std::memcpy(k.bytes.data(), &m, sizeof(m));
        return k;
    }
};

class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override;

    Entity& entity() const { return *mEntity; }
    // On an object (a component made on its own, as a test may, has none).
    bool has_entity() const { return mEntity != nullptr; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return mEnabled; }
    void set_enabled(bool e);
    bool is_active_and_enabled() const;
    bool is_destroying() const { return mPendingDestroy; }
    bool has_started() const { return mStarted; }
    // Deferred to the end of the frame, like an entity.
    void destroy();

    // Delayed calls of a method after a number of seconds of scaled time. Scheduling the same
    // method twice gives two calls; cancelling it removes all of them.
    template <class T>
    void call_after(void (T::*method)(), float delaySeconds) {
        T* self = static_cast<T*>(this);
        schedule_call(
            MethodKey::of(method), [self, method] { (self->*method)(); }, delaySeconds, -1.f);
    }
    template <class T>
    void call_repeating(void (T::*method)(), float delaySeconds, float repeatSeconds) {
        T* self = static_cast<T*>(this);
        schedule_call(
            MethodKey::of(method), [self, method] { (self->*method)(); }, delaySeconds, repeatSeconds);
    }
    template <class T>
    void cancel_call(void (T::*method)()) {
        cancel_calls(MethodKey::of(method));
    }
    template <class T>
    bool is_call_pending(void (T::*method)()) const {
        return has_pending(MethodKey::of(method));
    }
    bool is_any_call_pending() const { return mLater && !mLater->calls.empty(); }
    void cancel_all_calls();

    // Routines (see Routine.h); they stop when the object is destroyed or made inactive.
    RoutineHandle start_routine(Routine r);
    void stop_routine(const RoutineHandle& h);
    void stop_all_routines();

protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    // The defaults note that the class has nothing to do each frame, and the engine stops asking:
    // most components of a troop (its UI nodes, collider, renderer) never tick.
    virtual void tick() { mNoTick = true; }
    virtual void late_tick() { mNoLateTick = true; }
    virtual void on_disable() {}
    virtual void on_destroy() {}

private:
    friend class Entity;
    friend class Engine;
    friend class Scheduler;

    void schedule_call(const MethodKey& key, std::function<void()> fn, float delay, float repeat);
    void cancel_calls(const MethodKey& key);
    bool has_pending(const MethodKey& key) const;

    Entity* mEntity = nullptr;
    bool mEnabled = true;
    bool mCreated = false;       // on_create has run
    bool mEnableCalled = false;  // on_enable ran without a matching on_disable
    bool mStarted = false;
    bool mStartQueued = false;
    bool mPendingDestroy = false;
    bool mDestroyed = false;
    bool mNoTick = false;      // tick() is the default one
    bool mNoLateTick = false;  // late_tick() is the default one
    std::uint64_t mOrder = 0;  // creation order across the process
    // Delayed calls and routines, made on the first one: most components never have either, and
    // keeping the lists out of line leaves the base one cache line, so a component's own fields
    // start on its second.
    struct Later {
        std::vector<std::uint64_t> calls;  // scheduler keys of this behaviour's delayed calls
        std::vector<std::shared_ptr<RoutineState>> routines;
    };
    std::unique_ptr<Later> mLater;
    Later& later() {
        if (!mLater) mLater = std::make_unique<Later>();
        return *mLater;
    }
};

}  // namespace engine
