// The bodies of units follow their objects however the objects moved: by hand, twice between two
// questions, after the battle's slots closed up, carried by a parent, or after the unit is gone.
#include "CharFixture.h"

#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/BattlePhysics.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class BattlePhysicsUnitTest : public CharFixture {
protected:
    // The troops whose bodies touch a small ball at the height of their bodies' centres.
    std::vector<engine::Entity*> At(glm::vec3 p) {
        return BattlePhysics::Of(*eng).OverlapSphere(p + glm::vec3(0.f, 0.45f, 0.f), 0.1f, BattleLayers::CELL_MASK);
    }
};

TEST_F(BattlePhysicsUnitTest, ATroopsBodyIsFoundWhereItsObjectIsWhateverMovedIt) {
    struct Case {
        const char* what;
        // Moves `t` (the others are `a` and `b`) and says where it should be found.
        std::function<glm::vec3(CharacterBehavior& t, CharacterBehavior& a, CharacterBehavior& b)> move;
    };
    const Case cases[] = {
        {"moved by hand",
         [](CharacterBehavior& t, CharacterBehavior&, CharacterBehavior&) {
             t.transform().set_position({3, 0, 40});
             return glm::vec3(3, 0, 40);
         }},
        {"moved twice between two questions",
         [&](CharacterBehavior& t, CharacterBehavior&, CharacterBehavior&) {
             t.transform().set_position({5, 0, 40});
             EXPECT_EQ(At({5, 0, 40}), (std::vector<engine::Entity*>{&t.entity()}));
             t.transform().set_position({7, 0, 40});
             return glm::vec3(7, 0, 40);
         }},
        {"after a unit before it in slot order is gone",
         [&](CharacterBehavior& t, CharacterBehavior& a, CharacterBehavior&) {
             a.entity().destroy();
             scene->Step(2);  // gone at the frame's end; the slots close up at the next frame's start
             t.transform().set_position({9, 0, 40});
             return glm::vec3(9, 0, 40);
         }},
        {"carried by a parent",
         [&](CharacterBehavior& t, CharacterBehavior&, CharacterBehavior&) {
             engine::Entity* carrier = nullptr;
             eng->build([&] { carrier = eng->create("Carrier"); });
             t.transform().set_parent(&carrier->transform(), true);
             scene->Step(1);
             // Only the parent moves: the troop's own pose does not change.
             carrier->transform().set_position({11, 0, 40});
             return t.transform().position();
         }},
        {"its unit gone, its body still there",
         [&](CharacterBehavior& t, CharacterBehavior&, CharacterBehavior&) {
             // The behaviour is freed at the frame's end: keep its object, not the behaviour.
             engine::Entity& body = t.entity();
             t.destroy();
             scene->Step(2);
             body.transform().set_position({13, 0, 40});
             return glm::vec3(13, 0, 40);
         }},
    };
    for (const Case& c : cases) {
        CharacterBehavior* a = Troop(0, Stats(100, 1, 0), CELL, {-20, 0, -30});
        CharacterBehavior* t = Troop(0, Stats(100, 1, 0), CELL, {0, 0, -30});
        CharacterBehavior* b = Troop(0, Stats(100, 1, 0), CELL, {20, 0, -30});
        scene->Step(2);
        engine::Entity& te = t->entity();
        const glm::vec3 was = te.transform().position();
        const glm::vec3 now = c.move(*t, *a, *b);
        EXPECT_EQ(At(now), (std::vector<engine::Entity*>{&te})) << c.what;
        EXPECT_TRUE(At(was).empty()) << c.what;
        // The others stay where they were.
        if (std::string(c.what) != "after a unit before it in slot order is gone") {
            EXPECT_EQ(At(a->transform().position()), (std::vector<engine::Entity*>{&a->entity()})) << c.what;
        }
        EXPECT_EQ(At(b->transform().position()), (std::vector<engine::Entity*>{&b->entity()})) << c.what;
        // Next frame, and moved once more.
        scene->Step(1);
        te.transform().set_position(te.transform().position() + glm::vec3(0, 0, 5));
        EXPECT_EQ(At(te.transform().position()), (std::vector<engine::Entity*>{&te})) << c.what << ", moved again";
        for (auto* e : eng->find_all_with_tag(CELL_TAG)) e->destroy();
        te.destroy();
        scene->Step(2);
    }
}

}  // namespace
