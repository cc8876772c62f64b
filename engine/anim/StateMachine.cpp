#include "engine/anim/StateMachine.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::anim {

namespace {
// Normalised-time slack when deciding whether an event or exit time has been reached. Frame times
// arrive as floats (1/60 s is 0.016666668), so 30 frames of a half-second clip sum to 1.0000001
// or 0.9999999 depending on the rate; both must count as "the clip has ended" on frame 30.
constexpr double kEps = 1e-6;

const char* kind_name(ParamType t) {
    switch (t) {
        case ParamType::Trigger:
            return "trigger";
        case ParamType::Bool:
            return "bool";
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
    }
    return "?";
}

// The bit of mHookedStates that stands for a state.
std::uint8_t hook_bit(std::size_t state) { return state < 7 ? static_cast<std::uint8_t>(1u << state) : std::uint8_t{0x80}; }

// Clears a flag on every exit path, including a hook that throws.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
}  // namespace

StateMachine::StateMachine(std::shared_ptr<const Controller> controller) : mController(std::move(controller)) {
    if (!mController || mController->states.empty())
        throw ContentError(mController ? mController->file : std::string("(no controller)"), "states",
                           "a state machine needs a controller with at least one state");
    mValues.resize(mController->parameters.size());
    for (std::size_t i = 0; i < mValues.size(); ++i) {
        const ParamDef& p = mController->parameters[i];
        mValues[i].b = p.default_bool;
        mValues[i].f = p.default_float;
        mValues[i].i = p.default_int;
    }
    mCtl = mController.get();
    mVals = mValues.data();
    mHooks.resize(mController->states.size());
    mState = mController->default_state;
    reset_event_cursor();
}

// --- parameters ---------------------------------------------------------------------------------

int StateMachine::param_index(std::string_view name, ParamType type) const {
    const int i = mCtl->find_parameter(name);
    if (i >= 0 && mCtl->parameters[static_cast<std::size_t>(i)].type == type) return i;
    std::string key = std::string(kind_name(type)) + ":" + std::string(name);
    if (mWarned.insert(key).second) {
        if (i < 0)
            log::warn("animator ", mCtl->file, ": no parameter named \"", name, "\"");
        else
            log::warn("animator ", mCtl->file, ": parameter \"", name, "\" is a ",
                      kind_name(mCtl->parameters[static_cast<std::size_t>(i)].type), ", not a ", kind_name(type));
    }
    return -1;
}

void StateMachine::set_trigger(std::string_view name) {
    if (const int i = param_index(name, ParamType::Trigger); i >= 0) store_bool(static_cast<std::size_t>(i), true);
}
void StateMachine::reset_trigger(std::string_view name) {
    if (const int i = param_index(name, ParamType::Trigger); i >= 0) store_bool(static_cast<std::size_t>(i), false);
}
bool StateMachine::get_trigger(std::string_view name) const {
    const int i = param_index(name, ParamType::Trigger);
    return i >= 0 && mVals[static_cast<std::size_t>(i)].b;
}
void StateMachine::set_bool(std::string_view name, bool value) {
    if (const int i = param_index(name, ParamType::Bool); i >= 0) store_bool(static_cast<std::size_t>(i), value);
}
bool StateMachine::get_bool(std::string_view name) const {
    const int i = param_index(name, ParamType::Bool);
    return i >= 0 && mVals[static_cast<std::size_t>(i)].b;
}
void StateMachine::set_float(std::string_view name, float value) {
    const int i = param_index(name, ParamType::Float);
    if (i < 0) return;
    // A NaN speed would freeze the state forever and poison every comparison; keep the old value.
    if (!std::isfinite(value)) {
        log::warn("animator ", mCtl->file, ": ignored non-finite value for float \"", name, "\"");
        return;
    }
    store_float(static_cast<std::size_t>(i), value);
}
float StateMachine::get_float(std::string_view name) const {
    const int i = param_index(name, ParamType::Float);
    return i >= 0 ? mVals[static_cast<std::size_t>(i)].f : 0.f;
}
void StateMachine::set_integer(std::string_view name, int value) {
    if (const int i = param_index(name, ParamType::Int); i >= 0) store_int(static_cast<std::size_t>(i), value);
}
int StateMachine::get_integer(std::string_view name) const {
    const int i = param_index(name, ParamType::Int);
    return i >= 0 ? mVals[static_cast<std::size_t>(i)].i : 0;
}

float StateMachine::current_speed() const {
    const StateDef& s = current_state();
    float speed = s.speed;
    if (s.speed_param >= 0) speed *= mVals[static_cast<std::size_t>(s.speed_param)].f;
    // No reverse playback: a negative rate would run events and exit times backwards.
    return speed > 0.f ? speed : 0.f;
}

// --- transitions --------------------------------------------------------------------------------

bool StateMachine::condition_holds(const Condition& c) const {
    const Value& v = mVals[static_cast<std::size_t>(c.param)];
    const ParamType type = mCtl->parameters[static_cast<std::size_t>(c.param)].type;
    switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Greater:
            return type == ParamType::Float ? v.f > c.threshold : v.i > c.int_threshold;
        case ConditionMode::Less:
            return type == ParamType::Float ? v.f < c.threshold : v.i < c.int_threshold;
        case ConditionMode::Equals:
            return v.i == c.int_threshold;
        case ConditionMode::NotEquals:
            return v.i != c.int_threshold;
    }
    return false;
}

bool StateMachine::conditions_hold(const Transition& t) const {
    for (const Condition& c : t.conditions)
        if (!condition_holds(c)) return false;
    return true;
}

void StateMachine::store_bool(std::size_t i, bool v) {
    if (mVals[i].b == v) return;
    mVals[i].b = v;
    mDue.state = -1;  // the memo no longer holds
}

void StateMachine::store_float(std::size_t i, float v) {
    if (std::bit_cast<std::uint32_t>(mVals[i].f) == std::bit_cast<std::uint32_t>(v)) return;
    mVals[i].f = v;
    mDue.state = -1;  // the memo no longer holds
}

void StateMachine::store_int(std::size_t i, int v) {
    if (mVals[i].i == v) return;
    mVals[i].i = v;
    mDue.state = -1;  // the memo no longer holds
}

const StateMachine::DueMemo& StateMachine::due_memo() const {
    if (mDue.state == mState) return mDue;
    mDue = DueMemo{mState, false, std::numeric_limits<double>::infinity()};
    const auto note = [&](int index) {
        const Transition& t = mCtl->transitions[static_cast<std::size_t>(index)];
        if (t.from == Transition::kAnyState && t.to == mState && !t.can_transition_to_self) return;
        if (!conditions_hold(t)) return;
        if (!t.exit_time)
            mDue.instant = true;
        else
            mDue.min_exit = std::min(mDue.min_exit, static_cast<double>(*t.exit_time));
    };
    for (int i : mCtl->any_state_transitions) note(i);
    for (int i : current_state().transitions) note(i);
    return mDue;
}

bool StateMachine::quiet() const {
    const DueMemo& m = due_memo();
    return !m.instant && mTime + kEps < m.min_exit;
}

int StateMachine::due_transition() const {
    if (quiet()) return -1;
    const auto due = [&](int index) {
        const Transition& t = mCtl->transitions[static_cast<std::size_t>(index)];
        if (t.from == Transition::kAnyState && t.to == mState && !t.can_transition_to_self) return false;
        if (t.exit_time && mTime + kEps < *t.exit_time) return false;
        return conditions_hold(t);
    };
    for (int i : mCtl->any_state_transitions)
        if (due(i)) return i;
    for (int i : current_state().transitions)
        if (due(i)) return i;
    return -1;
}

void StateMachine::take(int targetState, double startTime, const Transition* via) {
    // Triggers go first, so a hook below that sets the same trigger again keeps it for later.
    if (via)
        for (const Condition& c : via->conditions)
            if (mCtl->parameters[static_cast<std::size_t>(c.param)].type == ParamType::Trigger)
                store_bool(static_cast<std::size_t>(c.param), false);

    // Copies: a hook may add or remove hooks while we walk the list.
    const auto exitHooks = mHooks[static_cast<std::size_t>(mState)];
    const StateDef& old = current_state();
    for (const auto& h : exitHooks) h->on_state_exit(*this, old);

    mState = targetState;
    mTime = startTime;
    reset_event_cursor();
    run_enter_hooks();
}

void StateMachine::run_enter_hooks() {
    const auto hooks = mHooks[static_cast<std::size_t>(mState)];
    const StateDef& s = current_state();
    for (const auto& h : hooks) h->on_state_enter(*this, s);
}

bool StateMachine::play(std::string_view state, double normalizedTime) {
    const int s = mCtl->find_state(state);
    if (s < 0) {
        log::warn("animator ", mCtl->file, ": play of unknown state \"", state, "\"");
        return false;
    }
    const double t = std::isfinite(normalizedTime) && normalizedTime > 0.0 ? normalizedTime : 0.0;
    if (mInUpdate) {
        mPlayRequest = s;
        mPlayRequestTime = t;
        return true;
    }
    if (!mEntered) {
        // Before the first update nothing has been entered yet: just start there.
        mState = s;
        mTime = t;
        reset_event_cursor();
        return true;
    }
    FlagGuard guard(mInUpdate);
    take(s, t, nullptr);
    // A hook of that move may have asked for another one; carry it out now, as update() would.
    for (int n = 1; mPlayRequest >= 0 && n < kMaxTransitionsPerUpdate; ++n) {
        const int next = mPlayRequest;
        mPlayRequest = -1;
        take(next, mPlayRequestTime, nullptr);
    }
    mPlayRequest = -1;
    return true;
}

// --- events -------------------------------------------------------------------------------------

void StateMachine::reset_event_cursor() {
    // Events before the start time (play() into the middle of a clip) belong to a pass not played.
    const StateDef& s = current_state();
    mNextEvent = 0;
    mEventLoop = 0;
    if (s.events.empty()) return;
    if (s.loop && mTime >= 1.0) mEventLoop = static_cast<long long>(std::floor(mTime));
    const double within = mTime - static_cast<double>(mEventLoop);
    while (mNextEvent < s.events.size() && static_cast<double>(s.events[mNextEvent].time) + kEps < within) ++mNextEvent;
    if (mNextEvent == s.events.size() && s.loop) {
        mNextEvent = 0;
        ++mEventLoop;
    }
}

void StateMachine::fire_events_until(double time) {
    const StateDef& s = current_state();
    while (mNextEvent < s.events.size()) {
        const ClipEvent& e = s.events[mNextEvent];
        if (static_cast<double>(mEventLoop) + static_cast<double>(e.time) > time + kEps) return;
        ++mNextEvent;
        if (mNextEvent == s.events.size() && s.loop) {
            mNextEvent = 0;
            ++mEventLoop;
        }
        if (mOnEvent) mOnEvent(e.handler);
    }
}

// --- update -------------------------------------------------------------------------------------

void StateMachine::update(float dt) {
    if (mInUpdate) {
        if (mWarned.insert("#reentrant").second) log::warn("animator ", mCtl->file, ": update called from its own callback, ignored");
        return;
    }
    if (!(dt > 0.f)) return;  // paused (or a NaN frame): frozen
    FlagGuard guard(mInUpdate);

    if (!mEntered) {
        mEntered = true;
        run_enter_hooks();
    }

    double remaining = static_cast<double>(dt);
    int taken = 0;
    for (;;) {
        // Events due at the current time come first: one placed exactly at an exit time belongs to
        // the state being left, and one at time 0 to the state just entered.
        fire_events_until(mTime);

        // Instant transitions, play() requests and exit times already reached. Parameters changed
        // by the events above or by the hooks of a transition are seen here.
        if (taken < kMaxTransitionsPerUpdate) {
            int target = -1;
            double start = 0.0;
            const Transition* via = nullptr;
            if (mPlayRequest >= 0) {
                target = mPlayRequest;
                start = mPlayRequestTime;
                mPlayRequest = -1;
            } else if (const int t = due_transition(); t >= 0) {
                via = &mCtl->transitions[static_cast<std::size_t>(t)];
                target = via->to;
            }
            if (target >= 0) {
                take(target, start, via);
                // The new state's time-0 events and its own transitions come before time moves on.
                if (++taken == kMaxTransitionsPerUpdate && mWarned.insert("#bounce").second)
                    log::warn("animator ", mCtl->file, ": ", kMaxTransitionsPerUpdate,
                              " transitions in one frame; the conditions bounce between states");
                continue;
            }
        }

        if (remaining <= 0.0) break;
        const double rate = static_cast<double>(current_speed()) / static_cast<double>(current_state().length);
        if (rate <= 0.0) break;  // a state at speed 0 holds its time

        // Play on to the next point where something happens: an event, or an exit time whose
        // conditions hold now, or the end of the frame.
        const double end = mTime + remaining * rate;
        double next = std::numeric_limits<double>::infinity();
        const StateDef& s = current_state();
        if (mNextEvent < s.events.size()) next = static_cast<double>(mEventLoop) + static_cast<double>(s.events[mNextEvent].time);
        if (taken < kMaxTransitionsPerUpdate && quiet()) {
            // Every exit time with its conditions met lies ahead; the earliest is kept.
            next = std::min(next, due_memo().min_exit);
        } else if (taken < kMaxTransitionsPerUpdate) {
            const auto consider = [&](int index) {
                const Transition& t = mCtl->transitions[static_cast<std::size_t>(index)];
                if (!t.exit_time || static_cast<double>(*t.exit_time) <= mTime + kEps) return;
                if (t.from == Transition::kAnyState && t.to == mState && !t.can_transition_to_self) return;
                if (conditions_hold(t)) next = std::min(next, static_cast<double>(*t.exit_time));
            };
            for (int i : mCtl->any_state_transitions) consider(i);
            for (int i : s.transitions) consider(i);
        }

        if (next <= end + kEps) {
            remaining = std::max(0.0, remaining - (next - mTime) / rate);
            mTime = std::max(mTime, next);
        } else {
            mTime = end;
            remaining = 0.0;
        }
    }

    if (!(mHookedStates & hook_bit(static_cast<std::size_t>(mState)))) return;
    const auto hooks = mHooks[static_cast<std::size_t>(mState)];
    const StateDef& s = current_state();
    for (const auto& h : hooks) h->on_state_update(*this, s, dt);
}

// --- hooks --------------------------------------------------------------------------------------

void StateMachine::add_hook(std::string_view state, std::shared_ptr<StateHook> hook) {
    const int s = mCtl->find_state(state);
    if (s < 0) throw ContentError(mCtl->file, "states", "no state named \"" + std::string(state) + "\" to carry a hook");
    if (!hook) return;
    mHooks[static_cast<std::size_t>(s)].push_back(std::move(hook));
    mHookedStates |= hook_bit(static_cast<std::size_t>(s));
}

void StateMachine::remove_hook(const StateHook* hook) {
    mHookedStates = 0;
    for (std::size_t s = 0; s < mHooks.size(); ++s) {
        std::erase_if(mHooks[s], [hook](const std::shared_ptr<StateHook>& h) { return h.get() == hook; });
        if (!mHooks[s].empty()) mHookedStates |= hook_bit(s);
    }
}

}  // namespace engine::anim
