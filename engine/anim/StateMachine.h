#pragma once
// The running state machine of one model: parameter values, the current state and its normalised
// time, clip events and state hooks. Knows nothing of scene objects; the Animator component owns
// one and steps it in the engine's animation phase.
//
// Timing rules (all in scaled seconds, so a paused game freezes its animations):
// - update(dt) with dt <= 0 does nothing at all: no transition, no event, no hook. A trigger set
//   while paused stays set and is consumed on the first frame after the game resumes. Pausing
//   must not let a state change (and its hooks' game effects) slip through a frozen battle.
// - A state plays at  speed × (its speed parameter, if any)  clip lengths per clip length; the
//   normalised time counts from 0 at entry and keeps growing past 1 (2.5 = half-way through the
//   third loop of a looping clip; a non-looping clip holds its last pose while the time grows).
// - Events are never skipped: every event time the frame passes fires once, in order, on every
//   loop of a looping clip. An event exactly at an exit time fires before the state is left.
// - One update: (1) the default state is entered on the very first update; (2) instant
//   transitions (any-state first, then the state's own, in file order) are taken while their
//   conditions hold; (3) time advances; when an exit time is reached inside the frame the state
//   is left at that exact point and the rest of the frame plays on in the next state, back to (2);
//   (4) on_state_update of the hooks of the state the frame ends in, with the whole dt.
// - Taking a transition: its triggers are consumed first, then the old state's exit hooks run,
//   then the new state's enter hooks. Parameters set by hooks or event handlers are seen by the
//   next transition check of the same update: right after the enter hooks of a transition, or
//   after the time segment in which an event fired; those set in on_state_update on the next
//   update. A hook that sets the very trigger the transition consumed keeps it set.
// - A trigger stays set until a transition consumes it or it is reset: one set while no
//   transition of the current state uses it waits, and fires as soon as one does (a "TakeDame"
//   set while already in TakeDamage re-enters it on the way back through Idle). Callers that mean
//   "unless already there" check is_name() first, as the troops do.
// - At most kMaxTransitionsPerUpdate transitions per update; a controller whose conditions bounce
//   between states stops there for the frame instead of hanging the game.
#include "engine/anim/Controller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine::anim {

class StateMachine;

// Whatever owns a state machine (the Animator component), so hooks can reach "the state
// machine's object" without this module knowing scene objects.
class StateMachineOwner {
public:
    virtual ~StateMachineOwner() = default;
};

// Behaviour attached to a state by name. Several may sit on one state; they run in the order
// they were attached. A hook added or removed during a callback takes effect from the next call.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void on_state_enter(StateMachine& machine, const StateDef& state) {}
    // Every update that ends in the state, with the frame's scaled time.
    virtual void on_state_update(StateMachine& machine, const StateDef& state, float dt) {}
    virtual void on_state_exit(StateMachine& machine, const StateDef& state) {}
};

// Aligned to a cache line: the fields a quiet frame reads sit together at the front (see below).
class alignas(64) StateMachine {
public:
    static constexpr int kMaxTransitionsPerUpdate = 16;

    explicit StateMachine(std::shared_ptr<const Controller> controller);
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    const Controller& controller() const { return *mCtl; }

    // --- parameters by name. An unknown name, or one of another kind, is logged once and ignored
    // (reads give false / 0), as models differ in which parameters they carry.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool get_trigger(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    void set_integer(std::string_view name, int value);
    int get_integer(std::string_view name) const;
    bool has_parameter(std::string_view name) const { return mCtl->find_parameter(name) >= 0; }

    // --- state
    const StateDef& current_state() const { return mCtl->states[static_cast<std::size_t>(mState)]; }
    const std::string& current_state_name() const { return current_state().name; }
    bool is_name(std::string_view name) const { return current_state_name() == name; }
    // Since entering the current state; grows past 1 (see above).
    double normalized_time() const { return mTime; }
    // Clip lengths per second the current state plays at now.
    float current_speed() const;

    // Moves to the named state at once, as a transition would (exit hooks, then enter hooks),
    // starting at normalised time `normalizedTime`. Called from a hook or event handler during
    // update it is carried out at the next transition check. False for an unknown state.
    bool play(std::string_view state, double normalizedTime = 0.0);

    // Advances by dt scaled seconds (see the timing rules above). A call from inside one of its own
    // callbacks is ignored.
    void update(float dt);

    // --- hooks
    // Throws ContentError (the controller's file, key "states") when the state does not exist.
    void add_hook(std::string_view state, std::shared_ptr<StateHook> hook);
    template <class T, class... A>
    T& add_hook(std::string_view state, A&&... args) {
        auto h = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *h;
        add_hook(state, std::move(h));
        return ref;
    }
    void remove_hook(const StateHook* hook);
    // The first hook of type T on the state, or nullptr.
    template <class T>
    T* find_hook(std::string_view state) const {
        const int s = mCtl->find_state(state);
        if (s < 0) return nullptr;
        for (const auto& h : mHooks[static_cast<std::size_t>(s)])
            if (auto* t = dynamic_cast<T*>(h.get())) return t;
        return nullptr;
    }

    // --- events: the owner's dispatcher receives the handler name of each clip event as it fires.
    using EventHandler = std::function<void(std::string_view handler)>;
    void set_event_handler(EventHandler handler) { mOnEvent = std::move(handler); }

    void set_owner(StateMachineOwner* owner) { mOwner = owner; }
    StateMachineOwner* owner() const { return mOwner; }

private:
    struct Value {
        bool b = false;  // bools and triggers
        float f = 0.f;
        int i = 0;
    };

    int param_index(std::string_view name, ParamType type) const;
    bool condition_holds(const Condition& c) const;
    bool conditions_hold(const Transition& t) const;
    // Index of the first instant (or already-due exit-time) transition to take now, or -1.
    int due_transition() const;
    // Parameter writes: a value written again as it was is no change (the memo stays).
    void store_bool(std::size_t i, bool v);
    void store_float(std::size_t i, float v);
    void store_int(std::size_t i, int v);
    // What the transitions of a state allow while the parameters stay as they are. Most animators
    // sit in one state for many frames with nothing set: their transitions were checked in full
    // twice a frame (is one due, when is the next exit time) with the same answer every time.
    struct DueMemo {
        int state = -1;         // -1: nothing kept (and what a change of a value sets)
        bool instant = false;   // a transition without exit time has its conditions met
        double min_exit = 0.0;  // earliest exit time among those with their conditions met
    };
    const DueMemo& due_memo() const;
    // No transition is due at the current time, known from the memo without checking them.
    bool quiet() const;
    void take(int targetState, double startTime, const Transition* via);
    void run_enter_hooks();
    void fire_events_until(double time);
    void reset_event_cursor();

    // The first cache line: everything an update of a machine that stays in its state reads, so a
    // frame of thousands of troops touches one or two lines of each machine. The rest is read
    // when a transition, an event, a hook or a parameter write happens.
    int mState = 0;
    // Next event to fire: index into the state's events, within loop mEventLoop of the clip.
    std::uint32_t mNextEvent = 0;
    int mPlayRequest = -1;  // play() from a callback
    bool mEntered = false;  // the default state's enter hooks have run
    bool mInUpdate = false;
    // Bit s: state s carries a hook; the top bit: some state from 7 on does. Most frames end in a
    // state without hooks (a troop idling or running), and then the hook lists are not read.
    std::uint8_t mHookedStates = 0;
    double mTime = 0.0;
    long long mEventLoop = 0;
    mutable DueMemo mDue;
    // The controller and the values, reached without loading their owners from the next line.
    const Controller* mCtl = nullptr;
    Value* mVals = nullptr;  // mValues.data(); the values never grow or move

    // The second line: the owners of the controller and the values, and the hooks.
    std::shared_ptr<const Controller> mController;
    std::vector<Value> mValues;
    std::vector<std::vector<std::shared_ptr<StateHook>>> mHooks;  // per state

    EventHandler mOnEvent;
    StateMachineOwner* mOwner = nullptr;
    double mPlayRequestTime = 0.0;

    mutable std::unordered_set<std::string> mWarned;
};

}  // namespace engine::anim
