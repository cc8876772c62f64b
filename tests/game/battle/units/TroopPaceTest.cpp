// A troop's pace: one rule turns frost, the march to a formation slot and the attack-speed skill
// into the factor of its walk and swing, and every change of the troop's state sets it from there.
#include "CharFixture.h"

#include "game/battle/units/TroopPace.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Skill = TroopPace::Skill;

TEST(TroopPaceRule, FactorFromWhatActsOnTheTroop) {
    const struct {
        TroopPace pace;
        float factor;
    } cases[] = {
        {{}, 1.f},
        {{.frozen = true}, 0.3f},
        {{.toSlot = true}, 2.f},
        {{.skill = Skill::Cast}, 1.5f},
        {{.skill = Skill::InForce}, 2.f},
        // Combined: frost over everything, then the march, then the skill.
        {{.frozen = true, .toSlot = true}, 0.3f},
        {{.frozen = true, .skill = Skill::InForce}, 0.3f},
        {{.toSlot = true, .skill = Skill::Cast}, 2.f},
        {{.frozen = true, .toSlot = true, .skill = Skill::Cast}, 0.3f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pace.Factor(), c.factor) << c.pace.frozen << c.pace.toSlot << static_cast<int>(c.pace.skill);
}

class TroopPaceOnATroop : public CharFixture {};

// What a started troop (attack speed 1.2, move speed 2) walks and swings at after each change.
TEST_F(TroopPaceOnATroop, EachChangeOfStateSetsWalkAndSwingFromTheRule) {
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();  // the swing is not this case's to check
    const glm::vec3 slot{4.f, 0.f, 20.f};
    const struct Case {
        const char* what;
        std::function<void(CharacterBehavior&)> act;
        float walk;   // factor of the agent's speed and of "MoveSpd"
        float swing;  // factor of "AtkSpd"
    } cases[] = {
        {"frost", [](CharacterBehavior& c) { c.ActiveFrozenEffect(5.f); }, 0.3f, 0.3f},
        {"frost lifted",
         [](CharacterBehavior& c) {
             c.ActiveFrozenEffect(5.f);
             c.DeActiveFrozen();
         },
         1.f, 1.f},
        {"skill cast", [](CharacterBehavior& c) { c.ActiveAtkSpdBoost(true); }, 1.5f, 1.5f},
        {"skill over",
         [](CharacterBehavior& c) {
             c.ActiveAtkSpdBoost(true);
             c.ActiveAtkSpdBoost(false);
         },
         1.f, 1.f},
        {"march to a slot", [&](CharacterBehavior& c) { c.CommandDefend(slot, 0, 0); }, 2.f, kNone},
        // Leaving a formation, the bonus's reset sets the swing; the walk follows the rule.
        {"frozen, out of the formation",
         [&](CharacterBehavior& c) {
             c.CommandDefend(slot, 0, 0);
             c.ActiveFrozenEffect(5.f);
             c.CommandAtk();
         },
         0.3f, kNone},
        {"skill in force, out of the formation",
         [&](CharacterBehavior& c) {
             c.CommandDefend(slot, 0, 0);
             c.ActiveAtkSpdBoost(true);
             c.CommandAtk();
         },
         2.f, kNone},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CharacterBehavior* c = Troop(100, Stats(500, 10, 0, 1.2f, 1.5f, 2.f), VIRUS, {0.f, 0.f, 30.f});
        k.act(*c);
        EXPECT_FLOAT_EQ(c->mNavAgent->speed(), 2.f * k.walk);
        EXPECT_FLOAT_EQ(c->mAnimator->get_float("MoveSpd"), k.walk);
        if (!std::isnan(k.swing)) {
            EXPECT_FLOAT_EQ(c->mAnimator->get_float("AtkSpd"), c->mAtkSpd * k.swing);
        }
        c->entity().destroy();
        scene->Step(1);
    }
}

}  // namespace
