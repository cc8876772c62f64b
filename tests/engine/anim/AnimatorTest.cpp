/*
 * Plays small attack animations through a real engine, one frame at a time, and checks in which
 * frame each state change and event arrives. A test raises a flag on its soldier, whose tick turns
 * it into a trigger. The animation phase of the same frame takes that trigger, and the state hook
 * and the bound events write back into the soldier's log. Time advances only through the frame
 * helper, so expected frame numbers are exact and shift if a frame is added earlier in a test.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::anim::Animator;
using engine::anim::AnimatorSystem;
using engine::anim::StateDef;
using engine::anim::StateHook;
using engine::anim::StateMachine;

namespace {

// Stands in for a troop's behaviour: drives the attack from its tick, as the game does, and
// answers the model's events and the attack state's hook.
class Soldier : public engine::Behaviour {
public:
    // Entries read "what@frame", in order of arrival; the frame count reads 1 during the engine's
    // first step.
    std::vector<std::string> log;
    // A request for one attack, set by the test between frames and used up by the next tick.
    bool attack = false;
    void OnAtkHit() { log.push_back("hit@" + std::to_string(engine().clock().frame_count())); }
    void OnAtkAnimStart() { log.push_back("start@" + std::to_string(engine().clock().frame_count())); }
    void OnAtkAnimationDone() { log.push_back("done@" + std::to_string(engine().clock().frame_count())); }

protected:
    void on_create() override {
        // Passing this as the binding's owner is what lets the animator skip it once the soldier
        // is destroyed.
        if (auto* a = entity().get_component<Animator>()) a->bind_event("OnAtkHit", this, &Soldier::OnAtkHit);
    }
    void tick() override {
        auto* a = entity().get_component<Animator>();
        if (attack && !a->is_name("Atk1")) a->set_trigger("Atk1");
        // Cleared even when no trigger was set, so a request made during Atk1 is dropped instead
        // of starting a second attack later.
        attack = false;
    }
};

// The attack state's hook reaches the behaviours of the state machine's object.
struct AtkAnimHook : StateHook {
    void on_state_enter(StateMachine& m, const StateDef&) override {
        // Null for a machine that no Animator owns. On an entity with two soldiers the lookup
        // yields just one, so the other logs hits but no start or done.
        if (auto* a = Animator::of(m))
            if (auto* s = a->entity().get_component<Soldier>()) s->OnAtkAnimStart();
    }
    void on_state_exit(StateMachine& m, const StateDef&) override {
        if (auto* a = Animator::of(m))
            if (auto* s = a->entity().get_component<Soldier>()) s->OnAtkAnimationDone();
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The engine member is built before this runs, so animators must be created in the test
    // bodies, once the fixtures folder is set. Both settings live outside the engine and would
    // leak into later tests without TearDown.
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        engine::resources::set_content_root(std::string(PL_SOURCE_DIR) + "/tests/engine/anim/fixtures");
    }
    void TearDown() override {
        engine::resources::set_content_root({});
        engine::log::set_stderr_enabled(true);
    }
    struct Troop {
        engine::Entity* entity;
        Animator* animator;
        Soldier* soldier;
    };
    Troop make_troop(const std::string& name = "Troop") {
        Troop t{};
        eng.build([&] {
            t.entity = eng.create(name);
            t.animator = t.entity->add_component<Animator>("Animators/Troop");
            // Hooks belong to one machine, not to the shared controller, so each troop needs its
            // own.
            t.animator->machine().add_hook<AtkAnimHook>("Atk1");
            t.soldier = t.entity->add_component<Soldier>();
        });
        return t;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.step();
    }
    engine::Engine eng;
};

TEST_F(AnimatorTest, AttackStartedInTickLeavesAfterItsScaledClipWithOneHit) {
    Troop t = make_troop();
    t.animator->set_float("AtkSpd", 2.f);
    frames(1);
    t.soldier->attack = true;
    frames(29);  // frames 2..30: the trigger is set in frame 2's tick and taken in its animation phase
    EXPECT_TRUE(t.animator->is_name("Atk1"));
    frames(1);
    EXPECT_TRUE(t.animator->is_name("Idle"));
    // At speed 2 each 1/60 s frame plays 1/30 s of the clip, and the entry frame counts. Frames 2
    // to 16 are 15 steps, 0.5 s, the hit; frames 2 to 31 are 30 steps, 1 s, the exit.
    EXPECT_EQ(t.soldier->log, (std::vector<std::string>{"start@2", "hit@16", "done@31"}));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheMachine) {
    Troop t = make_troop();
    t.soldier->attack = true;
    frames(10);
    const double at = t.animator->machine().normalized_time();
    eng.clock().set_time_scale(0.f);
    frames(120);
    EXPECT_TRUE(t.animator->is_name("Atk1"));
    EXPECT_EQ(t.animator->machine().normalized_time(), at);
    // Only the start is logged: 10 frames were played, and the hit needs 30.
    EXPECT_EQ(t.soldier->log.size(), 1u);
    eng.clock().set_time_scale(1.f);
    // With the 10 frames before the freeze this makes 70, enough for the 60 the attack takes at
    // normal speed.
    frames(60);
    EXPECT_TRUE(t.animator->is_name("Idle"));
    EXPECT_EQ(t.soldier->log.size(), 3u);
}

TEST_F(AnimatorTest, ControllersAreParsedOncePerPath) {
    Troop a = make_troop("A");
    Troop b = make_troop("B");
    // Compares addresses: both machines must use the same parsed object, not equal copies.
    EXPECT_EQ(&a.animator->machine().controller(), &b.animator->machine().controller());
    EXPECT_EQ(a.animator->controller_path(), "Animators/Troop");
    EXPECT_EQ(eng.service<AnimatorSystem>().active_count(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorStopsAndKeepsItsState) {
    Troop t = make_troop();
    t.soldier->attack = true;
    frames(10);
    const double at = t.animator->machine().normalized_time();
    t.entity->set_active(false);
    frames(100);
    EXPECT_EQ(t.animator->machine().normalized_time(), at);
    t.entity->set_active(true);
    frames(1);
    // A machine restarted by the switch would be only one step in, below the ten already played.
    EXPECT_GT(t.animator->machine().normalized_time(), at);
}

TEST_F(AnimatorTest, EventsReachEveryLiveReceiverAndSkipDestroyedOnes) {
    Troop t = make_troop();
    auto* second = t.entity->add_component<Soldier>();  // binds itself in on_create
    t.animator->set_float("AtkSpd", 2.f);
    t.soldier->attack = true;
    frames(31);  // hit at frame 15, back to idle at frame 30
    EXPECT_EQ(second->log, (std::vector<std::string>{"hit@15"}));
    EXPECT_EQ(t.soldier->log, (std::vector<std::string>{"start@1", "hit@15", "done@30"}));
    second->destroy();
    frames(1);  // freed at the end of this frame; its binding must not be called again
    t.soldier->attack = true;
    // The second attack needs 30 frames at speed 2, which is still set.
    frames(40);
    EXPECT_EQ(t.soldier->log.size(), 6u) << "two attacks: start, hit, done each";
}

TEST_F(AnimatorTest, AnimatorMadeDuringTheAnimationPhaseStartsNextFrame) {
    Troop t = make_troop();
    int made = 0;
    Animator* late = nullptr;
    t.animator->bind_event("OnAtkHit", t.soldier, [&] {
        late = eng.create("Late")->add_component<Animator>("Animators/Troop");
        ++made;
    });
    t.soldier->attack = true;
    frames(30);  // the hit lands in frame 30, 0.5 s into the attack started in frame 1
    ASSERT_EQ(made, 1);
    // Exactly zero shows that the running phase did not step the newcomer, not even by a frame.
    EXPECT_EQ(late->machine().normalized_time(), 0.0);
    frames(1);
    EXPECT_GT(late->machine().normalized_time(), 0.0);
}

// An event handler of one troop switches a troop off in the middle of the animation phase: the
// one switched off stops at once (an earlier one after its own step, a later one before it), the
// other still steps that frame, and both play on from where they were once switched on again.
struct SwitchOffCase {
    const char* name;
    bool offIsTheLaterTroop;
};
class AnimatorSwitchedOffMidStep : public AnimatorTest, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(AnimatorSwitchedOffMidStep, StopsAtOnceAndTheOtherStillSteps) {
    Troop first = make_troop("First");
    Troop second = make_troop("Second");
    Troop& off = GetParam().offIsTheLaterTroop ? second : first;
    Troop& other = GetParam().offIsTheLaterTroop ? first : second;
    // The handler is always on the first troop, which steps before the second. It therefore
    // switches off either a troop still waiting for its step or the one being stepped.
    first.animator->bind_event("OnAtkHit", first.soldier, [&] { off.entity->set_active(false); });
    first.soldier->attack = true;
    frames(29);  // the hit lands in frame 30
    const double offBefore = off.animator->machine().normalized_time();
    const double otherBefore = other.animator->machine().normalized_time();
    frames(1);
    auto& system = eng.service<AnimatorSystem>();
    EXPECT_EQ(system.active_count(), 1u);
    EXPECT_GT(other.animator->machine().normalized_time(), otherBefore);
    if (GetParam().offIsTheLaterTroop) {
        EXPECT_EQ(off.animator->machine().normalized_time(), offBefore) << "not stepped in the frame it went off";
    } else {
        EXPECT_GT(off.animator->machine().normalized_time(), offBefore) << "it had stepped before its handler ran";
    }
    // Read again because in the own-troop case the time moved during the hit frame.
    const double offAt = off.animator->machine().normalized_time();
    frames(5);
    EXPECT_EQ(off.animator->machine().normalized_time(), offAt);
    off.entity->set_active(true);
    frames(1);
    EXPECT_EQ(system.active_count(), 2u);
    EXPECT_GT(off.animator->machine().normalized_time(), offAt);
}

INSTANTIATE_TEST_SUITE_P(Troops, AnimatorSwitchedOffMidStep,
                         ::testing::Values(SwitchOffCase{"TheLaterTroop", true}, SwitchOffCase{"ItsOwnTroop", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimatorTest, LoadingErrorsNameTheResource) {
    try {
        engine::Entity* e = eng.create("Bad");
        e->add_component<Animator>("Animators/BadTransition");
        // Reached only if nothing was thrown; an exception of another type leaves the try block
        // and fails the test too.
        FAIL() << "a bad controller was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), "Animators/BadTransition.json");
        EXPECT_EQ(e.key(), "transitions[1].to");
    }
    // A controller that cannot be loaded raises a different type from one with bad content.
    EXPECT_THROW(eng.create("Gone")->add_component<Animator>("Animators/Gone"), engine::resources::ResourceError);
}

// Needs no engine or fixtures folder, as the controller is parsed from inline text. The null
// result is what the hooks above check for.
TEST(AnimatorOwner, MachinesWithoutAnAnimatorHaveNoObject) {
    StateMachine m(engine::anim::Controller::parse(R"({ "states": [ { "name": "A", "length": 1 } ] })", "inline"));
    EXPECT_EQ(Animator::of(m), nullptr);
}

}  // namespace
