/*
 * Holds the target search to a plain reference: Nearest must return the very entity that
 * BruteForce finds, also among equal distances. Random fields test this in bulk, and small
 * hand-placed ones test ties and changes inside a frame. Other tests go through a troop's
 * FindTarget, which uses the same search object of the engine, so a switch set on that object
 * applies to the troop as well. The last one compares asking by array tag with asking by tag name.
 */
#include "CharFixture.h"

#include "engine/core/Random.h"
#include "game/battle/units/TargetSearch.h"

#include <functional>

namespace {

class TargetSearchTest : public CharFixture {
protected:
    // Makes a candidate with just a tag, a position and a troop component holding hit points; an
    // hp of 0 makes a dead one. No frame is stepped, so a test can add candidates between two
    // queries of the same frame.
    engine::Entity* Bare(const char* tag, glm::vec3 p, int hp = 10) {
        engine::Entity* e = nullptr;
        eng->build([&] {
            e = eng->create("T");
            e->set_tag(tag);
            e->transform().set_position(p);
            e->add_component<CharacterBehavior>()->mHP = hp;
        });
        return e;
    }
};

TEST_F(TargetSearchTest, GridAgreesWithThePlainSearchOnRandomLayoutsWithExactTies) {
    TargetSearch& ts = TargetSearch::Of(*eng);
    // With a fixed seed, the layout and query named in a failure message come up again on the next
    // run.
    engine::Random::seed(7);
    for (int layout = 0; layout < 20; ++layout) {
        std::vector<engine::Entity*> made;
        const int n = engine::Random::range(1, 200);
        for (int i = 0; i < n; ++i) {
            // Whole and half coordinates make many equal distances; some candidates are dead.
            glm::vec3 p(static_cast<float>(engine::Random::range(-40, 40)) * 0.5f, 0.f,
                        static_cast<float>(engine::Random::range(-40, 40)) * 0.5f);
            if (layout % 3 == 0) p *= 7.3f;  // a wide spread: coarser cells
            made.push_back(Bare(VIRUS_TAG, p, engine::Random::range(0, 4) == 0 ? 0 : 10));
        }
        for (int q = 0; q < 60; ++q) {
            // Query points reach 30 units out while the layouts that are not spread end at 20, so
            // some searches start outside the field.
            const glm::vec3 from(static_cast<float>(engine::Random::range(-60, 60)) * 0.5f, 0.f,
                                 static_cast<float>(engine::Random::range(-60, 60)) * 0.5f);
            // Entities are compared, not distances, so a tie settled differently fails too. Where
            // all candidates are dead, both searches must find nothing.
            EXPECT_EQ(ts.Nearest(from, VIRUS_TAG), TargetSearch::BruteForce(*eng, from, VIRUS_TAG))
                << "layout " << layout << " query " << q;
        }
        // The field is cleared and a frame stepped, so that the next layout does not mix with this
        // one.
        for (engine::Entity* e : made) e->destroy();
        eng->step();
    }
}

TEST_F(TargetSearchTest, EqualDistancesGoToTheFirstInTagOrderEveryFrame) {
    // Four at exactly distance 5 around the query point, made in this order.
    engine::Entity* first = Bare(VIRUS_TAG, {3, 0, 4});
    Bare(VIRUS_TAG, {-3, 0, -4});
    Bare(VIRUS_TAG, {5, 0, 0});
    Bare(VIRUS_TAG, {0, 0, -5});
    TargetSearch& ts = TargetSearch::Of(*eng);
    // The same answer is asked for over several frames, since the choice among equals must not
    // wander while nothing moves.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(ts.Nearest({0, 0, 0}, VIRUS_TAG), first);
        EXPECT_EQ(TargetSearch::BruteForce(*eng, {0, 0, 0}, VIRUS_TAG), first);
        eng->step();
    }
}

TEST_F(TargetSearchTest, DeadAndNewCandidatesAreSeenWithinTheSameFrame) {
    engine::Entity* near = Bare(VIRUS_TAG, {1, 0, 0});
    engine::Entity* far = Bare(VIRUS_TAG, {9, 0, 0});
    TargetSearch& ts = TargetSearch::Of(*eng);
    // No frame is stepped between this query and the last one, so anything the search kept from
    // here and did not refresh would give a wrong answer below.
    EXPECT_EQ(ts.Nearest({0, 0, 0}, VIRUS_TAG), near);
    near->get_component<CharacterBehavior>()->mHP = 0;
    EXPECT_EQ(ts.Nearest({0, 0, 0}, VIRUS_TAG), far);
    engine::Entity* fresh = Bare(VIRUS_TAG, {0.5f, 0, 0});
    // The new candidate at 0.5 must beat the living one at 9, although it was made after the
    // search had already been used in this frame.
    EXPECT_EQ(ts.Nearest({0, 0, 0}, VIRUS_TAG), fresh);
    EXPECT_EQ(ts.Nearest({0, 0, 0}, CELL_TAG), nullptr);
}

TEST_F(TargetSearchTest, TroopsTargetTheNearestEnemyWhicheverSearchIsOn) {
    for (bool brute : {false, true}) {
        TargetSearch::Of(*eng).SetBruteForce(brute);
        CharacterBehavior* me = Troop(0, Stats(100, 1, 0), CELL, {0, 0, -30});
        CharacterBehavior* a = Troop(100, Stats(100, 1, 0), VIRUS, {0, 0, -20});
        Troop(100, Stats(100, 1, 0), VIRUS, {0, 0, -10});
        me->FindTarget();
        // The expected enemy stands 10 units away and the other 20.
        EXPECT_EQ(me->mTarget.get(), &a->entity()) << brute;
        // Enemies and seeker are removed before the second pass; otherwise the first pass's units
        // would still be there to be found.
        for (auto* e : eng->find_all_with_tag(VIRUS_TAG)) e->destroy();
        me->entity().destroy();
        eng->step();
    }
}

// A troop's target across frames: kept while the same enemy stays nearest, changed when another
// comes nearer or the held one dies, dropped when no enemy is left or its agent is off.
TEST_F(TargetSearchTest, ATroopKeepsChangesAndDropsItsTargetAsTheFieldChanges) {
    CharacterBehavior* me = Troop(0, Stats(100, 1, 0), CELL, {0, 0, -30});
    CharacterBehavior* a = Troop(100, Stats(100, 1, 0), VIRUS, {0, 0, -20});
    CharacterBehavior* b = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        // A function and not a pointer, because b is still null when the table is built and is set
        // by the third step.
        std::function<engine::Entity*()> expected;
    };
    // The steps build on each other and must stay in this order. For example, when the agent comes
    // back on, the answer is a again because b died two steps earlier.
    const Step steps[] = {
        {"first look", [] {}, [&] { return &a->entity(); }},
        {"nothing changed", [] {}, [&] { return &a->entity(); }},
        {"a nearer enemy",
         [&] {
             // Only 3 units from the seeker, against 10 for the first enemy.
             b = Troop(100, Stats(100, 1, 0), VIRUS, {0, 0, -27});
         },
         [&] { return &b->entity(); }},
        {"the nearer one dies", [&] { b->mHP = 0; }, [&] { return &a->entity(); }},
        {"its agent is off", [&] { me->entity().get_component<engine::NavMeshAgent>()->set_enabled(false); },
         [] { return static_cast<engine::Entity*>(nullptr); }},
        {"its agent is on again", [&] { me->entity().get_component<engine::NavMeshAgent>()->set_enabled(true); },
         [&] { return &a->entity(); }},
        {"no enemy left",
         [&] {
             for (auto* e : eng->find_all_with_tag(VIRUS_TAG)) e->destroy();
             eng->step();
         },
         [] { return static_cast<engine::Entity*>(nullptr); }},
    };
    for (const Step& st : steps) {
        // The change comes first, then the look, and only then is the expected entity worked out,
        // so it reflects the changed field.
        st.change();
        me->FindTarget();
        EXPECT_EQ(me->mTarget.get(), st.expected()) << st.what;
    }
}

// Asked by the side's tag in the arrays, the search answers as asked by the tag's name, with the
// grid and with the plain search, for either side.
TEST_F(TargetSearchTest, AskingByTheArraysTagAnswersAsAskingByTheTagsName) {
    TargetSearch& ts = TargetSearch::Of(*eng);
    engine::Random::seed(11);
    for (int i = 0; i < 60; ++i) {
        // Whole coordinates make equal distances likely, so the order among equals is tested here
        // as well.
        const glm::vec3 p(static_cast<float>(engine::Random::range(-20, 20)), 0.f, static_cast<float>(engine::Random::range(-20, 20)));
        Bare(i % 2 == 0 ? CELL_TAG : VIRUS_TAG, p, engine::Random::range(0, 5) == 0 ? 0 : 10);
    }
    struct Side {
        UnitArrays::Tag tag;
        const char* name;
    };
    for (bool brute : {false, true}) {
        // The switch changes how Nearest searches. The expected answer comes from a direct
        // BruteForce call, so it is the same yardstick in both passes.
        ts.SetBruteForce(brute);
        for (const Side side : {Side{UnitArrays::Tag::Cell, CELL_TAG}, Side{UnitArrays::Tag::Virus, VIRUS_TAG}}) {
            for (int q = 0; q < 40; ++q) {
                const glm::vec3 from(static_cast<float>(engine::Random::range(-30, 30)) * 0.5f, 0.f,
                                     static_cast<float>(engine::Random::range(-30, 30)) * 0.5f);
                engine::Entity* expected = TargetSearch::BruteForce(*eng, from, side.name);
                // Makes sure that a living candidate exists, so the two ways of asking cannot
                // agree merely by both finding nothing.
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(ts.Nearest(from, side.tag), expected) << side.name << " brute " << brute << " query " << q;
                EXPECT_EQ(ts.Nearest(from, std::string(side.name)), expected) << side.name << " brute " << brute << " query " << q;
            }
        }
    }
}

}  // namespace
