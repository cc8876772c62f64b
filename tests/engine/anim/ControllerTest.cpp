/*
 * Checks how JSON text becomes a Controller and how bad content is refused. The good path loads a
 * fixture from disk and looks up states, parameters, events and transitions through the indices
 * that tie them together. The bad path feeds short inline documents to the parser, one broken rule
 * each, and expects a ContentError that carries the logical file name, the path of the offending
 * key and a telling piece of the message. A last test parses a small valid document to check
 * thresholds and defaults.
 */
#include "engine/anim/Controller.h"

#include <gtest/gtest.h>

#include <string>

using engine::ContentError;
using engine::anim::ConditionMode;
using engine::anim::Controller;
using engine::anim::ParamType;
using engine::anim::Transition;

namespace {

// The absolute source directory is put in front, so the fixture is found whatever directory the
// test runs from.
const std::string kFixture = std::string(PL_SOURCE_DIR) + "/tests/engine/anim/fixtures/Animators/Troop.json";

TEST(Controller, LoadsTheTroopFixture) {
    const auto c = Controller::load_file(kFixture, "Animators/Troop.json");
    EXPECT_EQ(c->file, "Animators/Troop.json");
    // find_state answers -1 for an unknown name, and the cast on the next line would turn that
    // into a huge index. The ASSERT ends the test before that can happen.
    ASSERT_GE(c->find_state("Atk1"), 0);
    const auto& atk = c->states[static_cast<std::size_t>(c->find_state("Atk1"))];
    EXPECT_EQ(atk.length, 1.f);
    EXPECT_FALSE(atk.loop);
    EXPECT_EQ(atk.speed_param, c->find_parameter("AtkSpd"));
    ASSERT_EQ(atk.events.size(), 1u);
    EXPECT_EQ(atk.events[0].handler, "OnAtkHit");
    const auto& run = c->states[static_cast<std::size_t>(c->find_state("Run"))];
    ASSERT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.events[0].time, 0.25f) << "events are sorted by time";
    EXPECT_EQ(c->parameters[static_cast<std::size_t>(c->find_parameter("AtkSpd"))].default_float, 1.f);
    EXPECT_EQ(c->parameters[static_cast<std::size_t>(c->find_parameter("activeCombo"))].type, ParamType::Bool);
    EXPECT_EQ(c->any_state_transitions.size(), 3u);
    // A state's transition list holds positions in the controller's shared transitions array, not
    // the transitions themselves, hence the second lookup.
    const Transition& back = c->transitions[static_cast<std::size_t>(atk.transitions.at(0))];
    EXPECT_EQ(back.to, c->find_state("Idle"));
    EXPECT_EQ(back.exit_time, 1.f);
    EXPECT_EQ(c->default_state, c->find_state("Idle"));
    EXPECT_EQ(c->find_state("Nope"), -1);
}

TEST(Controller, MissingFileNamesIt) {
    // A try block is used instead of EXPECT_THROW because the error's contents matter: it must
    // carry the second argument, the logical name, and not the path on disk.
    try {
        Controller::load_file("/nonexistent/Animators/Gone.json", "Animators/Gone.json");
        FAIL() << "expected an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "Animators/Gone.json");
    }
}

struct BadCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of letters, digits or underscores only.
    const char* name;
    const char* json;
    // Path of the value at fault with zero-based indices, such as "states[0].events[0].time";
    // empty when the text is not valid JSON and no key can be blamed.
    const char* key;
    const char* reason;  // part of the message
};
class BadController : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadController, NamesTheFileAndTheKey) {
    const BadCase c = GetParam();
    try {
        Controller::parse(c.json, "Animators/Bad.json");
        FAIL() << "accepted: " << c.json;
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "Animators/Bad.json");
        EXPECT_EQ(e.key(), c.key) << e.what();
        // Looks for a fragment only, so the rest of the message may be reworded without touching
        // the table.
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

// Macros and not constants, because they are glued to the neighbouring literals by string
// concatenation at compile time. Each expands to one key with its array, without outer braces or a
// trailing comma; the case using it must supply those.
#define STATES R"("states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ])"
#define PARAMS R"("parameters": [ { "name": "t", "type": "trigger" }, { "name": "f", "type": "float" } ])"

// Each document should break just one rule, or a different check may answer first. That is why the
// transitions with an unknown or missing end carry an exitTime: without it they would also lack
// the condition that InstantWithoutCondition demands. For duplicates the later entry is blamed, so
// two states named "A" give "states[1].name". The lambda at the end supplies the readable test
// names.
INSTANTIATE_TEST_SUITE_P(
    Table, BadController,
    ::testing::Values(
        BadCase{"Syntax", "{ \"states\": [ ", "", "JSON syntax error at line 1"},
        BadCase{"NoStates", R"({ "states": [] })", "states", "at least one state"},
        BadCase{"MissingLength", R"({ "states": [ { "name": "A", "loop": true } ] })", "states[0].length", "missing clip length"},
        BadCase{"ZeroLength", R"({ "states": [ { "name": "A", "length": 0 } ] })", "states[0].length", "above 0"},
        BadCase{"LengthNotANumber", R"({ "states": [ { "name": "A", "length": "1s" } ] })", "states[0].length", "expected a number"},
        BadCase{"DuplicateState", R"({ "states": [ { "name": "A", "length": 1 }, { "name": "A", "length": 1 } ] })", "states[1].name",
                "already exists"},
        BadCase{"StateWithoutName", R"({ "states": [ { "length": 1 } ] })", "states[0].name", "missing"},
        BadCase{"NegativeSpeed", R"({ "states": [ { "name": "A", "length": 1, "speed": -1 } ] })", "states[0].speed", "negative"},
        BadCase{"SpeedParamMissing", R"({ "states": [ { "name": "A", "length": 1, "speedParameter": "AtkSpd" } ] })",
                "states[0].speedParameter", "no parameter named \"AtkSpd\""},
        BadCase{"SpeedParamNotFloat", R"({ )" PARAMS R"(, "states": [ { "name": "A", "length": 1, "speedParameter": "t" } ] })",
                "states[0].speedParameter", "not a float"},
        BadCase{"EventOutOfClip", R"({ "states": [ { "name": "A", "length": 1, "events": [ { "time": 1.5, "handler": "H" } ] } ] })",
                "states[0].events[0].time", "[0, 1]"},
        BadCase{"EventWithoutHandler", R"({ "states": [ { "name": "A", "length": 1, "events": [ { "time": 0.5 } ] } ] })",
                "states[0].events[0].handler", "missing"},
        BadCase{"UnknownParamType", R"({ "parameters": [ { "name": "x", "type": "double" } ], )" STATES " }", "parameters[0].type",
                "unknown parameter type \"double\""},
        BadCase{"DuplicateParam", R"({ "parameters": [ { "name": "x", "type": "bool" }, { "name": "x", "type": "int" } ], )" STATES " }",
                "parameters[1].name", "already exists"},
        BadCase{"TransitionToUnknownState", R"({ )" STATES R"(, "transitions": [ { "from": "A", "to": "C", "exitTime": 1 } ] })",
                "transitions[0].to", "no state named \"C\""},
        BadCase{"TransitionFromUnknownState", R"({ )" STATES R"(, "transitions": [ { "from": "Z", "to": "B", "exitTime": 1 } ] })",
                "transitions[0].from", "no state named \"Z\""},
        BadCase{"TransitionWithoutFrom", R"({ )" STATES R"(, "transitions": [ { "to": "B", "exitTime": 1 } ] })", "transitions[0].from",
                "missing"},
        BadCase{"DefaultStateUnknown", R"({ "defaultState": "Q", )" STATES " }", "defaultState", "no state named"},
        BadCase{"ConditionOnUnknownParam", R"({ )" STATES R"(, "transitions": [ { "from": "A", "to": "B",
                   "conditions": [ { "parameter": "Atk1", "mode": "if" } ] } ] })",
                "transitions[0].conditions[0].parameter", "no parameter named \"Atk1\""},
        BadCase{"TriggerWithCompareMode", R"({ )" PARAMS ", " STATES R"(, "transitions": [ { "from": "A", "to": "B",
                   "conditions": [ { "parameter": "t", "mode": "greater", "value": 1 } ] } ] })",
                "transitions[0].conditions[0].mode", "allowed: if"},
        BadCase{"FloatWithoutValue", R"({ )" PARAMS ", " STATES R"(, "transitions": [ { "from": "A", "to": "B",
                   "conditions": [ { "parameter": "f", "mode": "less" } ] } ] })",
                "transitions[0].conditions[0].value", "missing value"},
        BadCase{"InstantWithoutCondition", R"({ )" STATES R"(, "transitions": [ { "from": "A", "to": "B" } ] })",
                "transitions[0].conditions", "needs at least one condition"},
        BadCase{"SelfFlagOnOrdinaryTransition", R"({ )" STATES R"(, "transitions": [ { "from": "A", "to": "B", "exitTime": 1,
                   "canTransitionToSelf": true } ] })",
                "transitions[0].canTransitionToSelf", "only transitions from any state"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(Controller, ConditionsAreReadWithTheirThresholds) {
    const auto c = Controller::parse(R"({ "parameters": [ { "name": "n", "type": "int", "default": 4 } ],
        "states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ],
        "transitions": [ { "from": "*", "to": "B", "canTransitionToSelf": true,
                           "conditions": [ { "parameter": "n", "mode": "notEquals", "value": 2 } ] } ] })",
                                     "inline");
    ASSERT_EQ(c->transitions.size(), 1u);
    const Transition& t = c->transitions[0];
    // "*" as the source is stored as the kAnyState marker instead of a state index.
    EXPECT_EQ(t.from, Transition::kAnyState);
    EXPECT_TRUE(t.can_transition_to_self);
    // With no exitTime in the text the field stays empty, which is different from an exit time of
    // 0.
    EXPECT_FALSE(t.exit_time.has_value());
    ASSERT_EQ(t.conditions.size(), 1u);
    EXPECT_EQ(t.conditions[0].mode, ConditionMode::NotEquals);
    // The parameter is an int, so the value 2 is checked in the integer threshold.
    EXPECT_EQ(t.conditions[0].int_threshold, 2);
    EXPECT_EQ(c->parameters[0].default_int, 4);
    EXPECT_EQ(c->default_state, 0) << "the first state without defaultState";
}

}  // namespace
