// The grid's answer against the plain search when the enemy tag mixes troops, towers and bosses,
// living and dead, some of them losing their troop component during the frame, at several cell
// sizes: the grid reads each object's kind once per build, and must still agree with the rule that
// asks the object itself. The towers' look-out (the first troop in range) is held to its own plain
// rule over the same fields.
#include "CharFixture.h"

#include "engine/core/Random.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/TargetSearch.h"
#include "game/battle/units/TowerCtrl.h"

namespace {

class TargetSearchKindsTest : public CharFixture {
protected:
    // kind 0 troop, 1 tower, 2 boss, 3 a tagged object that is none of them.
    engine::Entity* Make(int kind, glm::vec3 p, bool alive) {
        engine::Entity* e = nullptr;
        // Built with append: GCC 12 warns falsely about "K" + std::to_string(...) here (-Wrestrict).
        std::string name = "K";
        name += std::to_string(kind);
        eng->build([&] {
            e = eng->create(name);
            e->set_tag(VIRUS_TAG);
            e->transform().set_position(p);
            if (kind == 0) e->add_component<CharacterBehavior>()->mHP = alive ? 10 : 0;
            if (kind == 1) e->add_component<TowerCtrl>()->mHp = alive ? 10 : 0;
            if (kind == 2) e->add_component<BossBehavior>()->mHP = alive ? 10 : 0;
        });
        return e;
    }
};

TEST_F(TargetSearchKindsTest, MixedKindsAgreeWithThePlainSearchAtEveryCellSize) {
    TargetSearch& ts = TargetSearch::Of(*eng);
    engine::Random::seed(11);
    for (float cell : {1.f, 2.f, 4.f, 9.f}) {
        ts.SetCellSize(cell);
        for (int layout = 0; layout < 6; ++layout) {
            std::vector<engine::Entity*> made;
            const int n = engine::Random::range(5, 150);
            for (int i = 0; i < n; ++i) {
                const glm::vec3 p(static_cast<float>(engine::Random::range(-30, 30)) * 0.5f, 0.f,
                                  static_cast<float>(engine::Random::range(-30, 30)) * 0.5f);
                made.push_back(Make(engine::Random::range(0, 4), p, engine::Random::range(0, 3) != 0));
            }
            auto check = [&](const char* when) {
                for (int q = 0; q < 40; ++q) {
                    const glm::vec3 from(static_cast<float>(engine::Random::range(-40, 40)) * 0.5f, 0.f,
                                         static_cast<float>(engine::Random::range(-40, 40)) * 0.5f);
                    ASSERT_EQ(ts.Nearest(from, VIRUS_TAG), TargetSearch::BruteForce(*eng, from, VIRUS_TAG))
                        << "cell " << cell << " layout " << layout << " query " << q << " " << when;
                    // The towers' look-out over the same field: ranges that land exactly on the
                    // half-unit distances (strictly nearer only), none at all, and the whole field.
                    for (float range : {-1.f, 0.f, 0.5f, 2.5f, 3.f, 7.25f, 1e9f}) {
                        ASSERT_EQ(ts.FirstTroopWithin(from, range, UnitArrays::Tag::Virus),
                                  TargetSearch::FirstTroopWithinPlain(*eng, from, range, VIRUS_TAG))
                            << "cell " << cell << " layout " << layout << " query " << q << " range " << range << " " << when;
                    }
                }
            };
            check("after the build");
            // Within the same frame: some troops die, some lose their troop component (which makes
            // them no candidate at all), some towers fall.
            for (engine::Entity* e : made) {
                if (engine::Random::range(0, 4) != 0) continue;
                if (auto* c = e->get_component<CharacterBehavior>()) engine::Random::range(0, 2) == 0 ? void(c->mHP = 0) : c->destroy();
                if (auto* t = e->get_component<TowerCtrl>()) t->mHp = 0;
            }
            check("after deaths in the frame");
            for (engine::Entity* e : made) e->destroy();
            eng->step();
        }
    }
}

}  // namespace
