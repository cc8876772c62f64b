// Scene objects: lifecycle order, deferred destruction, weak handles and lookups.
#include "engine/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// These tests step an Engine by hand through a headless Runner, one frame per step, and compare
// what happened with what the lifecycle rules demand. Probe behaviours append "<id>.<call>" to
// this one global log, so the order of its entries is the order of the engine's calls. The fixture
// empties the log before each test, and a test empties it again midway when only the calls of a
// later phase matter. The camera and type index tests at the end build their own engines and leave
// the log alone.
std::vector<std::string> gCalls;

// The id is read when a call is logged, not when the probe is added. It must therefore be set
// before create runs, as in a template, a build scope or on a hidden object, or the first entries
// carry the default "p".
class Probe : public Behaviour {
public:
    std::string id = "p";
    int ticks = 0;
    void on_create() override { gCalls.push_back(id + ".create"); }
    void on_enable() override { gCalls.push_back(id + ".enable"); }
    void on_start() override { gCalls.push_back(id + ".start"); }
    // Only the first tick is logged, which keeps the expected lists short however many frames run;
    // `ticks` goes on counting.
    void tick() override {
        if (ticks++ == 0) gCalls.push_back(id + ".tick");
    }
    void on_disable() override { gCalls.push_back(id + ".disable"); }
    void on_destroy() override { gCalls.push_back(id + ".destroy"); }
};

// The runner holds on to the engine it is given, so the engine is declared first: it is built
// before the runner and destroyed after it.
struct ObjectsTest : ::testing::Test {
    Engine engine;
    headless::Runner runner{engine};
    ObjectsTest() { gCalls.clear(); }
};

TEST_F(ObjectsTest, InstantiationRunsCreateAndEnableAtOnceAndStartBeforeTheFirstTick) {
    // Both ids are set inside the builder, and the log still reads "body.create" and "bar.create".
    // That proves create waits until the builder has returned.
    engine.register_template("Troop", [](Engine& e) {
        Entity* root = e.create("Troop");
        root->add_component<Probe>()->id = "body";
        Entity* bar = e.create("Bar", &root->transform());
        bar->add_component<Probe>()->id = "bar";
        return root;
    });
    Entity* t = engine.instantiate("Troop", {1, 2, 3});
    // The whole template exists before any of it is created; the spawner can now set it up.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"body.create", "body.enable", "bar.create", "bar.enable"}));
    EXPECT_EQ(t->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t->transform().child(0)->entity().name(), "Bar");
    gCalls.clear();
    runner.step();
    // Starts and ticks are separate passes: both objects have started before either ticks, so a
    // tick may rely on the start of its siblings.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"body.start", "bar.start", "body.tick", "bar.tick"}));
    EXPECT_THROW(engine.instantiate("Nope"), MissingResource);
}

TEST_F(ObjectsTest, ObjectCreatedDuringTickStartsNextFrame) {
    // `made` is also the guard: once it is set, later ticks spawn nothing, so the log holds the
    // calls of a single child.
    struct Spawner : Behaviour {
        Probe* made = nullptr;
        void tick() override {
            if (!made) {
                // Inside a build scope the set-up happens before create runs, as a spawner does it.
                engine().build([&] {
                    made = engine().create("child")->add_component<Probe>();
                    made->id = "c";
                });
            }
        }
    };
    auto* s = engine.create("s")->add_component<Spawner>();
    runner.step();
    // The child was made while the frame was already ticking: it is created and enabled at once,
    // but neither its start nor its tick happens in this frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.create", "c.enable"}));
    EXPECT_EQ(s->made->ticks, 0);
    runner.step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.tick"}));
}

TEST_F(ObjectsTest, DestroyDuringTickIsDeferredToTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Entity* victim = nullptr;
        bool sawVictimAfterDestroy = false;
        void tick() override {
            if (victim) {
                victim->destroy();
                // Looked up straight after destroy, within the same tick: the victim must still be
                // found by name and still have its component.
                sawVictimAfterDestroy = engine().find("victim") == victim && victim->get_component<Probe>() != nullptr;
                // Cleared so that destroy is asked for once and the pointer is not used after the
                // object is gone.
                victim = nullptr;
            }
        }
    };
    auto* k = engine.create("killer")->add_component<Killer>();
    Entity* v = engine.create("victim");
    v->add_component<Probe>()->id = "v";
    Entity* child = engine.create("vchild", &v->transform());
    Ref<Entity> vr(v), cr(child);
    // This frame gets the victim's create, enable, start and first tick out of the way, so that
    // the cleared log shows its end alone. The killer has no victim yet and does nothing.
    runner.step();
    gCalls.clear();
    k->victim = v;
    runner.step();
    EXPECT_TRUE(k->sawVictimAfterDestroy);
    // Disable comes before destroy. A tick in this last frame would not show here, since the probe
    // logs its first tick only.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"v.disable", "v.destroy"}));
    EXPECT_FALSE(vr);
    EXPECT_FALSE(cr);  // children go with their parent
    EXPECT_EQ(engine.find("victim"), nullptr);
}

TEST_F(ObjectsTest, WeakHandleReadsEmptyOnceTheObjectIsGone) {
    Entity* e = engine.create("e");
    Probe* p = e->add_component<Probe>();
    Ref<Entity> re(e);
    Ref<Probe> rp(p);
    // A handle to a derived type converts to one of its base, and as<>() leads back to the same
    // object.
    Ref<Behaviour> rb = rp;
    EXPECT_EQ(rb.as<Probe>().get(), p);
    // Which object a handle was taken from, without reading the object's token.
    Entity* other = engine.create("other");
    EXPECT_TRUE(re.holds(e));
    EXPECT_FALSE(re.holds(other));
    // Null is not "held" by a full handle, and an empty handle holds no real object either.
    EXPECT_FALSE(re.holds(nullptr));
    EXPECT_FALSE(Ref<Entity>().holds(e));
    e->destroy();
    // destroy() only marks the object, so the handle stays valid until the frame ends. After that
    // the component handles read empty along with the entity's.
    EXPECT_TRUE(re);
    runner.step();
    EXPECT_FALSE(re);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rb.get(), nullptr);
}

TEST_F(ObjectsTest, ActivationDrivesEnableDisableAndDefersCreateOfHiddenObjects) {
    Entity* popup = engine.create("Popup");
    popup->set_active(false);
    // No build scope is needed for the id here: the object is hidden, so create has not run yet.
    popup->add_component<Probe>()->id = "popup";
    EXPECT_TRUE(gCalls.empty());  // a hidden object is created the first time it is shown
    popup->set_active(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"popup.create", "popup.enable"}));
    // Switching off and on before the first frame logs disable and enable at once, but does not
    // repeat create. Start still waits for the frame and runs once.
    popup->set_active(false);
    popup->set_active(true);
    runner.step();
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"popup.create", "popup.enable", "popup.disable", "popup.enable", "popup.start", "popup.tick"}));
}

TEST_F(ObjectsTest, LookupsByNamePathIndexAndTag) {
    Entity* canvas = engine.create("MainCanVas");
    Entity* hidden = engine.create("PopupReward", &canvas->transform());
    Entity* btn = engine.create("Ok", &hidden->transform());
    hidden->set_active(false);
    EXPECT_EQ(engine.find("PopupReward"), nullptr);  // global lookup: active only
    EXPECT_EQ(engine.find_any("PopupReward"), hidden);
    EXPECT_EQ(canvas->transform().find("PopupReward"), &hidden->transform());  // children: inactive too
    // A slash steps down one level of children, and the path passes through the hidden popup.
    EXPECT_EQ(canvas->transform().find("PopupReward/Ok"), &btn->transform());
    EXPECT_EQ(canvas->transform().child(0), &hidden->transform());
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(canvas->transform().child(5), nullptr);

    std::vector<Entity*> cells;
    for (int i = 0; i < 5; ++i) {
        Entity* e = engine.create("cell" + std::to_string(i));
        e->set_tag("CELL_TAG");
        cells.push_back(e);
    }
    cells[1]->set_active(false);
    Entity* parent = engine.create("holder");
    // Moved while the holder is still active, so cell 3 becomes inactive only through its parent
    // and its own flag stays on. Cell 1 is switched off itself; both must drop out, which leaves
    // 0, 2 and 4.
    cells[3]->transform().set_parent(&parent->transform());
    parent->set_active(false);  // inactive through its parent
    cells[0]->set_tag("VIRUS_TAG");
    cells[0]->set_tag("CELL_TAG");  // re-tagging keeps creation order
    EXPECT_EQ(engine.find_all_with_tag("CELL_TAG"), (std::vector<Entity*>{cells[0], cells[2], cells[4]}));
    EXPECT_EQ(engine.find_with_tag("CELL_TAG"), cells[0]);
    cells[2]->destroy();
    runner.step();
    EXPECT_EQ(engine.find_all_with_tag("CELL_TAG"), (std::vector<Entity*>{cells[0], cells[4]}));
}

TEST_F(ObjectsTest, TransformParentingKeepsWorldPoseAndOrdersChildren) {
    Entity* a = engine.create("a");
    a->transform().set_position({10, 0, 0});
    a->transform().set_local_scale(glm::vec3(2.f));
    Entity* b = engine.create("b");
    b->transform().set_position({12, 2, 0});
    // Parenting keeps the world position and works out a new local one: (12 - 10) / 2 = 1 and (2 -
    // 0) / 2 = 1, because the parent stands at x = 10 with scale 2.
    b->transform().set_parent(&a->transform());
    EXPECT_NEAR(glm::length(b->transform().position() - glm::vec3(12, 2, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(b->transform().local_position() - glm::vec3(1, 1, 0)), 0.f, 1e-5f);
    Entity* c = engine.create("c", &a->transform());
    // The new child would come after b; moved to the front it takes index 0 and pushes b to 1.
    c->transform().set_as_first_sibling();
    EXPECT_EQ(a->transform().child(0), &c->transform());
    EXPECT_EQ(b->transform().sibling_index(), 1);
    // Forward is the unit vector from the object to the target: (10,0,5) - (10,0,0) points along
    // +z, and the next target along +x.
    a->transform().look_at({10, 0, 5});
    EXPECT_NEAR(glm::length(a->transform().forward() - glm::vec3(0, 0, 1)), 0.f, 1e-5f);
    a->transform().look_at({20, 0, 0});
    EXPECT_NEAR(glm::length(a->transform().forward() - glm::vec3(1, 0, 0)), 0.f, 1e-5f);
}

// The single-instance pattern of the kept managers.
class Manager : public Behaviour {
public:
    // Being static, it outlives the engine and the test, so the test that uses it sets it to null
    // first.
    static Manager* Instance;
    bool started = false;
    // The first copy claims the instance and is kept across scenes. A later copy destroys itself
    // and must return at once, before it could overwrite the pointer or mark itself as kept.
    void on_create() override {
        if (Instance && Instance != this) {
            engine().destroy_now(entity());
            return;
        }
        Instance = this;
        entity().keep_across_scenes();
    }
    void on_start() override { started = true; }
    // The check matters when a surplus copy goes: it must not clear the pointer to the manager
    // that stays.
    void on_destroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
Manager* Manager::Instance = nullptr;

TEST_F(ObjectsTest, ScenesReplaceObjectsButKeptOnesSurviveWithTheirCalls) {
    Manager::Instance = nullptr;
    int loadedNotes = 0;
    // Stays true while the load note arrives ahead of the new scene's starts; the callback clears
    // it if it finds the battle probe already started.
    bool startedBeforeNote = true;
    struct Pinger : Behaviour {
        int pings = 0;
        void Ping() { ++pings; }
    };
    engine.scenes().register_scene("MainGame", [](Engine& e) {
        Entity* m = e.create("GameMng");
        m->add_component<Manager>();
        e.create("MapOnly")->add_component<Probe>()->id = "map";
    });
    engine.scenes().register_scene("GamePlaySence", [](Engine& e) { e.create("Battle")->add_component<Probe>()->id = "battle"; });
    engine.scenes().load("MainGame");
    Manager* first = Manager::Instance;
    ASSERT_NE(first, nullptr);
    auto* pinger = first->entity().add_component<Pinger>();
    // The delay begins before the scene change and ends after it, so the ping shows that a load
    // does not drop a kept object's pending calls.
    pinger->call_after(&Pinger::Ping, 1.0f);
    engine.scenes().on_loaded(*first, [&](const std::string&) {
        ++loadedNotes;
        Entity* battle = engine.find("Battle");
        if (battle && battle->get_component<Probe>()->has_started()) startedBeforeNote = false;
    });
    runner.step();
    Ref<Entity> map(engine.find("MapOnly"));
    engine.scenes().load("GamePlaySence");  // outside a frame: at once
    EXPECT_FALSE(map);
    EXPECT_EQ(loadedNotes, 1);
    EXPECT_TRUE(startedBeforeNote);
    // With the step before the load this makes 61 frames, just past the 1.0 s delay at 60 fps. The
    // count of exactly one also shows that the call does not repeat.
    runner.run_frames(60);
    EXPECT_EQ(pinger->pings, 1);  // the kept object's delayed call survived the load

    // Back to the main scene: its manager copy removes itself at creation and never starts.
    gCalls.clear();
    engine.scenes().load("MainGame");
    EXPECT_EQ(Manager::Instance, first);
    auto managers = engine.find_objects_of_type<Manager>();
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_EQ(engine.find("GameMng"), &first->entity());
    runner.step();
    // Inactive objects are included here, so a surplus copy that was merely hidden would be caught
    // too.
    for (auto* m : engine.find_objects_of_type<Manager>(true)) EXPECT_TRUE(m == first);
}

TEST_F(ObjectsTest, AsyncLoadHeldBackStaysBelowOneUntilAllowed) {
    engine.scenes().register_scene("A", [](Engine& e) { e.create("InA"); });
    engine.scenes().register_scene("B", [](Engine& e) { e.create("InB"); });
    engine.scenes().load("A");
    auto op = engine.scenes().load_async("B");
    // Set before any frame runs, so the load has no chance to finish first.
    op->allow_activation = false;
    // Starts below any real progress, so the first comparison passes even at 0. From then on
    // progress may stand still but not fall.
    float last = -1.f;
    for (int i = 0; i < 30; ++i) {
        runner.step();
        EXPECT_GE(op->progress, last);
        last = op->progress;
        EXPECT_LT(op->progress, 1.f);
        EXPECT_FALSE(op->done);
    }
    EXPECT_NE(engine.find("InA"), nullptr);
    op->allow_activation = true;
    // One frame is enough once activation is allowed: the old scene goes, the new one stands and
    // progress reads exactly 1.
    runner.step();
    EXPECT_TRUE(op->done);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_EQ(engine.find("InA"), nullptr);
    EXPECT_NE(engine.find("InB"), nullptr);
    EXPECT_EQ(engine.scenes().active_scene(), "B");
    EXPECT_THROW(engine.scenes().load("Nowhere"), MissingResource);
}

TEST_F(ObjectsTest, ALoadsParametersReachItsBuilderAndLastUntilTheNextLoad) {
    // Each builder stores a copy of the parameters it sees, so later loads cannot change what was
    // recorded.
    std::vector<SceneParams> seen;
    engine.scenes().register_scene("A", [&](Engine& e) { seen.push_back(e.scenes().params()); });
    engine.scenes().register_scene("B", [&](Engine& e) { seen.push_back(e.scenes().params()); });
    engine.scenes().load("A", {{"level", 7}});  // at once
    EXPECT_EQ(engine.scenes().params().at("level"), 7);
    auto op = engine.scenes().load_async("B", {{"level", 9}, {"mode", 2}});
    runner.run_until([&] { return op->done; }, 30);
    struct Inside : Behaviour {
        void tick() override {
            // Asked for inside a tick, this load has to wait for the end of the frame, yet the
            // single step below must be enough for it to finish.
            if (!asked) engine().scenes().load("A");  // in a frame: at its end, without parameters
            asked = true;
        }
        bool asked = false;
    };
    engine.build([&] { engine.create("Asker")->add_component<Inside>(); });
    runner.step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (SceneParams{{"level", 7}}));
    EXPECT_EQ(seen[1], (SceneParams{{"level", 9}, {"mode", 2}}));
    // A load without parameters replaces the earlier level and mode with an empty set; nothing
    // carries over.
    EXPECT_TRUE(seen[2].empty());
    EXPECT_TRUE(engine.scenes().params().empty());
}

}  // namespace

#include "engine/core/Camera.h"

TEST(CameraTest, WorldToScreenAndRayAgree) {
    // The screen is 1080 wide and 1920 high, so its centre is (540, 960).
    Engine engine({1.0 / 60, 1, 1080, 1920});
    Entity* e = engine.create("Main Camera");
    e->set_tag("MainCamera");
    auto* cam = e->add_component<Camera>();
    e->transform().set_position({0, 20, -30});
    // The camera looks straight at (0,0,10), which puts that point on the view axis and so at the
    // centre of the screen. The positive z checked below means it lies in front of the camera.
    e->transform().look_at({0, 0, 10});
    EXPECT_EQ(Camera::main(), cam);
    glm::vec3 centre = cam->world_to_screen({0, 0, 10});
    EXPECT_NEAR(centre.x, 540.f, 0.01f);
    EXPECT_NEAR(centre.y, 960.f, 0.01f);
    EXPECT_GT(centre.z, 0.f);
    // A point to the right shows right of centre; a point further along the view shows higher up.
    EXPECT_GT(cam->world_to_screen({5, 0, 10}).x, 540.f);
    // Higher up means a smaller y: screen y counts downward from the top.
    EXPECT_LT(cam->world_to_screen({0, 0, 30}).y, 960.f);
    // Round trip: project a point, then send a ray back through its pixel. Depth is dropped on the
    // way, so only the direction can be compared; a dot product of 1 between unit vectors means
    // the ray passes through the point. All three points lie in front of the camera.
    for (glm::vec3 p : {glm::vec3(3, 0, 12), glm::vec3(-7, 1, 40), glm::vec3(0, 0, -5)}) {
        glm::vec3 s = cam->world_to_screen(p);
        Ray r = cam->screen_point_to_ray({s.x, s.y});
        glm::vec3 toP = glm::normalize(p - r.origin);
        EXPECT_NEAR(glm::dot(toP, r.direction), 1.f, 1e-4f);
    }
}

TEST(TypeIndexTest, ObjectsOfTypeFollowCreationDestructionAndActivity) {
    Engine engine;
    headless::Runner runner(engine);
    struct Marker : Behaviour {};
    // Derived from Marker, so one object must turn up in queries for both types.
    struct Special : Marker {};
    auto* a = engine.create("a")->add_component<Marker>();
    EXPECT_EQ(engine.find_objects_of_type<Marker>(), (std::vector<Marker*>{a}));  // index built here
    // Added after the first query, so an index already built has to take in new objects, under
    // their base type as well.
    auto* b = engine.create("b")->add_component<Special>();
    auto* c = engine.create("c")->add_component<Marker>();
    EXPECT_EQ(engine.find_objects_of_type<Marker>(), (std::vector<Marker*>{a, b, c}));
    EXPECT_EQ(engine.find_objects_of_type<Special>(), (std::vector<Special*>{b}));
    // A hidden object leaves the plain answer but still counts when inactive ones are asked for.
    c->entity().set_active(false);
    EXPECT_EQ(engine.find_objects_of_type<Marker>(), (std::vector<Marker*>{a, b}));
    EXPECT_EQ(engine.find_objects_of_type<Marker>(true).size(), 3u);
    a->entity().destroy();
    runner.step();
    // The destroyed object is gone even from the query that includes inactive ones, while hidden c
    // remains and creation order holds.
    EXPECT_EQ(engine.find_objects_of_type<Marker>(true), (std::vector<Marker*>{b, c}));
    EXPECT_EQ(engine.find_object_of_type<Special>(), b);
}
