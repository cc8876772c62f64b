#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

using namespace engine::physics;

namespace {

using Kind = TriggerEvent::Kind;

std::vector<std::uint32_t> values(const std::vector<ColliderId>& ids) {
    std::vector<std::uint32_t> v;
    v.reserve(ids.size());
    for (ColliderId id : ids) v.push_back(id.value);
    return v;
}

// Event lists compare as (kind, trigger, other) triples.
struct Ev {
    Kind kind;
    ColliderId trigger, other;
    bool operator==(const Ev&) const = default;
};
std::vector<Ev> brief(const std::vector<TriggerEvent>& events) {
    std::vector<Ev> out;
    out.reserve(events.size());
    for (const auto& e : events) out.push_back({e.kind, e.trigger, e.other});
    return out;
}

ColliderId add_trigger_box(PhysicsWorld& w, const glm::vec3& at, const glm::vec3& half, int layer, LayerMask mask, std::uint64_t user = 0) {
    ColliderDesc d;
    d.shape = Box{{0, 0, 0}, half, {1, 0, 0, 0}};
    d.pose.position = at;
    d.layer = layer;
    d.trigger = true;
    d.trigger_mask = mask;
    d.user = user;
    return w.add(d);
}

}  // namespace

TEST(PhysicsWorldOverlap, ResultsComeInCreationOrderWhateverTheLayoutAndSlotReuse) {
    PhysicsWorld w(WorldSettings{2.f, 64, 64});
    // Created right to left, so walking the cells left to right meets them in reverse.
    std::vector<ColliderId> ids;
    ids.reserve(6);
    for (int i = 0; i < 6; ++i) ids.push_back(w.add_sphere({10.f - 4.f * float(i), 0, 0}, 1.f, i % 2));
    // A removed collider frees its slot; the newcomer takes it but keeps the newest id.
    w.remove(ids[1]);
    const ColliderId late = w.add_sphere({12, 0, 0}, 1.f, 1);
    EXPECT_GT(late, ids[5]);

    EXPECT_EQ(values(w.overlap_sphere({0, 0, 0}, 30, kAllLayers)),
              (std::vector<std::uint32_t>{ids[0].value, ids[2].value, ids[3].value, ids[4].value, ids[5].value, late.value}));
    // Mask filtering: only the odd-layer ones (ids[1] was removed).
    EXPECT_EQ(values(w.overlap_sphere({0, 0, 0}, 30, layer_bit(1))), (std::vector<std::uint32_t>{ids[3].value, ids[5].value, late.value}));
    EXPECT_TRUE(w.overlap_sphere({0, 0, 0}, 30, layer_bit(7)).empty());
}

TEST(PhysicsWorldOverlap, DisabledCollidersAreInvisibleAndTriggersCanBeLeftOut) {
    PhysicsWorld w;
    const ColliderId body = w.add_sphere({0, 0, 0}, 0.5f, 0);
    const ColliderId weapon = add_trigger_box(w, {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, 0, kAllLayers);
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 1, kAllLayers), (std::vector<ColliderId>{body, weapon}));
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 1, kAllLayers, QueryTriggers::Ignore), (std::vector<ColliderId>{body}));
    w.set_enabled(body, false);
    EXPECT_EQ(w.overlap_sphere({0, 0, 0}, 1, kAllLayers), (std::vector<ColliderId>{weapon}));
    // A point query (radius 0) inside a collider finds it.
    w.set_enabled(body, true);
    EXPECT_EQ(w.overlap_sphere({-0.3f, 0, 0}, 0, kAllLayers), (std::vector<ColliderId>{body}));
}

TEST(PhysicsWorldOverlap, PosesMoveCollidersBetweenCells) {
    PhysicsWorld w(WorldSettings{1.f, 16, 64});  // few buckets: cells share them
    const ColliderId a = w.add_sphere({0, 0, 0}, 0.4f, 0);
    w.set_center(a, {50, 0, 50});
    EXPECT_TRUE(w.overlap_sphere({0, 0, 0}, 1, kAllLayers).empty());
    EXPECT_EQ(w.overlap_sphere({50, 0, 50}, 1, kAllLayers), (std::vector<ColliderId>{a}));
    // Height is not part of the hash; the exact test still settles it.
    EXPECT_TRUE(w.overlap_sphere({50, 5, 50}, 1, kAllLayers).empty());
    // Rotation and scale of the owner place the local shape.
    w.set_shape(a, Sphere{{0, 0, 2}, 0.5f});
    w.set_pose(a, Pose{{0, 0, 0}, glm::angleAxis(glm::radians(90.f), glm::vec3{0, 1, 0}), 2.f});
    EXPECT_EQ(w.overlap_sphere({4, 0, 0}, 0.1f, kAllLayers), (std::vector<ColliderId>{a}));
}

TEST(PhysicsWorldErrors, BadInputIsRefusedWithItsValueNamed) {
    PhysicsWorld w;
    EXPECT_THROW(w.add_sphere({0, 0, 0}, 1, 32), std::invalid_argument);
    EXPECT_THROW(w.add_sphere({0, 0, 0}, -1, 0), std::invalid_argument);
    EXPECT_THROW(w.add_sphere({std::nanf(""), 0, 0}, 1, 0), std::invalid_argument);
    const ColliderId a = w.add_sphere({0, 0, 0}, 1, 0);
    try {
        w.set_layer(a, -1);
        FAIL() << "layer -1 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
    }
    EXPECT_THROW(w.set_center(a, {0, std::numeric_limits<float>::infinity(), 0}), std::invalid_argument);
    EXPECT_THROW(w.overlap_sphere({0, 0, 0}, -1, kAllLayers), std::invalid_argument);
    EXPECT_THROW((void)w.raycast({0, 0, 0}, {0, 0, 0}, 10, kAllLayers), std::invalid_argument);
    w.remove(a);
    EXPECT_THROW(w.set_center(a, {1, 0, 0}), std::out_of_range);
    EXPECT_THROW(w.remove(a), std::out_of_range);
    EXPECT_THROW(PhysicsWorld(WorldSettings{0.f, 64, 64}), std::invalid_argument);
    EXPECT_THROW(PhysicsWorld(WorldSettings{4.f, 100, 64}), std::invalid_argument);
}

TEST(PhysicsWorldRaycast, NearestHitAcrossShapesWithMaskAndUser) {
    PhysicsWorld w;
    const ColliderId cap = w.add_capsule({0, -1, 20}, {0, 1, 20}, 0.5f, 2, 300);
    const ColliderId box = w.add_box({0, 0, 10}, {1, 1, 1}, {1, 0, 0, 0}, 1, 100);
    const ColliderId sph = w.add_sphere({0, 0, 15}, 1, 0, 200);

    auto hit = w.raycast({0, 0, 0}, {0, 0, 2}, 100, kAllLayers);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->user, 100u);
    EXPECT_FLOAT_EQ(hit->distance, 9);
    EXPECT_FLOAT_EQ(hit->point.z, 9);
    EXPECT_FLOAT_EQ(hit->normal.z, -1);

    hit = w.raycast({0, 0, 0}, {0, 0, 1}, 100, layer_bit(0) | layer_bit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, sph);
    EXPECT_FLOAT_EQ(hit->distance, 14);

    hit = w.raycast({0, 0, 0}, {0, 0, 1}, 100, layer_bit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cap);
    EXPECT_FLOAT_EQ(hit->distance, 19.5f);

    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 19.4f, layer_bit(2)));
    // The ray runs the other way from the box's far side.
    hit = w.raycast({0, 0, 30}, {0, 0, -1}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cap);
}

TEST(PhysicsWorldRaycast, CameraRayReachesTheGroundThroughAVolumeItStartsIn) {
    // The ground is far larger than a cell, so it lives on the large list.
    PhysicsWorld w;
    constexpr std::uint64_t kGround = 7;
    const ColliderId ground = w.add_box({50, -0.5f, 130}, {50, 0.5f, 130}, {1, 0, 0, 0}, 8, kGround);
    const ColliderId troop = w.add_capsule({40, 0, 100}, {40, 2, 100}, 0.5f, 9);
    // The camera sits inside a big trigger (a weather effect, say); the ray must pass through.
    ColliderDesc fog;
    fog.shape = Sphere{{0, 0, 0}, 5};
    fog.pose.position = {30, 30, 60};
    fog.trigger = true;
    w.add(fog);

    const glm::vec3 eye{30, 30, 60};
    const glm::vec3 aim{45, 0, 110};
    auto hit = w.raycast(Ray{eye, aim - eye}, 200, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_EQ(hit->user, kGround);
    EXPECT_NEAR(hit->point.x, 45, 1e-3f);
    EXPECT_NEAR(hit->point.z, 110, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5f);

    // A troop standing in the way is hit first unless the mask is the ground's alone.
    const glm::vec3 onTroop{40, 1, 99.5f};
    hit = w.raycast(Ray{eye, onTroop - eye}, 200, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, troop);
    hit = w.raycast(Ray{eye, onTroop - eye}, 200, layer_bit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    // Too short to reach anything.
    EXPECT_FALSE(w.raycast(Ray{eye, aim - eye}, 20, layer_bit(8)));
}

// The index must never change an answer: random scenes of every shape, some of them large, some
// disabled or triggers, moved, switched to other layers and churned, queried by the index and by a
// plain scan, and the trigger contacts of each step checked against every pair.
TEST(PhysicsWorldIndex, MatchesBruteForceOnRandomScenes) {
    for (const float cell : {1.f, 4.f, 17.f}) {
        std::mt19937 rng(1234u + static_cast<unsigned>(cell));
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        PhysicsWorld w(WorldSettings{cell, 256, 64});
        std::vector<ColliderId> live;
        auto randomQuat = [&] { return glm::normalize(glm::quat(uni(-1, 1), uni(-1, 1), uni(-1, 1), uni(-1, 1))); };
        auto randomDesc = [&] {
            ColliderDesc d;
            const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            if (kind < 5)
                d.shape = Sphere{{0, 0, 0}, uni(0.2f, 1.5f)};
            else if (kind < 7)
                d.shape = Box{{0, 0, 0}, {uni(0.1f, 2), uni(0.1f, 2), uni(0.1f, 2)}, randomQuat()};
            else if (kind < 9)
                d.shape = Capsule::along({0, 0, 0}, {uni(-1, 1), uni(-1, 1), uni(-1, 1)}, uni(0.5f, 4), uni(0.2f, 0.8f));
            else
                d.shape = Box{{0, 0, 0}, {uni(10, 60), uni(0.5f, 3), uni(10, 60)}, randomQuat()};  // large
            d.pose = Pose{{uni(-5, 105), uni(-2, 4), uni(-5, 265)}, randomQuat(), uni(0.5f, 1.5f)};
            d.layer = std::uniform_int_distribution<int>(0, 5)(rng);
            d.trigger = uni(0, 1) < 0.2f;
            d.enabled = uni(0, 1) < 0.9f;
            d.trigger_mask = std::uniform_int_distribution<LayerMask>(0, 63)(rng);
            return d;
        };
        live.reserve(400);
        for (int i = 0; i < 400; ++i) live.push_back(w.add(randomDesc()));

        for (int round = 0; round < 4; ++round) {
            for (int q = 0; q < 150; ++q) {
                const glm::vec3 c{uni(-20, 120), uni(-3, 5), uni(-20, 280)};
                const float r = uni(0, 1) < 0.1f ? uni(20, 120) : uni(0, 8);
                const LayerMask mask = std::uniform_int_distribution<LayerMask>(0, 63)(rng);
                const auto qt = uni(0, 1) < 0.5f ? QueryTriggers::Collide : QueryTriggers::Ignore;
                ASSERT_EQ(w.overlap_sphere(c, r, mask, qt), w.overlap_sphere_brute_force(c, r, mask, qt))
                    << "cell " << cell << " round " << round << " query " << q;

                const Ray ray{{uni(-20, 120), uni(-3, 40), uni(-20, 280)}, {uni(-1, 1), uni(-1, 0.3f), uni(-1, 1)}};
                const float maxD = uni(1, 300);
                const auto a = w.raycast(ray, maxD, mask, qt);
                const auto b = w.raycast_brute_force(ray, maxD, mask, qt);
                ASSERT_EQ(a.has_value(), b.has_value()) << "cell " << cell << " ray " << q;
                if (a) {
                    EXPECT_EQ(a->collider, b->collider);
                    EXPECT_EQ(a->distance, b->distance);
                }
            }
            // Move everything a little, churn a tenth, and ask again.
            for (ColliderId id : live) {
                Pose p = w.pose(id);
                p.position += glm::vec3{uni(-3, 3), uni(-0.5f, 0.5f), uni(-3, 3)};
                w.set_pose(id, p);
            }
            for (int k = 0; k < 40; ++k) {
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
                w.remove(live[at]);
                live[at] = w.add(randomDesc());
            }
            // Layer changes, some of them back and forth between two queries, and the odd switch.
            for (int k = 0; k < 60; ++k) {
                const ColliderId id = live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)];
                w.set_layer(id, std::uniform_int_distribution<int>(0, 5)(rng));
                if (k % 10 == 0) w.set_enabled(id, !w.is_enabled(id));
                if (k % 15 == 0) w.set_trigger(id, !w.is_trigger(id));
            }
            // Odd rounds also step and check the triggers' contacts; every round queries the table as
            // the moves, removals and layer changes left it.
            if (round % 2 == 1) {
                w.step();
                for (ColliderId t : live) {
                    if (!w.is_trigger(t) || !w.is_enabled(t)) continue;
                    std::vector<ColliderId> expected;
                    for (ColliderId o : live)
                        if (o != t && w.is_enabled(o) && (w.trigger_mask(t) & layer_bit(w.layer(o))) != 0 &&
                            overlaps(w.world_shape(t), w.world_shape(o)))
                            expected.push_back(o);
                    std::sort(expected.begin(), expected.end());
                    const auto got = w.contacts(t);
                    ASSERT_EQ(std::vector<ColliderId>(got.begin(), got.end()), expected)
                        << "cell " << cell << " round " << round << " trigger " << t.value;
                }
            }
        }
    }
}

// A weapon volume swings past three troops, a little each step: each is reported once on the way
// in and once on the way out, and a collider on a layer outside the weapon's mask never is.
TEST(PhysicsWorldTriggers, SweepOverThreeCollidersReportsEachOnce) {
    PhysicsWorld w;
    const ColliderId weapon = add_trigger_box(w, {-3, 1, 0}, {0.3f, 0.3f, 0.6f}, 5, layer_bit(3), 99);
    std::vector<ColliderId> troops;
    for (float x : {2.f, 5.f, 8.f}) troops.push_back(w.add_capsule({x, 0, 0}, {x, 2, 0}, 0.5f, 3, 1000 + int(x)));
    const ColliderId friendly = w.add_sphere({6.5f, 1, 0}, 0.5f, 4);

    std::vector<Ev> all;
    std::vector<int> enterStep(3, -1);
    for (int stepNo = 0; stepNo < 60; ++stepNo) {
        w.set_center(weapon, {-3.f + 0.25f * float(stepNo), 1, 0});
        for (const TriggerEvent& e : w.step()) {
            all.push_back({e.kind, e.trigger, e.other});
            EXPECT_EQ(e.trigger_user, 99u);
            EXPECT_NE(e.other, friendly);
            for (int i = 0; i < 3; ++i)
                if (e.other == troops[i] && e.kind == Kind::Enter) {
                    enterStep[i] = stepNo;
                    EXPECT_EQ(e.other_user, std::uint64_t(1000 + int(2 + 3 * i)));
                }
        }
    }
    const std::vector<Ev> expected = {
        {Kind::Enter, weapon, troops[0]}, {Kind::Exit, weapon, troops[0]},  {Kind::Enter, weapon, troops[1]},
        {Kind::Exit, weapon, troops[1]},  {Kind::Enter, weapon, troops[2]}, {Kind::Exit, weapon, troops[2]},
    };
    EXPECT_EQ(all, expected);
    // The first touch is when the box's face (x + 0.3) reaches the capsule's side (x - 0.5).
    EXPECT_EQ(enterStep[0], 17);  // -3 + 0.25 * 17 = 1.25 >= 2 - 0.8
    EXPECT_EQ(enterStep[1], 29);
    EXPECT_EQ(enterStep[2], 41);
}

// The receiving component decides whether it reacts; the contact is tracked regardless. So a
// weapon switched on while already inside a troop gets no Enter for it, and a second touch needs
// leaving first.
TEST(PhysicsWorldTriggers, ContactsAreTrackedWhateverTheReceiverDoesAndReenteringCountsAgain) {
    PhysicsWorld w;
    const ColliderId troop = w.add_sphere({0, 0, 0}, 0.5f, 0);
    const ColliderId weapon = add_trigger_box(w, {0.6f, 0, 0}, {0.2f, 0.2f, 0.2f}, 1, kAllLayers);

    bool receiverOn = false;
    int hits = 0;
    auto frame = [&] {
        for (const auto& e : w.step())
            if (e.kind == Kind::Enter && receiverOn) ++hits;
    };
    frame();  // the touch starts while the receiver is off: nothing is dealt
    EXPECT_TRUE(w.touching(weapon, troop));
    receiverOn = true;
    frame();
    frame();
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(w.events().empty());

    w.set_center(weapon, {3, 0, 0});
    frame();
    EXPECT_EQ(brief(w.events()), (std::vector<Ev>{{Kind::Exit, weapon, troop}}));
    EXPECT_TRUE(w.contacts(weapon).empty());
    w.set_center(weapon, {0.6f, 0, 0});
    frame();
    EXPECT_EQ(hits, 1);
}

TEST(PhysicsWorldTriggers, DisablingEndsContactsAndRemovalReportsTheExitWithTheOwner) {
    PhysicsWorld w;
    const ColliderId a = w.add_sphere({0, 0, 0}, 0.5f, 0, 11);
    const ColliderId b = w.add_sphere({0.8f, 0, 0}, 0.5f, 0, 22);
    const ColliderId weapon = add_trigger_box(w, {0.4f, 0, 0}, {0.2f, 0.2f, 0.2f}, 1, kAllLayers, 33);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Enter, weapon, a}, {Kind::Enter, weapon, b}}));

    // An object going inactive leaves; coming back while touching is a fresh arrival.
    w.set_enabled(a, false);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Exit, weapon, a}}));
    w.set_enabled(a, true);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Enter, weapon, a}}));

    // A dead troop removed while touching: the weapon hears the exit, with the owner handle still
    // attached since the id no longer resolves.
    w.remove(b);
    const auto& ev = w.step();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, Kind::Exit);
    EXPECT_EQ(ev[0].other, b);
    EXPECT_EQ(ev[0].other_user, 22u);
    EXPECT_EQ(ev[0].trigger_user, 33u);

    // The weapon itself disabled: its contacts end; a removed weapon ends them silently.
    w.set_enabled(weapon, false);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Exit, weapon, a}}));
    w.set_enabled(weapon, true);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Enter, weapon, a}}));
    w.remove(weapon);
    EXPECT_TRUE(w.step().empty());
}

TEST(PhysicsWorldTriggers, TwoTriggersSeeEachOtherAndEventsAreInIdOrder) {
    PhysicsWorld w;
    const ColliderId t1 = add_trigger_box(w, {0, 0, 0}, {1, 1, 1}, 2, kAllLayers);
    const ColliderId s = w.add_sphere({1.2f, 0, 0}, 0.5f, 0);
    const ColliderId t2 = add_trigger_box(w, {1.5f, 0, 0}, {1, 1, 1}, 3, layer_bit(2));  // sees t1 only
    // Reuse t1's old slot for a newer trigger so slot order and id order differ.
    w.remove(t1);
    const ColliderId t3 = add_trigger_box(w, {0, 0, 0}, {1, 1, 1}, 2, kAllLayers);
    EXPECT_EQ(brief(w.step()), (std::vector<Ev>{{Kind::Enter, t2, t3}, {Kind::Enter, t3, s}, {Kind::Enter, t3, t2}}));
}

// A sphere volume (a troop's weapon) reports exactly the touches the shape test gives, right at the
// edge of its reach: moved toward each kind of collider a float step at a time, the contact starts
// where overlaps() starts saying so, never a step early or late. The volume comes in along the
// diagonal, where the bounds of the two already overlap when the surfaces meet.
TEST(PhysicsWorldTriggers, ASphereVolumeTouchesWhatTheShapeTestSaysRightAtTheEdge) {
    const float reach = 0.75f + kContactSlop;  // the volume's radius, and the touch's slack
    const float root2 = std::sqrt(2.f);
    struct Case {
        const char* name;
        Shape other;
        float edge;  // x = z of the volume's centre where the two meet
    };
    const Case cases[] = {
        {"sphere", Sphere{{0, 0, 0}, 0.5f}, -(reach + 0.5f) / root2},
        {"box", Box{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0, 0}}, -(0.5f + reach / root2)},  // nearest its corner edge
        {"capsule", Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f}, -(reach + 0.5f) / root2},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        ColliderDesc o;
        o.shape = c.other;
        o.layer = 3;
        const ColliderId other = w.add(o);
        ColliderDesc t;
        t.shape = Sphere{{0, 0, 0}, 0.75f};
        t.layer = 5;
        t.trigger = true;
        t.trigger_mask = layer_bit(3);
        const ColliderId trigger = w.add(t);
        int touched = 0, apart = 0;
        float x = c.edge - 1e-4f;
        for (int i = 0; i < 5000 && x < c.edge + 1e-4f; ++i, x = std::nextafter(x, 0.f)) {
            w.set_pose(trigger, Pose{{x, 0, x}, {1, 0, 0, 0}, 1.f});
            w.step();
            const bool expected = overlaps(w.world_shape(trigger), w.world_shape(other));
            ASSERT_EQ(w.touching(trigger, other), expected) << c.name << " at x = z = " << x;
            (expected ? touched : apart) += 1;
        }
        // The sweep crossed the edge: some steps apart, some touching.
        EXPECT_GT(touched, 0) << c.name;
        EXPECT_GT(apart, 0) << c.name;
    }
}

// Ids are never reused: an id answers while its collider lives and never again, also after its
// slot went to a newcomer.
TEST(PhysicsWorldIds, AnIdAnswersOnlyWhileItsColliderLives) {
    PhysicsWorld w;
    const ColliderId a = w.add_sphere({0, 0, 0}, 1.f, 1, 11);
    const ColliderId b = w.add_sphere({5, 0, 0}, 1.f, 1, 22);
    EXPECT_EQ(w.size(), 2u);
    w.remove(a);
    const ColliderId c = w.add_sphere({9, 0, 0}, 1.f, 2, 33);  // takes a's slot
    struct Case {
        ColliderId id;
        bool lives;
        std::uint64_t user;
    };
    const Case cases[] = {{ColliderId{}, false, 0}, {a, false, 0}, {b, true, 22}, {c, true, 33}, {ColliderId{c.value + 1}, false, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(w.contains(k.id), k.lives) << k.id.value;
        if (k.lives)
            EXPECT_EQ(w.user(k.id), k.user) << k.id.value;
        else
            EXPECT_THROW(w.user(k.id), std::out_of_range) << k.id.value;
    }
    EXPECT_EQ(w.size(), 2u);
    EXPECT_EQ(values(w.overlap_sphere({0, 0, 0}, 20, kAllLayers)), (std::vector<std::uint32_t>{b.value, c.value}));
}
