/*
 * Turns the JSON text of an animator controller into a Controller whose states, parameters and
 * transitions refer to each other by index instead of by name. The readers fill one Controller in
 * a fixed order: states look up parameters, and transitions look up both, so each list must be
 * complete before the next reader runs. A bad value raises a fault at its own key and ends the
 * parse, so the caller gets a fully checked controller or an exception. The code after a fault
 * call relies on it not returning.
 */
#include "engine/anim/Controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::anim {

// An exact, case-sensitive search. While the parameters are still being read it sees only the
// earlier ones, which is what makes it serve as the duplicate check.
int Controller::find_parameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int Controller::find_state(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using json::Value;

std::string in_quotes(std::string_view s) {
    // Built by appending rather than by adding to a one-letter literal: GCC 12 warns falsely
    // (-Wrestrict) on the latter in a release build.
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out.append(s);
    out += '"';
    return out;
}

// A name the file must give: missing or empty is a fault at that key.
std::string required_name(const Value& v) {
    if (!v.present()) v.fault("missing");
    std::string s = v.as_string();
    if (s.empty()) v.fault("must not be empty");
    return s;
}

float finite_float(const Value& v, float def) {
    const float f = v.as_float(def);
    // Stopped here because a NaN would slip through later range checks: a test such as speed < 0
    // is false for it.
    if (!std::isfinite(f)) v.fault("must be a finite number");
    return f;
}

void read_parameters(const Value& list, Controller& c) {
    for (const Value& p : list.items()) {
        ParamDef def;
        def.name = required_name(p["name"]);
        if (c.find_parameter(def.name) >= 0) p["name"].fault("a parameter named " + in_quotes(def.name) + " already exists");
        const Value type = p["type"];
        const std::string t = type.present() ? type.as_string() : std::string();
        // Without this check a missing type would reach the last branch and be reported as an
        // unknown type with an empty name.
        if (!type.present()) type.fault("missing (trigger, bool, float or int)");
        if (t == "trigger") {
            // A trigger takes no default; a "default" key beside it is not read.
            def.type = ParamType::Trigger;
        } else if (t == "bool") {
            def.type = ParamType::Bool;
            def.default_bool = p["default"].as_bool(false);
        } else if (t == "float") {
            def.type = ParamType::Float;
            def.default_float = finite_float(p["default"], 0.f);
        } else if (t == "int") {
            def.type = ParamType::Int;
            def.default_int = p["default"].as_int(0);
        } else {
            type.fault("unknown parameter type " + in_quotes(t) + " (trigger, bool, float or int)");
        }
        c.parameters.push_back(std::move(def));
    }
}

void read_states(const Value& list, Controller& c) {
    for (const Value& s : list.items()) {
        StateDef def;
        def.name = required_name(s["name"]);
        if (c.find_state(def.name) >= 0) s["name"].fault("a state named " + in_quotes(def.name) + " already exists");
        const Value length = s["length"];
        if (!length.present()) length.fault("missing clip length in seconds");
        def.length = finite_float(length, 0.f);
        if (!(def.length > 0.f)) length.fault("the clip length must be above 0 seconds");
        def.loop = s["loop"].as_bool(false);
        def.speed = finite_float(s["speed"], 1.f);
        // Zero is accepted, unlike for the clip length; a state that gives no speed gets 1.
        if (def.speed < 0.f) s["speed"].fault("the speed must not be negative");
        const Value sp = s["speedParameter"];
        if (sp.present()) {
            const std::string name = sp.as_string();
            def.speed_param = c.find_parameter(name);
            // Must come before the type check below, where an index of -1 cast to size_t would
            // point far outside the list.
            if (def.speed_param < 0) sp.fault("no parameter named " + in_quotes(name));
            if (c.parameters[static_cast<std::size_t>(def.speed_param)].type != ParamType::Float)
                sp.fault("parameter " + in_quotes(name) + " is not a float");
        }
        for (const Value& e : s["events"].items()) {
            ClipEvent ev;
            const Value time = e["time"];
            if (!time.present()) time.fault("missing normalised event time");
            ev.time = finite_float(time, 0.f);
            // Times are fractions of the clip, both ends included: 0.25 in a clip of 2 seconds
            // lies 0.5 seconds in.
            if (ev.time < 0.f || ev.time > 1.f) time.fault("the event time must lie in [0, 1]");
            ev.handler = required_name(e["handler"]);
            def.events.push_back(std::move(ev));
        }
        // Events may stand in any order in the file. The stable sort keeps file order for equal
        // times: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
        std::stable_sort(def.events.begin(), def.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        c.states.push_back(std::move(def));
    }
}

// The parameter is resolved first because its type decides which modes are allowed and which
// threshold field is filled.
Condition read_condition(const Value& v, const Controller& c) {
    Condition cond;
    const Value param = v["parameter"];
    const std::string name = required_name(param);
    cond.param = c.find_parameter(name);
    if (cond.param < 0) param.fault("no parameter named " + in_quotes(name));
    const ParamType type = c.parameters[static_cast<std::size_t>(cond.param)].type;

    const Value mode = v["mode"];
    const std::string m = required_name(mode);
    const auto bad_mode = [&](const char* allowed) {
        mode.fault("mode " + in_quotes(m) + " does not apply to parameter " + in_quotes(name) + " (allowed: " + allowed + ")");
    };
    switch (type) {
        case ParamType::Trigger:
            if (m != "if") bad_mode("if");
            cond.mode = ConditionMode::If;
            break;
        case ParamType::Bool:
            if (m == "if")
                cond.mode = ConditionMode::If;
            else if (m == "ifNot")
                cond.mode = ConditionMode::IfNot;
            else
                bad_mode("if, ifNot");
            break;
        case ParamType::Float:
            if (m == "greater")
                cond.mode = ConditionMode::Greater;
            else if (m == "less")
                cond.mode = ConditionMode::Less;
            else
                bad_mode("greater, less");
            // Checked apart from the read below, whose fallback of 0 would otherwise turn a
            // forgotten value into a comparison with zero.
            if (!v["value"].present()) v["value"].fault("missing value to compare with");
            cond.threshold = finite_float(v["value"], 0.f);
            break;
        case ParamType::Int:
            if (m == "greater")
                cond.mode = ConditionMode::Greater;
            else if (m == "less")
                cond.mode = ConditionMode::Less;
            else if (m == "equals")
                cond.mode = ConditionMode::Equals;
            else if (m == "notEquals")
                cond.mode = ConditionMode::NotEquals;
            else
                bad_mode("greater, less, equals, notEquals");
            if (!v["value"].present()) v["value"].fault("missing value to compare with");
            // Kept as an integer, since a float cannot tell all neighbouring integers apart above
            // 16,777,216.
            cond.int_threshold = v["value"].as_int(0);
            break;
    }
    return cond;
}

// Works only once all states are read; a transition may then name a state that stands anywhere in
// the list.
int state_ref(const Value& v, const Controller& c) {
    const std::string name = required_name(v);
    const int index = c.find_state(name);
    if (index < 0) v.fault("no state named " + in_quotes(name));
    return index;
}

void read_transitions(const Value& list, Controller& c) {
    for (const Value& t : list.items()) {
        Transition tr;
        const Value from = t["from"];
        // A missing "from" is not taken as any state: it goes on to state_ref, which faults it. In
        // "from", "*" means any state even if a state bears that name.
        const bool any = from.present() && from.as_string() == "*";
        tr.from = any ? Transition::kAnyState : state_ref(from, c);
        tr.to = state_ref(t["to"], c);
        for (const Value& cv : t["conditions"].items()) tr.conditions.push_back(read_condition(cv, c));
        const Value exit = t["exitTime"];
        if (exit.present()) {
            const float e = finite_float(exit, 0.f);
            // Only negative values are refused; unlike an event time, an exit time may be above 1.
            if (e < 0.f) exit.fault("the exit time must not be negative");
            tr.exit_time = e;
        }
        // Without an exit time and without conditions the transition would fire every frame.
        if (!tr.exit_time && tr.conditions.empty()) t["conditions"].fault("a transition without exitTime needs at least one condition");
        const Value self = t["canTransitionToSelf"];
        tr.can_transition_to_self = self.as_bool(false);
        // The key's mere presence is the fault on an ordinary transition, even with the value
        // false.
        if (self.present() && !any) self.fault("only transitions from any state (\"*\") take canTransitionToSelf");

        // The position the transition will have after the push_back below: with three stored, the
        // new one gets index 3. Each state lists its own outgoing transitions and the any-state
        // ones have a shared list, both in file order.
        const int index = static_cast<int>(c.transitions.size());
        if (any)
            c.any_state_transitions.push_back(index);
        else
            c.states[static_cast<std::size_t>(tr.from)].transitions.push_back(index);
        c.transitions.push_back(std::move(tr));
    }
}

}  // namespace

std::shared_ptr<const Controller> Controller::parse(std::string_view text, const std::string& file) {
    const json::Document doc = json::Document::parse(text, file);
    const Value root = doc.root();
    if (!root.is_object()) root.fault("a controller is a JSON object");

    auto c = std::make_shared<Controller>();
    c->file = file;
    read_parameters(root["parameters"], *c);
    read_states(root["states"], *c);
    // Guarantees that index 0 exists, which the fallback for the default state below depends on.
    if (c->states.empty()) root["states"].fault("a controller needs at least one state");
    const Value def = root["defaultState"];
    // Without "defaultState" the first state in the file is the default, so reordering the states
    // of such a file changes where it starts.
    c->default_state = def.present() ? state_ref(def, *c) : 0;
    read_transitions(root["transitions"], *c);
    return c;
}

// The path is what gets opened; the file argument is the name used in errors and stored in the
// controller.
std::shared_ptr<const Controller> Controller::load_file(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot read animator controller file " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a read that fails partway; the truncated text would otherwise be parsed and blamed
    // on the file's JSON. An empty file does not stop here but goes on to parse as empty text.
    if (in.bad()) throw ContentError(file, "", "cannot read animator controller file " + path.string());
    return parse(text.str(), file);
}

}  // namespace engine::anim
