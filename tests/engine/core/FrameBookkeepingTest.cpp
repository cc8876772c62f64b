// The engine's own bookkeeping that the frame loop leans on: the cached hierarchy activity, the
// lists of behaviours that tick, the end-of-frame compaction of what was destroyed, and the tween
// owner count. Each is checked against what the plain definition would answer.
#include "engine/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Activity by its definition: the object and every ancestor active and not detached.
bool walked_activity(const Entity& e) {
    for (const Transform* t = &e.transform(); t; t = t->parent())
        if (!t->entity().active_self() || t->entity().is_detached()) return false;
    return true;
}

std::vector<std::string> gLog;

// Logs each tick and late tick; `silent` ones keep the defaults and must never be asked again.
struct Ticker : Behaviour {
    std::string id;
    void tick() override { gLog.push_back(id); }
    void late_tick() override { gLog.push_back(id + "'"); }
};
struct Silent : Behaviour {};
struct OnlyLate : Behaviour {
    std::string id;
    void late_tick() override { gLog.push_back(id + "'"); }
};

// Records what its object's children answer while the activation reaches it.
struct ChildWatcher : Behaviour {
    std::vector<bool> seen;
    void on_enable() override {
        for (Transform* c : transform().children()) seen.push_back(c->entity().active_in_hierarchy());
    }
};

struct FrameBookkeepingTest : ::testing::Test {
    Engine engine;
    headless::Runner runner{engine};
    FrameBookkeepingTest() { gLog.clear(); }
};

TEST_F(FrameBookkeepingTest, CachedActivityAgreesWithTheWalkAfterEveryChange) {
    //        a            f
    //      b   c          |
    //     d     e         g
    Entity* a = engine.create("a");
    Entity* b = engine.create("b", &a->transform());
    Entity* c = engine.create("c", &a->transform());
    Entity* d = engine.create("d", &b->transform());
    Entity* e = engine.create("e", &c->transform());
    Entity* f = engine.create("f");
    Entity* g = engine.create("g", &f->transform());
    std::vector<Entity*> all{a, b, c, d, e, f, g};
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"hide a", [&] { a->set_active(false); }},
        {"hide d under hidden a", [&] { d->set_active(false); }},
        {"show a, d stays hidden", [&] { a->set_active(true); }},
        {"move b (with hidden d) under f", [&] { b->transform().set_parent(&f->transform()); }},
        {"hide f", [&] { f->set_active(false); }},
        {"show d under hidden f", [&] { d->set_active(true); }},
        {"move d to the root", [&] { d->transform().set_parent(nullptr); }},
        {"move c under hidden f", [&] { c->transform().set_parent(&g->transform()); }},
        {"show f", [&] { f->set_active(true); }},
        {"detach g's subtree at once", [&] { engine.destroy_now(*g); }},
        {"show a detached child",
         [&] {
             e->set_active(false);
             e->set_active(true);
         }},
    };
    for (auto& [what, step] : steps) {
        step();
        for (Entity* x : all) EXPECT_EQ(x->active_in_hierarchy(), walked_activity(*x)) << what << ": " << x->name();
    }
    runner.step();
}

TEST_F(FrameBookkeepingTest, AnEnableCallSeesItsChildrenAlreadyActive) {
    Entity* parent = engine.create("parent");
    parent->set_active(false);
    auto* w = parent->add_component<ChildWatcher>();
    engine.create("shown", &parent->transform());
    engine.create("hidden", &parent->transform())->set_active(false);
    parent->set_active(true);
    EXPECT_EQ(w->seen, (std::vector<bool>{true, false}));
}

TEST_F(FrameBookkeepingTest, TickingKeepsCreationOrderWhileSilentBehavioursLeaveTheLists) {
    Entity* x = engine.create("x");
    auto add = [&](const std::string& id) {
        auto* t = x->add_component<Ticker>();
        t->id = id;
        return t;
    };
    add("1");
    x->add_component<Silent>();
    auto* two = add("2");
    x->add_component<OnlyLate>()->id = "L";
    add("3");
    runner.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"1", "2", "3", "1'", "2'", "L'", "3'"}));
    gLog.clear();
    // A behaviour switched off and on again, one destroyed, one added: the order still holds.
    two->set_enabled(false);
    add("4");
    runner.step();
    two->set_enabled(true);
    x->get_components<Ticker>()[0]->destroy();
    gLog.clear();
    runner.step();  // the destroyed one still ticks through the frame it was destroyed in
    EXPECT_EQ(gLog, (std::vector<std::string>{"1", "2", "3", "4", "1'", "2'", "L'", "3'", "4'"}));
    gLog.clear();
    runner.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"2", "3", "4", "2'", "L'", "3'", "4'"}));
}

// Behaviours on hidden objects wait outside the tick loop until their object is shown (an army's
// hidden aura holders would otherwise be walked past every frame); shown in any order, they tick
// in creation order among the rest.
TEST_F(FrameBookkeepingTest, HiddenBehavioursJoinTheLoopWhenShownInCreationOrder) {
    std::vector<Entity*> hidden;
    for (int i = 0; i < 6; ++i) {
        const std::string id = std::to_string(i);
        Entity* e = engine.create(id);
        e->add_component<Ticker>()->id = id;
        if (i % 2 == 1) {
            e->set_active(false);
            hidden.push_back(e);
        }
    }
    Entity* parent = engine.create("p");
    parent->set_active(false);
    Entity* kid = engine.create("kid", &parent->transform());
    kid->add_component<Ticker>()->id = "k";
    for (int i = 0; i < 20; ++i) engine.create("idle")->add_component<Silent>();
    runner.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"0", "2", "4", "0'", "2'", "4'"}));
    EXPECT_EQ(engine.ticking_count(), 3u);
    gLog.clear();
    hidden[2]->set_active(true);
    parent->set_active(true);
    hidden[0]->set_active(true);
    runner.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"0", "1", "2", "4", "5", "k", "0'", "1'", "2'", "4'", "5'", "k'"}));
    gLog.clear();
    // Hidden again, it stays in the loop and is passed over; shown again, it ticks in its place.
    hidden[0]->set_active(false);
    runner.step();
    hidden[0]->set_active(true);
    hidden[1]->set_active(true);
    gLog.clear();
    runner.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "k", "0'", "1'", "2'", "3'", "4'", "5'", "k'"}));
}

TEST_F(FrameBookkeepingTest, EndOfFrameCompactionLeavesExactlyTheSurvivorsInOrder) {
    struct Mark : Behaviour {};
    std::vector<Entity*> roots;
    for (int i = 0; i < 8; ++i) {
        Entity* r = engine.create(std::string("r") + std::to_string(i));
        r->set_tag(i % 2 ? "Odd" : "Even");
        r->add_component<Mark>();
        r->add_component<Mark>();
        Entity* kid = engine.create(std::string("k") + std::to_string(i), &r->transform());
        kid->set_tag(i % 2 ? "Odd" : "Even");
        kid->add_component<Mark>();
        roots.push_back(r);
    }
    runner.step();
    const std::size_t before = engine.entity_count();
    // A root with its child, a child alone, a component alone, and one destroyed twice.
    roots[1]->destroy();
    roots[2]->transform().child(0)->entity().destroy();
    roots[4]->get_components<Mark>()[1]->destroy();
    roots[6]->destroy();
    roots[6]->destroy();
    runner.step();
    EXPECT_EQ(engine.entity_count(), before - 5);
    std::vector<std::string> even, odd;
    for (Entity* e : engine.find_all_with_tag("Even")) even.push_back(e->name());
    for (Entity* e : engine.find_all_with_tag("Odd")) odd.push_back(e->name());
    EXPECT_EQ(even, (std::vector<std::string>{"r0", "k0", "r2", "r4", "k4"}));
    EXPECT_EQ(odd, (std::vector<std::string>{"r3", "k3", "r5", "k5", "r7", "k7"}));
    EXPECT_EQ(roots[2]->transform().child_count(), 0);
    EXPECT_EQ(roots[4]->components().size(), 1u);
    EXPECT_EQ(engine.find_objects_of_type<Mark>(true).size(), 2u * 5 + 1 + 5);  // r0 r2 r3 r5 r7, r4 once, five kids
    std::vector<std::string> rootNames;
    for (Entity* r : engine.roots()) rootNames.push_back(r->name());
    EXPECT_EQ(rootNames, (std::vector<std::string>{"r0", "r2", "r3", "r4", "r5", "r7"}));
}

TEST_F(FrameBookkeepingTest, KillingByOwnerCountsOnlyTheOwnersLiveTweens) {
    Entity* a = engine.create("a");
    Entity* b = engine.create("b");
    tween::move_x(a->transform(), 1.f, 0.05f);
    tween::move_x(a->transform(), 2.f, 1.f);
    EXPECT_EQ(tween::kill(*b), 0);
    for (int i = 0; i < 6; ++i) runner.step();  // 0.1 s: the short one is done and gone
    EXPECT_EQ(tween::kill(*a), 1);
    EXPECT_EQ(tween::kill(*a), 0);
    tween::move_x(b->transform(), 3.f, 1.f);
    EXPECT_EQ(tween::kill(*b), 1);
}

}  // namespace
