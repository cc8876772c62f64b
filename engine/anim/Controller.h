#pragma once
// Animation controller data: the parameters, states, transitions and clip events of one model's
// state machine, loaded from JSON under content/Animators/<name>.json. The data is immutable once
// loaded and shared by every StateMachine that plays it (one per troop on the field).
//
// File layout (every key below is read; unknown keys are ignored):
//
// {
//   "parameters": [                                   // names are unique across all kinds
//     { "name": "Atk1",   "type": "trigger" },
//     { "name": "Busy",   "type": "bool",  "default": false },
//     { "name": "AtkSpd", "type": "float", "default": 1.0 },
//     { "name": "Combo",  "type": "int",   "default": 0 }
//   ],
//   "defaultState": "Idle",                           // optional: the first state otherwise
//   "states": [
//     { "name": "Idle", "length": 1.0, "loop": true },
//     { "name": "Atk1",
//       "length": 1.0,                                // clip length in seconds at speed 1, required, > 0
//       "loop": false,                                // optional, false
//       "speed": 1.0,                                 // optional multiplier, 1; never below 0
//       "speedParameter": "AtkSpd",                   // optional float parameter multiplied in
//       "events": [ { "time": 0.5, "handler": "OnHit" } ]   // normalised time in [0, 1]
//     }
//   ],
//   "transitions": [
//     // Instant: taken as soon as every condition holds. Needs at least one condition.
//     { "from": "Idle", "to": "Atk1", "conditions": [ { "parameter": "Atk1", "mode": "if" } ] },
//     // Exit time: taken when the state's normalised time reaches exitTime (1.0 = end of the first
//     // play, 2.0 = end of the second loop) and its conditions, if any, hold.
//     { "from": "Atk1", "to": "Idle", "exitTime": 1.0 },
//     // From any state ("from": "*"); canTransitionToSelf (default false) lets it re-enter the
//     // state it would leave.
//     { "from": "*", "to": "Die", "conditions": [ { "parameter": "Die", "mode": "if" } ] }
//   ]
// }
//
// Condition modes by parameter kind: trigger "if"; bool "if" / "ifNot"; float "greater" / "less"
// with "value"; int "greater" / "less" / "equals" / "notEquals" with a whole "value".
//
// Every fault is a ContentError naming the file and the key path, e.g.
// "Animators/Door: key 'transitions[3].to': no state named \"Opne\"".
#include "engine/io/Json.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

enum class ParamType { Trigger, Bool, Float, Int };

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Trigger;
    bool default_bool = false;
    float default_float = 0.f;
    int default_int = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct Condition {
    int param = -1;  // index into Controller::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;  // float parameters
    int int_threshold = 0;  // int parameters
};

struct Transition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exit_time;       // normalised, since the state was entered
    bool can_transition_to_self = false;  // any-state transitions only
};

struct ClipEvent {
    float time = 0.f;  // normalised time inside one play of the clip
    std::string handler;
};

struct StateDef {
    std::string name;
    float length = 1.f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.f;
    int speed_param = -1;           // float parameter index, or -1
    std::vector<ClipEvent> events;  // sorted by time, file order among equal times
    std::vector<int> transitions;   // indices into Controller::transitions, file order
};

struct Controller {
    std::string file;  // resource path or file path, for messages
    std::vector<ParamDef> parameters;
    std::vector<StateDef> states;
    std::vector<Transition> transitions;
    std::vector<int> any_state_transitions;  // indices into transitions, file order
    int default_state = 0;

    int find_parameter(std::string_view name) const;  // -1 when absent
    int find_state(std::string_view name) const;      // -1 when absent

    // Parses a controller. `file` names the source in error messages. Throws ContentError.
    static std::shared_ptr<const Controller> parse(std::string_view text, const std::string& file);
    // Reads and parses a file; a missing or unreadable file is a ContentError on the whole file.
    static std::shared_ptr<const Controller> load_file(const std::filesystem::path& path, const std::string& file);
};

}  // namespace engine::anim
