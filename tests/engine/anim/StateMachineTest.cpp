/*
 * Drives StateMachine through simulated frames and checks which state it is in, how far its clip
 * has run and in what order hooks and events fire. Most tests use the troop fixture: they write
 * parameters, advance by fixed or very long steps and compare a journal of callbacks tagged with
 * frame numbers. Others parse small inline controllers to isolate conditions, the transition cap,
 * exit times on loops and long waits. Parameters written between updates take effect in the next
 * update that has time to spend, and one update may pass through several states.
 */
#include "engine/anim/StateMachine.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::anim::Controller;
using engine::anim::StateDef;
using engine::anim::StateHook;
using engine::anim::StateMachine;

namespace {

// One frame at 60 frames per second; the frame numbers expected below are all counted in this
// step.
constexpr float kStep = 1.f / 60.f;

std::shared_ptr<const Controller> troop() {
    // Loaded on the first call and then shared by every test in the process. That works because
    // the controller is const: whatever changes during play belongs to the StateMachine.
    static const auto c =
        Controller::load_file(std::string(PL_SOURCE_DIR) + "/tests/engine/anim/fixtures/Animators/Troop.json", "Animators/Troop.json");
    return c;
}

// Writes every callback into one shared journal, tagged with the frame it happened in.
struct Journal {
    std::vector<std::string> lines;
    // Stays 0 until the first call of frames(), so anything recorded during construction or set-up
    // would show up with a "0 " tag.
    int frame = 0;
    void add(const std::string& s) { lines.push_back(std::to_string(frame) + " " + s); }
    // Plain substring search over the whole line, tag included. Searching for "2 " would also pick
    // up frame 12, so a search by frame number only suits tests that run few enough frames.
    std::vector<std::string> matching(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

struct RecordingHook : StateHook {
    explicit RecordingHook(Journal& j) : journal(j) {}
    void on_state_enter(StateMachine&, const StateDef& s) override { journal.add("enter " + s.name); }
    void on_state_update(StateMachine&, const StateDef& s, float) override {
        // Updates are counted and not written to the journal, since a line per frame would swamp
        // the exact comparisons of enter, exit and event order.
        ++updates;
        last = s.name;
    }
    void on_state_exit(StateMachine&, const StateDef& s) override { journal.add("exit " + s.name); }
    // Held by reference, so the journal must outlive the hook.
    Journal& journal;
    int updates = 0;
    std::string last;
};

class TroopMachine : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        sm.set_event_handler([this](std::string_view h) { journal.add("event " + std::string(h)); });
        // Every state gets its own recorder, so the journal shows passes through states that begin
        // and end within a single update.
        for (const auto& s : sm.controller().states) sm.add_hook(s.name, std::make_shared<RecordingHook>(journal));
    }
    void TearDown() override { engine::log::set_stderr_enabled(true); }
    void frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so callbacks of the first update carry tag 1. Calls made
            // between updates, such as play(), are tagged with the last finished frame.
            ++journal.frame;
            sm.update(dt);
        }
    }
    // Declared before the machine and therefore destroyed after it, because the machine's hooks
    // and event handler refer to the journal.
    Journal journal;
    StateMachine sm{troop()};
};

// The machine reports Idle as soon as it is built, but the enter hook waits for the first update,
// which gives callers time to attach hooks.
TEST_F(TroopMachine, DefaultStateIsEnteredOnTheFirstUpdateOnly) {
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_TRUE(journal.lines.empty());
    frames(3);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1 enter Idle"}));
    EXPECT_NEAR(sm.normalized_time(), 3 * kStep, 1e-6);
}

// The attack clip is 1 s long and plays at "AtkSpd": it must leave after exactly length / AtkSpd
// seconds of 1/60 s frames, with its half-way event exactly half-way.
struct AttackCase {
    // The frame numbers follow from the speed: at 1.5 the clip takes 1 / 1.5 = 0.667 s, which is
    // 40 frames, and its middle falls on frame 20.
    float atkSpd;
    int leaveFrame;
    int hitFrame;
};
class AttackTiming : public TroopMachine, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTiming, ExitTimeAndEventLandOnExactFrames) {
    const AttackCase c = GetParam();
    sm.set_float("AtkSpd", c.atkSpd);
    sm.set_trigger("Atk1");
    // The trigger is taken at the start of frame 1 and that frame's time already counts for the
    // attack. At speed 1 the clip therefore ends in frame 60, not 61, and after 59 frames the
    // attack must still be running.
    frames(c.leaveFrame - 1);
    EXPECT_TRUE(sm.is_name("Atk1")) << "left early";
    frames(1);
    EXPECT_TRUE(sm.is_name("Idle"));
    frames(c.leaveFrame);  // a second clip's worth: nothing re-attacks without a new trigger
    const std::string f1 = "1 ", hit = std::to_string(c.hitFrame) + " ", leave = std::to_string(c.leaveFrame) + " ";
    EXPECT_EQ(journal.lines, (std::vector<std::string>{f1 + "enter Idle", f1 + "exit Idle", f1 + "enter Atk1", hit + "event OnAtkHit",
                                                       leave + "exit Atk1", leave + "enter Idle"}));
    EXPECT_FALSE(sm.get_trigger("Atk1")) << "the transition consumes its trigger";
}

INSTANTIATE_TEST_SUITE_P(AtkSpd, AttackTiming,
                         ::testing::Values(AttackCase{1.f, 60, 30}, AttackCase{2.f, 30, 15}, AttackCase{1.5f, 40, 20},
                                           AttackCase{0.5f, 120, 60}));

// The normalized time of 1.5 also shows that the value is not wrapped at 1: it keeps growing by
// one for each pass through the clip.
TEST_F(TroopMachine, LongFramePlaysTheWholeAttackAndCarriesTheRestIntoIdle) {
    sm.set_float("AtkSpd", 2.f);
    sm.set_trigger("Atk1");
    frames(1, 2.0f);  // the 0.5 s attack and 1.5 s of idle in one frame
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"1 enter Idle", "1 exit Idle", "1 enter Atk1", "1 event OnAtkHit", "1 exit Atk1", "1 enter Idle"}));
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_NEAR(sm.normalized_time(), 1.5, 1e-6);
}

TEST_F(TroopMachine, LoopingEventsFireOnEveryLoopInOrderAcrossLongFrames) {
    sm.set_trigger("Run");
    frames(1, 2.0f);  // Run is 0.8 s: 2.5 loops, events at 0.25 and 0.75 of each loop
    EXPECT_EQ(journal.matching("event"), (std::vector<std::string>{"1 event OnStepLeft", "1 event OnStepRight", "1 event OnStepLeft",
                                                                   "1 event OnStepRight", "1 event OnStepLeft"}));
    EXPECT_NEAR(sm.normalized_time(), 2.5, 1e-6);
    // The step adds 0.2 / 0.8 = 0.25 and ends right on the event at 2.75. An event at the very end
    // of a frame belongs to that frame, which makes the sixth.
    frames(1, 0.2f);  // to 2.75 exactly
    EXPECT_EQ(journal.matching("event").size(), 6u);
    // The machine now stands exactly on an event that has already fired; an update without time
    // must not fire it again.
    frames(1, 0.f);
    EXPECT_EQ(journal.matching("event").size(), 6u);
}

TEST_F(TroopMachine, SpeedParameterScalesALoopingStateToo) {
    sm.set_float("MoveSpd", 2.f);
    sm.set_trigger("Run");
    // 6 / 60 s at speed 2 is 0.2 s of clip, and 0.2 / 0.8 reaches the event at 0.25 in the last of
    // the six frames.
    frames(6);  // 0.1 s at double speed = 0.25 of the 0.8 s clip
    EXPECT_EQ(journal.matching("event"), (std::vector<std::string>{"6 event OnStepLeft"}));
}

TEST_F(TroopMachine, PausedFramesFreezeEverythingAndKeepTheTrigger) {
    frames(1);
    sm.set_trigger("Atk1");
    const double t = sm.normalized_time();
    // A step of 0 looks at no transitions: the trigger is set and Idle has a way out for it, yet
    // it is only taken by the next update with time in it.
    frames(10, 0.f);
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_EQ(sm.normalized_time(), t);
    EXPECT_TRUE(sm.get_trigger("Atk1"));
    EXPECT_EQ(journal.lines.size(), 1u);
    frames(1);
    EXPECT_TRUE(sm.is_name("Atk1"));
}

// Ten seconds at speed 0 must not move the clip at all, and a negative speed behaves like 0. Once
// the speed is 1 again, the attack needs its full 60 frames and fires its hit once, so the held
// time was neither lost nor saved up.
TEST_F(TroopMachine, ZeroAttackSpeedHoldsTheAttackState) {
    sm.set_float("AtkSpd", 0.f);
    sm.set_trigger("Atk1");
    frames(600);
    EXPECT_TRUE(sm.is_name("Atk1"));
    EXPECT_EQ(sm.normalized_time(), 0.0);
    sm.set_float("AtkSpd", -3.f);  // no reverse playback
    frames(60);
    EXPECT_EQ(sm.normalized_time(), 0.0);
    sm.set_float("AtkSpd", 1.f);
    frames(60);
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_EQ(journal.matching("OnAtkHit").size(), 1u);
}

// A trigger nobody can use is kept from frame to frame, and a transition clears only the trigger
// it asked for. That is how two triggers can carry the machine through two transitions in one
// update.
TEST_F(TroopMachine, TriggerStaysSetUntilATransitionConsumesIt) {
    sm.set_trigger("Run");
    frames(1);
    sm.set_trigger("Def");  // Run has no way to Def: the trigger waits
    frames(30);
    EXPECT_TRUE(sm.is_name("Run"));
    EXPECT_TRUE(sm.get_trigger("Def"));
    sm.set_trigger("Idle");
    frames(1);  // Run -> Idle on "Idle", then at once Idle -> Def on the waiting "Def"
    EXPECT_TRUE(sm.is_name("Def"));
    EXPECT_FALSE(sm.get_trigger("Def"));
    EXPECT_FALSE(sm.get_trigger("Idle"));
}

TEST_F(TroopMachine, ResetTriggerCancelsAWaitingTrigger) {
    sm.set_trigger("Run");
    frames(1);
    sm.set_trigger("Def");
    // Without this line the machine would go on from Idle to Def, as in the test above.
    sm.reset_trigger("Def");
    sm.set_trigger("Idle");
    frames(5);
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_FALSE(sm.get_trigger("Def"));
}

TEST_F(TroopMachine, AnyStateTransitionInterruptsAnAttackExitBeforeEnter) {
    sm.set_trigger("Atk1");
    // Ten of the 60 frames of the attack, well before its hit in frame 30, so a hit in the journal
    // could only come from the interruption itself.
    frames(10);
    sm.set_trigger("TakeDame");
    frames(1);
    EXPECT_TRUE(sm.is_name("TakeDame"));
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"1 enter Idle", "1 exit Idle", "1 enter Atk1", "11 exit Atk1", "11 enter TakeDame"}));
    EXPECT_TRUE(journal.matching("OnAtkHit").empty()) << "the interrupted attack never reached its hit";
}

TEST_F(TroopMachine, TakeDamageLeavesAfterItsClipWithTheEventBeforeTheExitHook) {
    frames(1);
    sm.set_trigger("TakeDame");
    // The state is entered in frame 2 and that frame counts, so 30 frames of 1/60 s cover frames 2
    // to 31. The clip's final event must come before the exit hook of the same frame.
    frames(30);  // 0.5 s clip
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1 enter Idle", "2 exit Idle", "2 enter TakeDame", "31 event OnTakeDameAnimDone",
                                                       "31 exit TakeDame", "31 enter Idle"}));
}

TEST_F(TroopMachine, AnyStateDoesNotReenterItsOwnTarget) {
    sm.set_trigger("Die");
    frames(30);
    sm.set_trigger("Die");
    frames(30);
    EXPECT_EQ(journal.matching("enter Die").size(), 1u);
    // Sixty frames are 1 s of a 1.2 s clip, or 0.833. Had the second trigger restarted the state,
    // only 0.5 / 1.2 = 0.417 would have been reached.
    EXPECT_NEAR(sm.normalized_time(), 1.0 / 1.2, 1e-5);
    EXPECT_TRUE(sm.get_trigger("Die")) << "not consumed: no transition took it";
}

TEST_F(TroopMachine, SkillStateNeedsItsBoolAndTriggerAndTimesItsEvents) {
    sm.set_trigger("atkCom1");
    frames(5);
    EXPECT_TRUE(sm.is_name("Idle")) << "the trigger alone does not start the skill";
    sm.set_bool("activeCombo", true);
    frames(1);  // frame 6: enter the 1.5 s skill
    EXPECT_TRUE(sm.is_name("SkillCombo"));
    // Clearing the bool right after entry shows that the conditions guard the way in only: the
    // skill still plays to its end.
    sm.set_bool("activeCombo", false);
    frames(90);
    EXPECT_TRUE(sm.is_name("Idle"));
    // Entered in frame 6, the 1.5 s clip covers 90 frames and ends in frame 95. The first event
    // comes in the 18th frame of the skill, 6 + 17 = 23.
    EXPECT_EQ(journal.matching("Skill"), (std::vector<std::string>{"6 enter SkillCombo", "23 event OnSkillAnimStar",
                                                                   "95 event OnSkillComboDone", "95 exit SkillCombo"}));
}

// --- hooks that change parameters inside their callbacks ------------------------------------------

struct SetTriggerOnExit : StateHook {
    // Writes to the machine while a transition is under way, when the old state is being left and
    // the next one is not yet entered.
    void on_state_exit(StateMachine& m, const StateDef&) override { m.set_trigger("Def"); }
};
struct SetTriggerOnEnter : StateHook {
    // Sets the trigger named after the state being entered, which is the very one that led into
    // Atk1.
    void on_state_enter(StateMachine& m, const StateDef& s) override { m.set_trigger(s.name); }
};

TEST_F(TroopMachine, TriggerSetInAnExitHookIsTakenRightAfterTheTransition) {
    sm.add_hook<SetTriggerOnExit>("Atk1");
    sm.set_float("AtkSpd", 2.f);
    sm.set_trigger("Atk1");
    frames(30);
    EXPECT_TRUE(sm.is_name("Def"));
    // The trigger does not redirect the transition in progress. Idle is entered first, and its own
    // way to Def is then taken in the same frame.
    EXPECT_EQ(journal.matching("30 "), (std::vector<std::string>{"30 exit Atk1", "30 enter Idle", "30 exit Idle", "30 enter Def"}));
}

TEST_F(TroopMachine, EnterHookThatSetsTheConsumedTriggerKeepsIt) {
    sm.add_hook<SetTriggerOnEnter>("Atk1");
    sm.set_float("AtkSpd", 2.f);
    sm.set_trigger("Atk1");
    frames(1);
    // The trigger is cleared before the enter hook runs. If it were cleared afterwards, the value
    // the hook has just set would be lost and the attack would not repeat.
    EXPECT_TRUE(sm.get_trigger("Atk1"));
    frames(29);  // leaves to Idle and straight into the next attack
    EXPECT_TRUE(sm.is_name("Atk1"));
    EXPECT_EQ(journal.matching("enter Atk1").size(), 2u);
}

struct SelfRemovingHook : StateHook {
    explicit SelfRemovingHook(Journal& j) : journal(j) {}
    void on_state_exit(StateMachine& m, const StateDef&) override {
        journal.add("self-removing exit");
        m.remove_hook(this);  // the machine keeps it alive until the callback returns
        // Reads the journal member after the hook has been removed, which relies on the object
        // still being alive at this point.
        m.add_hook("Atk1", std::make_shared<SelfRemovingHook>(journal));
    }
    Journal& journal;
};

// Each round of 61 frames holds one 60-frame attack and one frame of Idle. Exactly three exits
// show two things: the replacement is not called for the exit during which it was added, and it is
// in place for the next one.
TEST_F(TroopMachine, HooksMayRemoveThemselvesAndAddOthersDuringACallback) {
    sm.add_hook("Atk1", std::make_shared<SelfRemovingHook>(journal));
    for (int i = 0; i < 3; ++i) {
        sm.set_trigger("Atk1");
        frames(61);
    }
    EXPECT_EQ(journal.matching("self-removing exit").size(), 3u);
}

struct CountingHook : StateHook {
    void on_state_update(StateMachine&, const StateDef&, float) override { ++updates; }
    int updates = 0;
};

// A machine that starts bare and gains and loses hooks on several states: update hooks run
// exactly while they are attached, whatever happens to the hooks of the other states.
TEST(MachineHooks, UpdateHooksRunExactlyWhileAttached) {
    // Built without the fixture class, because that one attaches a recorder to every state and the
    // machine could never be without hooks.
    StateMachine sm{troop()};
    sm.update(kStep);  // Idle, nothing attached
    auto idle = std::make_shared<CountingHook>();
    auto idleToo = std::make_shared<CountingHook>();
    auto elsewhere = std::make_shared<CountingHook>();
    sm.add_hook("Atk1", elsewhere);
    sm.add_hook("Idle", idle);
    sm.update(kStep);
    EXPECT_EQ(idle->updates, 1);
    sm.remove_hook(idle.get());
    sm.update(kStep);
    EXPECT_EQ(idle->updates, 1) << "removed";
    sm.add_hook("Idle", idleToo);
    sm.remove_hook(elsewhere.get());  // the last hook of another state goes; Idle's stays
    sm.update(kStep);
    EXPECT_EQ(idleToo->updates, 1);
    sm.remove_hook(idleToo.get());
    // At this point no state has a hook. The update makes the machine run through that condition
    // before a hook is attached again.
    sm.update(kStep);
    sm.add_hook("Idle", idle);  // attached again after the machine had none at all
    sm.update(kStep);
    EXPECT_EQ(idle->updates, 2);
    EXPECT_EQ(idleToo->updates, 1);
    EXPECT_EQ(elsewhere->updates, 0);
    EXPECT_TRUE(sm.is_name("Idle"));
}

// Every state of the troop model, the last ones included: a hook on that state alone runs in the
// frames that end there and in no other.
TEST(MachineHooks, AHookOnOneStateRunsOnlyInIt) {
    // The reference stays valid after the temporary pointer is gone, because troop() keeps the
    // controller in a static.
    const auto& states = troop()->states;
    for (const StateDef& state : states) {
        SCOPED_TRACE(state.name);
        StateMachine sm{troop()};
        auto hook = std::make_shared<CountingHook>();
        sm.add_hook(state.name, hook);
        for (const StateDef& other : states) {
            if (other.name == state.name) continue;
            // Visits every other state for one frame each. A hook filed under the wrong state
            // would be counted during one of these visits.
            sm.play(other.name);
            sm.update(kStep);
        }
        EXPECT_EQ(hook->updates, 0);
        // play() enters the state but runs no update hook; the single count comes from the update
        // that follows.
        sm.play(state.name);
        sm.update(kStep);
        EXPECT_TRUE(sm.is_name(state.name));
        EXPECT_EQ(hook->updates, 1);
    }
}

// The generic hooks of the game: on every update set a bool and reset triggers; keep a timer.
struct BoolAndTriggerResetter : StateHook {
    void on_state_update(StateMachine& m, const StateDef&, float) override {
        // Writes on every update, so the test can tell from the parameters alone whether update
        // hooks ran in a given frame.
        m.set_bool("activeCombo", true);
        m.reset_trigger("Run");
    }
};
struct TimerHook : StateHook {
    float time = 0.f;
    void on_state_update(StateMachine& m, const StateDef&, float dt) override {
        time += dt;
        // Copies the timer into a parameter so that both can be checked; the exit hook puts both
        // back to 0.
        m.set_float("MoveSpd", time);
    }
    void on_state_exit(StateMachine& m, const StateDef&) override {
        time = 0.f;
        m.set_float("MoveSpd", 0.f);
    }
};

TEST_F(TroopMachine, UpdateHooksRunOncePerFrameWithTheFrameTime) {
    // The returned reference points to the hook the machine holds, so it may be used for as long
    // as the hook stays attached.
    auto& timer = sm.add_hook<TimerHook>("Def");
    sm.add_hook<BoolAndTriggerResetter>("Def");
    auto* rec = sm.find_hook<RecordingHook>("Def");
    ASSERT_NE(rec, nullptr);
    sm.set_trigger("Def");
    // The frame that enters Def already counts as an update there, giving 30 updates and 30 / 60 =
    // 0.5 s on the timer.
    frames(30);
    EXPECT_EQ(rec->updates, 30);
    EXPECT_NEAR(timer.time, 0.5f, 1e-5f);
    EXPECT_NEAR(sm.get_float("MoveSpd"), 0.5f, 1e-5f);
    EXPECT_TRUE(sm.get_bool("activeCombo"));
    sm.set_trigger("Run");
    frames(1, 0.f);
    EXPECT_TRUE(sm.get_trigger("Run")) << "no update hook while paused";
    // The first frame with time in it runs the resetter, which clears "Run". This is the 31st
    // update of Def and the last one.
    frames(1);
    EXPECT_FALSE(sm.get_trigger("Run"));
    sm.set_trigger("Idle");
    frames(1);
    EXPECT_EQ(timer.time, 0.f);
    EXPECT_EQ(sm.get_float("MoveSpd"), 0.f);
    EXPECT_EQ(rec->updates, 31) << "the frame that leaves Def updates Idle's hooks, not Def's";
}

TEST_F(TroopMachine, EventHandlerMayChangeParametersSeenAtOnce) {
    // Replaces the handler from SetUp, so it has to write the journal lines itself.
    sm.set_event_handler([this](std::string_view h) {
        journal.add("event " + std::string(h));
        if (h == "OnAtkHit") sm.set_trigger("TakeDame");
    });
    sm.set_trigger("Atk1");
    frames(1, 5.f);  // the hit at 0.5 s interrupts the attack at once; TakeDamage plays out after
    EXPECT_EQ(journal.matching("1 e"),
              (std::vector<std::string>{"1 enter Idle", "1 exit Idle", "1 enter Atk1", "1 event OnAtkHit", "1 exit Atk1",
                                        "1 enter TakeDame", "1 event OnTakeDameAnimDone", "1 exit TakeDame", "1 enter Idle"}));
    // The 5 s are used up as 0.5 s of attack until the hit, 0.5 s of TakeDame and 4 s of Idle. If
    // parameters were looked at only at the end of a frame, the attack would have played out
    // first.
    EXPECT_NEAR(sm.normalized_time(), 4.0, 1e-6);
}

TEST_F(TroopMachine, PlayJumpsWithHooksAndSkipsEarlierEvents) {
    frames(1);
    // The second argument is a normalized start time. Starting at 0.6 passes over the hit at 0.5,
    // which must not be made up for, and leaves 0.4 s, or 24 frames.
    EXPECT_TRUE(sm.play("Atk1", 0.6));
    EXPECT_TRUE(sm.is_name("Atk1"));
    frames(24);  // 0.4 s to the end
    EXPECT_TRUE(sm.is_name("Idle"));
    EXPECT_TRUE(journal.matching("OnAtkHit").empty());
    // An unknown state name is reported by the return value and not by an exception.
    EXPECT_FALSE(sm.play("Nope"));
}

struct PlayOnEnter : StateHook {
    // Asks for another state while the machine is still busy entering this one.
    void on_state_enter(StateMachine& m, const StateDef&) override { m.play("Def"); }
};

TEST_F(TroopMachine, PlayFromAHookMovesOnAfterTheCurrentMove) {
    sm.add_hook<PlayOnEnter>("Atk1");
    frames(1);
    sm.play("Atk1");  // outside update: at once, and the hook's request right after
    EXPECT_TRUE(sm.is_name("Def"));
    sm.play("Idle");
    sm.set_trigger("Atk1");
    frames(1);  // inside update: Idle -> Atk1, then the hook's play to Def in the same frame
    EXPECT_TRUE(sm.is_name("Def"));
    EXPECT_EQ(journal.matching("enter Def").size(), 2u);
    // Both moves appear in full, with exit and enter for each, so Atk1 is really entered and left
    // although it never lasts a frame. The first round outside update carries tag 1 and is
    // filtered out here.
    EXPECT_EQ(journal.matching("2 "), (std::vector<std::string>{"2 exit Idle", "2 enter Atk1", "2 exit Atk1", "2 enter Def"}));
}

// Wrong writes leave the stored value alone: the name differs from "TakeDame" only in case, the
// bool goes to a float, and the NaN does not replace the default of 1. Reads of the wrong type
// give false or 0. Attaching a hook to an unknown state is stricter and throws.
TEST_F(TroopMachine, UnknownOrMistypedParametersAreIgnored) {
    sm.set_trigger("takeDame");  // a castle's trigger on a troop
    sm.set_bool("AtkSpd", true);
    sm.set_float("AtkSpd", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(sm.get_trigger("takeDame"));
    EXPECT_FALSE(sm.get_bool("AtkSpd"));
    EXPECT_EQ(sm.get_float("AtkSpd"), 1.f);
    EXPECT_EQ(sm.get_integer("AtkSpd"), 0);
    EXPECT_THROW(sm.add_hook<SetTriggerOnExit>("Atk2"), engine::ContentError);
}

// --- conditions on every kind of parameter ------------------------------------------------------

struct ConditionCase {
    // JSON text placed between the brackets of the conditions array, so one case may hold several
    // objects separated by commas.
    const char* condition;
    float fvalue;
    // Feeds the int parameter and, as "not zero", the bool as well.
    int ivalue;
    bool expected;
};
class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
    const ConditionCase c = GetParam();
    const std::string text = std::string(R"({
      "parameters": [ { "name": "f", "type": "float" }, { "name": "i", "type": "int" },
                      { "name": "b", "type": "bool" } ],
      "states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ],
      "transitions": [ { "from": "A", "to": "B", "conditions": [ )") +
                             c.condition + "] } ] }";
    StateMachine sm(Controller::parse(text, "inline"));
    sm.set_float("f", c.fvalue);
    sm.set_integer("i", c.ivalue);
    sm.set_bool("b", c.ivalue != 0);
    // One update is enough: the transition has no exit time, and B has no way out that could hide
    // the result.
    sm.update(kStep);
    EXPECT_EQ(sm.is_name("B"), c.expected) << c.condition << " f=" << c.fvalue << " i=" << c.ivalue;
}

// The cases with a value equal to the threshold pin down strict comparison: 0.5 is neither greater
// nor less than 0.5.
INSTANTIATE_TEST_SUITE_P(Table, Conditions,
                         ::testing::Values(ConditionCase{R"({"parameter":"f","mode":"greater","value":0.5})", 0.6f, 0, true},
                                           ConditionCase{R"({"parameter":"f","mode":"greater","value":0.5})", 0.5f, 0, false},
                                           ConditionCase{R"({"parameter":"f","mode":"less","value":0.5})", 0.4f, 0, true},
                                           ConditionCase{R"({"parameter":"f","mode":"less","value":0.5})", 0.5f, 0, false},
                                           ConditionCase{R"({"parameter":"i","mode":"equals","value":3})", 0.f, 3, true},
                                           ConditionCase{R"({"parameter":"i","mode":"equals","value":3})", 0.f, 4, false},
                                           ConditionCase{R"({"parameter":"i","mode":"notEquals","value":3})", 0.f, 4, true},
                                           ConditionCase{R"({"parameter":"i","mode":"greater","value":3})", 0.f, 3, false},
                                           ConditionCase{R"({"parameter":"i","mode":"less","value":3})", 0.f, 2, true},
                                           ConditionCase{R"({"parameter":"b","mode":"if"})", 0.f, 1, true},
                                           ConditionCase{R"({"parameter":"b","mode":"ifNot"})", 0.f, 1, false},
                                           // every condition must hold
                                           ConditionCase{R"({"parameter":"b","mode":"if"},{"parameter":"i","mode":"equals","value":2})",
                                                         0.f, 1, false}));

// A bool is not consumed like a trigger, so both transitions stay open and A and B would swap
// forever within one update.
TEST(StateMachineLimits, BouncingConditionsStopAtTheCapInsteadOfHanging) {
    engine::log::set_stderr_enabled(false);
    StateMachine sm(Controller::parse(R"({
      "parameters": [ { "name": "b", "type": "bool", "default": true } ],
      "states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ],
      "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "b", "mode": "if" } ] },
                       { "from": "B", "to": "A", "conditions": [ { "parameter": "b", "mode": "if" } ] } ] })",
                                      "inline"));
    int enters = 0;
    struct Count : StateHook {
        int& n;
        explicit Count(int& c) : n(c) {}
        void on_state_enter(StateMachine&, const StateDef&) override { ++n; }
    };
    sm.add_hook("A", std::make_shared<Count>(enters));
    sm.add_hook("B", std::make_shared<Count>(enters));
    sm.update(kStep);
    // The extra 1 is the delayed enter of the default state, which is not a transition.
    EXPECT_EQ(enters, 1 + StateMachine::kMaxTransitionsPerUpdate);
    EXPECT_NEAR(sm.normalized_time(), kStep, 1e-6) << "time still advances in the state it stopped in";
    engine::log::set_stderr_enabled(true);
}

// An exit time above 1 counts passes of a loop: 2.0 on a 0.5 s clip is due after 1 s. Small steps
// and one long step must agree on that moment, and the long one hands its remaining 0.3 s to B.
TEST(StateMachineLimits, ExitTimeOnALoopCountsWholeLoopsAndCarriesTheRemainder) {
    const auto c = Controller::parse(R"({
      "states": [ { "name": "A", "length": 0.5, "loop": true }, { "name": "B", "length": 1, "loop": true } ],
      "transitions": [ { "from": "A", "to": "B", "exitTime": 2.0 } ] })",
                                     "inline");
    StateMachine stepped(c);
    for (int i = 0; i < 59; ++i) stepped.update(kStep);
    EXPECT_TRUE(stepped.is_name("A"));
    stepped.update(kStep);  // two loops of 0.5 s = 60 frames
    EXPECT_TRUE(stepped.is_name("B"));

    StateMachine jumped(c);
    jumped.update(1.3f);  // 1.0 s in A, then 0.3 s in B
    EXPECT_TRUE(jumped.is_name("B"));
    EXPECT_NEAR(jumped.normalized_time(), 0.3, 1e-6);
}

}  // namespace

namespace {

// A standing state with one way out per kind of parameter, and no exit times: after its first
// look finds nothing due, the machine answers "nothing" without looking again until a parameter
// is written.
std::shared_ptr<const Controller> waiting() {
    // Each way out leads to a state of its own, so the state reached tells which parameter was
    // noticed. The starting values satisfy none of the four conditions.
    static const auto c = Controller::parse(R"({
        "parameters": [{"name": "t", "type": "trigger"}, {"name": "b", "type": "bool"},
                       {"name": "f", "type": "float", "default": 0.0}, {"name": "n", "type": "int"}],
        "defaultState": "Wait",
        "states": [{"name": "Wait", "length": 1.0, "loop": true}, {"name": "T", "length": 1.0, "loop": true},
                   {"name": "B", "length": 1.0, "loop": true}, {"name": "F", "length": 1.0, "loop": true},
                   {"name": "N", "length": 1.0, "loop": true}],
        "transitions": [{"from": "Wait", "to": "T", "conditions": [{"parameter": "t", "mode": "if"}]},
                        {"from": "Wait", "to": "B", "conditions": [{"parameter": "b", "mode": "if"}]},
                        {"from": "Wait", "to": "F", "conditions": [{"parameter": "f", "mode": "greater", "value": 0.5}]},
                        {"from": "Wait", "to": "N", "conditions": [{"parameter": "n", "mode": "equals", "value": 3}]}]
    })",
                                            "waiting.json");
    return c;
}

}  // namespace

TEST(QuietMachine, AWriteAfterManyQuietFramesIsSeenAtTheNextUpdate) {
    struct Case {
        const char* to;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*write)(StateMachine&);
    };
    const Case cases[] = {
        {"T", [](StateMachine& m) { m.set_trigger("t"); }},
        {"B", [](StateMachine& m) { m.set_bool("b", true); }},
        {"F", [](StateMachine& m) { m.set_float("f", 0.75f); }},
        {"N", [](StateMachine& m) { m.set_integer("n", 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        StateMachine m(waiting());
        for (int i = 0; i < 30; ++i) m.update(kStep);
        // Writes that leave nothing due keep it waiting.
        m.set_float("f", 0.25f);
        m.set_integer("n", 2);
        m.set_bool("b", true);
        // The bool is true only between two updates. Transitions are looked at during an update,
        // so this short change must leave no trace.
        m.set_bool("b", false);
        // A second quiet stretch, so the write under test again meets a machine that has settled
        // into waiting.
        for (int i = 0; i < 30; ++i) m.update(kStep);
        ASSERT_EQ(m.current_state_name(), "Wait");
        c.write(m);
        // Exactly one update: a write noticed a frame late would fail here.
        m.update(kStep);
        EXPECT_EQ(m.current_state_name(), c.to);
    }
}

// An animator that sat in a state for many frames with nothing due keeps what its transitions
// allow until a value changes: a condition met later, or an exit time reached later, must still
// be taken on its own frame.
TEST(StateMachineQuietFrames, ConditionsMetLaterAndExitTimesReachedLaterAreTakenOnTheirFrame) {
    // A has one way out that depends on a condition alone and one that also needs an exit time.
    // The first can become due through a write only, the second through passing time as well.
    const auto controller = Controller::parse(R"({
      "parameters": [ { "name": "f", "type": "float" }, { "name": "b", "type": "bool" } ],
      "states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 }, { "name": "C", "length": 1 } ],
      "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "f", "mode": "greater", "value": 0.5 } ] },
                       { "from": "A", "to": "C", "exitTime": 0.75, "conditions": [ { "parameter": "b", "mode": "if" } ] } ] })",
                                              "inline");
    // A condition met after quiet frames, with writes of unchanged and of still-failing values between.
    StateMachine instant(controller);
    for (int i = 0; i < 10; ++i) instant.update(kStep);
    instant.set_float("f", 0.25f);
    instant.update(kStep);
    // Writes the value already stored, which must neither cause a transition nor keep the later
    // write of 0.6 from being seen.
    instant.set_float("f", 0.25f);
    instant.update(kStep);
    EXPECT_TRUE(instant.is_name("A"));
    instant.set_float("f", 0.6f);
    instant.update(kStep);
    EXPECT_TRUE(instant.is_name("B"));

    // An exit time whose condition came true while its time was still ahead: taken on frame 45.
    StateMachine timed(controller);
    int frame = 0;
    for (; frame < 12; ++frame) timed.update(kStep);
    // Set at 12 / 60 = 0.2 s, long before the exit time. No further write follows, so the machine
    // has to notice by itself that 0.75 s, frame 45, has come.
    timed.set_bool("b", true);
    // The limit of 120 frames turns a missed transition into a failed check instead of an endless
    // loop.
    while (timed.is_name("A") && frame < 120) {
        timed.update(kStep);
        ++frame;
    }
    EXPECT_TRUE(timed.is_name("C"));
    EXPECT_EQ(frame, 45);

    // A condition true from the start stops holding before the exit time: no transition.
    StateMachine dropped(controller);
    dropped.set_bool("b", true);
    for (int i = 0; i < 30; ++i) dropped.update(kStep);
    // Cleared at 0.5 s, ahead of the exit time at 0.75 s. The 60 frames after it run well past
    // that moment, and an earlier look that found the bool true must not count.
    dropped.set_bool("b", false);
    for (int i = 0; i < 60; ++i) dropped.update(kStep);
    EXPECT_TRUE(dropped.is_name("A"));
}
