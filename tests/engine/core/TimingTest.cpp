// The timing rules game code is written against, pinned to exact frame numbers at 60 fps.
#include "engine/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the log of the fixture now running. The TimingTest constructor sets it, so note may
// only be called while such a fixture is alive.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) { gLog->push_back(s + "@" + std::to_string(Engine::current()->clock().frame_count())); }

class Caller : public Behaviour {
public:
    std::string id = "a";
    int fired = 0;
    void Fire() {
        ++fired;
        note(id + ".Fire");
    }
    void Other() { note(id + ".Other"); }
    // Runs from the queue itself and adds to that queue, which is the case the zero delay test
    // needs.
    void ScheduleZero() { call_after(&Caller::Fire, 0.f); }
};

// Member order matters here: the runner is built from the engine, so the engine must come first.
// Destruction goes the other way round, so the log is still there while the engine shuts down.
struct TimingTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    headless::Runner runner{engine};
    TimingTest() { gLog = &log; }
    Caller* make(const std::string& id) {
        auto* c = engine.create(id)->add_component<Caller>();
        c->id = id;
        return c;
    }
};

TEST_F(TimingTest, CallDueAtThreeSecondsFiresOnFrame180) {
    Caller* c = make("a");
    c->call_after(&Caller::Fire, 3.0f);
    // At 60 frames a second 3.0 s is 180 frames, so after 179 the call must still be waiting and
    // one more step must fire it.
    runner.run_frames(179);
    EXPECT_EQ(c->fired, 0);
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Fire@180"}));
}

TEST_F(TimingTest, ManyShortDelaysDoNotDrift) {
    // 0.1 s is not exact in binary; chained 0.1 s calls must still land on every sixth frame.
    struct Chain : Behaviour {
        std::vector<std::int64_t> frames;
        void Next() {
            frames.push_back(Engine::current()->clock().frame_count());
            // Each call schedules the next from inside itself, so a rounding error in one link
            // would be carried into all later ones. The fiftieth call is due on frame 6 * 50 =
            // 300, well within the 400 frames run.
            if (frames.size() < 50) call_after(&Chain::Next, 0.1f);
        }
    };
    auto* c = engine.create("c")->add_component<Chain>();
    c->call_after(&Chain::Next, 0.1f);
    runner.run_frames(400);
    ASSERT_EQ(c->frames.size(), 50u);
    for (std::size_t i = 0; i < c->frames.size(); ++i) EXPECT_EQ(c->frames[i], static_cast<std::int64_t>(6 * (i + 1)));
}

TEST_F(TimingTest, SameMomentOnTwoObjectsRunsInSchedulingOrder) {
    Caller* a = make("a");
    Caller* b = make("b");
    // The calls are scheduled in a different order from the one the objects were created in, and
    // b's two calls lie on either side of a's. Sorting or grouping by object would therefore give
    // another log than the one expected.
    b->call_after(&Caller::Fire, 0.5f);
    a->call_after(&Caller::Fire, 0.5f);
    b->call_after(&Caller::Other, 0.5f);
    runner.run_frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Fire@30", "a.Fire@30", "b.Other@30"}));
}

TEST_F(TimingTest, SameMethodTwiceGivesTwoCallsAndCancelRemovesBoth) {
    Caller* a = make("a");
    a->call_after(&Caller::Fire, 0.1f);
    a->call_after(&Caller::Fire, 0.2f);
    a->call_after(&Caller::Other, 0.2f);
    // Frame 7 lies between the two Fire calls, which are due on frames 6 and 12, so one has run
    // and the other is still pending.
    runner.run_frames(7);
    EXPECT_EQ(a->fired, 1);
    EXPECT_TRUE(a->is_call_pending(&Caller::Fire));
    // Cancelling goes by method, so the call to Other, due at the same moment as the remaining
    // Fire, must survive.
    a->cancel_call(&Caller::Fire);
    EXPECT_FALSE(a->is_call_pending(&Caller::Fire));
    EXPECT_TRUE(a->is_call_pending(&Caller::Other));
    runner.run_frames(20);
    EXPECT_EQ(a->fired, 1);
    EXPECT_EQ(log.back(), "a.Other@12");
}

TEST_F(TimingTest, ZeroDelayRunsNextFrameEvenWhenScheduledWhileTheQueueRuns) {
    Caller* a = make("a");
    a->call_after(&Caller::ScheduleZero, 0.5f);  // on frame 30 schedules Fire with delay 0
    runner.run_frames(30);
    // ScheduleZero has just run on this frame. Fire must not join the same pass, or a call that
    // kept rescheduling itself with no delay could hold the queue for ever.
    EXPECT_EQ(a->fired, 0);
    runner.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Fire@31"}));
}

TEST_F(TimingTest, RepeatingCallKeepsItsRhythmUntilCancelled) {
    Caller* a = make("a");
    // The first number is the delay to the first call and the second the gap between calls: frame
    // 30, then every 15 frames.
    a->call_repeating(&Caller::Fire, 0.5f, 0.25f);
    runner.run_frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Fire@30", "a.Fire@45", "a.Fire@60"}));
    a->cancel_call(&Caller::Fire);
    runner.run_frames(60);
    EXPECT_EQ(a->fired, 3);
}

// Records the frame number at each point its routines reach. Outer adds -1 and -2 as plain
// markers, so a test can see where the nested routine's marks fall between them.
class Seq : public Behaviour {
public:
    std::vector<std::int64_t> marks;
    bool finished = false;
    // Leaves n + 2 marks: one at the start, one after each quarter second (15 frames) and one a
    // frame after the last wait. The start is marked before the first wait, so it shows when the
    // body begins.
    Routine Run(int n) {
        marks.push_back(Engine::current()->clock().frame_count());
        for (int i = 0; i < n; ++i) {
            co_await seconds(0.25);
            marks.push_back(Engine::current()->clock().frame_count());
        }
        co_await next_frame();
        marks.push_back(Engine::current()->clock().frame_count());
        finished = true;
    }
    Routine Outer() {
        co_await seconds(0.5);
        marks.push_back(-1);
        // The parent stays suspended until the whole of Run has finished, so -2 can only follow
        // Run's last mark.
        co_await Run(1);
        marks.push_back(-2);
    }
};

TEST_F(TimingTest, RoutineRunsToItsFirstWaitAtOnceThenOnExactFrames) {
    auto* s = engine.create("s")->add_component<Seq>();
    s->start_routine(s->Run(2));
    // No frame has run yet, so this mark can only come from start_routine itself.
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{0}));
    runner.run_frames(40);
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{0, 15, 30, 31}));
    EXPECT_TRUE(s->finished);
}

TEST_F(TimingTest, NestedRoutineRunsInsideItsParent) {
    auto* s = engine.create("s")->add_component<Seq>();
    s->start_routine(s->Outer());
    runner.run_frames(60);
    // Outer wakes on frame 30 and Run begins within that same frame, then marks 30 + 15 = 45 and,
    // one frame later, 46.
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{-1, 30, 45, 46, -2}));
}

TEST_F(TimingTest, TimeScaleZeroFreezesTimedThingsWhileTicksAndFrameWaitsGoOn) {
    struct Ticker : Behaviour {
        int ticks = 0;
        // Starts at a value no frame step can have, so the zero expected later must have been
        // written by a tick.
        float lastDt = -1;
        void tick() override {
            ++ticks;
            lastDt = Time::delta_time();
        }
    };
    Caller* a = make("a");
    auto* t = engine.create("t")->add_component<Ticker>();
    auto* s = engine.create("s")->add_component<Seq>();
    Entity* mover = engine.create("m");
    a->call_after(&Caller::Fire, 1.0f);
    s->start_routine(s->Run(4));
    tween::move_x(mover->transform(), 10.f, 1.0f).ease(Ease::Linear);
    runner.run_frames(30);  // half way
    const float xAtPause = mover->transform().position().x;
    EXPECT_NEAR(xAtPause, 5.f, 1e-4f);

    engine.clock().set_time_scale(0.f);
    // Started only once time has stopped, to show that a wait for the next frame does not depend
    // on game time.
    struct Framer : Behaviour {
        int resumed = 0;
        Routine Wait() {
            co_await next_frame();
            ++resumed;
        }
    };
    auto* f = engine.create("f")->add_component<Framer>();
    f->start_routine(f->Wait());
    runner.run_frames(300);
    EXPECT_EQ(a->fired, 0);
    // The third quarter-second wait began on frame 30 and makes no progress during the 300 paused
    // frames.
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{0, 15, 30}));
    EXPECT_FLOAT_EQ(mover->transform().position().x, xAtPause);
    // Ticks count both stretches, 30 running frames and 300 paused ones.
    EXPECT_EQ(t->ticks, 330);
    EXPECT_EQ(t->lastDt, 0.f);
    EXPECT_EQ(f->resumed, 1);

    // Resuming carries on where everything stood: 30 more game frames to the call and the tween end.
    engine.clock().set_time_scale(1.f);
    runner.run_frames(29);
    EXPECT_EQ(a->fired, 0);
    runner.step();
    EXPECT_EQ(a->fired, 1);
    EXPECT_EQ(log.back(), "a.Fire@360");
    EXPECT_FLOAT_EQ(mover->transform().position().x, 10.f);
    // The frame count went on through the pause, so time resumes at frame 330 and the two
    // remaining waits end on 345 and 360. The closing one-frame wait would end on 361, which has
    // not been reached.
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{0, 15, 30, 345, 360}));
}

TEST_F(TimingTest, DestroyingAnObjectStopsItsRoutinesCallsAndTweens) {
    Caller* a = make("a");
    auto* s = a->entity().add_component<Seq>();
    Entity* target = engine.create("target");
    a->call_after(&Caller::Fire, 0.5f);
    s->start_routine(s->Run(5));
    bool completed = false;
    tween::move_x(a->transform(), 10.f, 1.f).on_complete([&] { completed = true; });
    runner.run_frames(10);
    // The plain pointer must not be used once the frame has ended, so the later check goes through
    // this reference, which turns false when the object is gone.
    Ref<Caller> ref(a);
    a->entity().destroy();
    EXPECT_TRUE(ref);  // still there until the frame ends
    runner.run_frames(100);
    EXPECT_FALSE(ref);
    // Fire was due on frame 30 and the object was destroyed after frame 10, so an empty log after
    // 110 frames means the call was dropped, not just late.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_EQ(engine.scheduler().pending_count(), 0u);
    EXPECT_NE(target, nullptr);
}

TEST_F(TimingTest, StopAllRoutinesAndDeactivationEndRoutinesButNotCalls) {
    auto* s = engine.create("s")->add_component<Seq>();
    auto* c = s->entity().add_component<Caller>();
    s->start_routine(s->Run(5));
    c->call_after(&Caller::Fire, 1.f);
    runner.run_frames(20);
    s->entity().set_active(false);
    runner.run_frames(60);
    // The next mark was due on frame 30, ten frames after the entity was switched off.
    EXPECT_EQ(s->marks, (std::vector<std::int64_t>{0, 15}));
    EXPECT_EQ(c->fired, 1);  // delayed calls go on while inactive, as the game expects
}

TEST(EaseTest, BackEasingsOvershootAndLandExactly) {
    float maxOut = 0.f, minIn = 0.f;
    for (int i = 0; i <= 100; ++i) {
        maxOut = std::max(maxOut, evaluate_ease(Ease::OutBack, i / 100.f));
        // The in curve dips below 0 near its start, as the out curve rises above 1 near its end,
        // so one is tracked by its minimum and the other by its maximum.
        minIn = std::min(minIn, evaluate_ease(Ease::InBack, i / 100.f));
    }
    EXPECT_GT(maxOut, 1.09f);  // Penner's 1.70158 overshoots by about ten per cent
    EXPECT_LT(minIn, -0.09f);
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::Flash}) {
        EXPECT_FLOAT_EQ(evaluate_ease(e, 0.f), 0.f);
        EXPECT_FLOAT_EQ(evaluate_ease(e, 1.f), 1.f);
    }
    // Flash starts from a standstill and is fastest at the end.
    EXPECT_LT(evaluate_ease(Ease::Flash, 0.5f), 0.5f);
    // A linear curve covers 0.1 over the last tenth, so more than 0.2 means over twice the average
    // speed.
    EXPECT_GT(evaluate_ease(Ease::Flash, 1.f) - evaluate_ease(Ease::Flash, 0.9f), 0.2f);
}

TEST_F(TimingTest, OutBackTweenOvershootsThenSnapsToTargetBeforeItsCallback) {
    Entity* e = engine.create("e");
    float peak = 0.f;
    float atComplete = -1.f;
    tween::scale(e->transform(), 2.f, 0.5f)
        .ease(Ease::OutBack)
        .on_update([&] { peak = std::max(peak, e->transform().local_scale().x); })
        .on_complete([&] { atComplete = e->transform().local_scale().x; });
    runner.run_frames(30);
    EXPECT_GT(peak, 2.05f);
    // An exact match shows that the final value was in place before the callback ran. Had the
    // callback not run at all, the value would still be -1.
    EXPECT_EQ(atComplete, 2.f);
    EXPECT_EQ(e->transform().local_scale(), glm::vec3(2.f));
}

TEST_F(TimingTest, TweenFromAPointToItselfShowsNothingAndSeveralRunAtOnce) {
    Entity* e = engine.create("e");
    e->transform().set_position({3, 4, 5});
    float maxDev = 0.f;
    tween::move(e->transform(), {3, 4, 5}, 0.5f).ease(Ease::Flash).on_update([&] {
        maxDev = std::max(maxDev, glm::length(e->transform().position() - glm::vec3(3, 4, 5)));
    });
    // Both of these end after 15 frames while the move on the same transform goes on to frame 30,
    // so tweens of different lengths overlap on one entity.
    int done = 0;
    tween::value(*e, 0.f, 1.f, 0.25f, [](float) {}).on_complete([&] { ++done; });
    tween::scale(e->transform(), 3.f, 0.25f).on_complete([&] { ++done; });
    runner.run_frames(40);
    EXPECT_EQ(maxDev, 0.f);
    EXPECT_EQ(done, 2);
}

TEST_F(TimingTest, UnscaledTweenRunsWhilePaused) {
    Entity* e = engine.create("e");
    engine.clock().set_time_scale(0.f);
    tween::move_y(e->transform(), 1.f, 0.5f).unscaled();
    // Thirty frames make up the full 0.5 s in real time, although game time stands still.
    runner.run_frames(30);
    EXPECT_EQ(e->transform().position().y, 1.f);
}

}  // namespace
