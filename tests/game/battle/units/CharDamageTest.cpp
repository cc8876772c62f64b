#include "CharFixture.h"

#include "engine/core/Random.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/CharAtkAnimCtrl.h"

#include <cmath>

namespace {

class CharDamage : public CharFixture {};

TEST_F(CharDamage, DefenceLeavesAtLeastOnePointAndDeathAtZero) {
    CharacterBehavior* c = Troop(100, Stats(50, 10, 15), VIRUS, {0, 0, 0});
    c->OnTakeDamage(10, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 49);
    c->mHP = 1;
    c->OnTakeDamage(10, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 0);
    EXPECT_FALSE(c->IsAlive());
    EXPECT_EQ(c->mAnimState, ANIME_STATE_DIE);
    EXPECT_FALSE(c->mNavAgent->enabled());
    // A second blow on the fallen troop would report its death twice.
    c->OnTakeDamage(10, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 0);
}

TEST_F(CharDamage, HealIsCappedAtTheLevelHitPoints) {
    CharacterBehavior* c = Troop(100, Stats(1000, 10, 5), VIRUS, {0, 0, 0});
    c->mHP = 950;
    c->OnTakeDamage(-200, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 1000);
    const DamageText t = CharacterBehavior::MakeDamageText(-200);
    EXPECT_EQ(t.text, "+200");
    EXPECT_EQ(t.size, 43);
}

TEST(CharDamageText, SizesFollowTheTakenAmount) {
    struct Case {
        int taken;
        const char* text;
        int size;
    } cases[] = {{1, "-1", 20}, {500, "-500", 30}, {999, "-999", 40}, {5000, "-5000", 40}, {-200, "+200", 43}};
    for (const Case& k : cases) {
        const DamageText t = CharacterBehavior::MakeDamageText(k.taken);
        EXPECT_EQ(t.text, k.text) << k.taken;
        EXPECT_EQ(t.size, k.size) << k.taken;
    }
}

TEST_F(CharDamage, ShieldIgnoresHitsHealsAndTheKnockBackCounterFor2_5s) {
    CharacterBehavior* c = Troop(0, Stats(500, 10, 0), CELL, {0, 0, 0});
    c->mHumanCountDiscardAnim = 3;
    c->ActiveIgnoreDamage();
    c->OnTakeDamage(100, glm::vec3(1, 0, 0), true, 100);
    c->OnTakeDamage(-100, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 500);
    EXPECT_EQ(c->mHumandCounterDiscardArnim, 0);
    EXPECT_NE(c->mAnimState, ANIME_STATE_TAKE_DAMAGE);
    scene->StepSeconds(2.4f);
    EXPECT_TRUE(c->mIsActiveIgnoreDamage);
    EXPECT_TRUE(c->mIgnoreIcon.active());  // the shield over it shows while it holds
    EXPECT_TRUE(c->mIgnoreIcon.is_playing());
    scene->StepSeconds(0.15f);
    EXPECT_FALSE(c->mIsActiveIgnoreDamage);
    EXPECT_FALSE(c->mIgnoreIcon.active());
    c->OnTakeDamage(100, glm::vec3(0.f), false, 0);
    EXPECT_EQ(c->mHP, 400);
}

TEST_F(CharDamage, EveryThirdCountedHitForcesAKnockBackFromTheFourth) {
    CharacterBehavior* c = Troop(0, Stats(100000, 10, 0), CELL, {0, 0, 0});
    c->mHumanCountDiscardAnim = 3;
    std::vector<int> knocked;
    for (int hit = 1; hit <= 10; ++hit) {
        c->mAnimState = ANIME_STATE_IDLE;
        c->OnTakeDamage(5, glm::vec3(1, 0, 0), false, 0);  // no chance knock-back: only forced ones
        if (c->mAnimState == ANIME_STATE_TAKE_DAMAGE) knocked.push_back(hit);
    }
    EXPECT_EQ(knocked, (std::vector<int>{4, 7, 10}));
}

TEST_F(CharDamage, KnockBackDistanceFollowsTheRawHit) {
    struct Case {
        int damage;
        float push;
    } cases[] = {{2, 1.f}, {100, 3.f}, {1, 0.5f}};
    for (const Case& k : cases) {
        CharacterBehavior* c = Troop(100, Stats(100000, 10, 50), VIRUS, {0, 0, 0});
        const glm::vec3 start = c->transform().position();
        // The attacker stands at +x: the push goes toward -x.
        c->OnTakeDamage(k.damage, glm::vec3(4, 0, 0), true, 100);
        scene->StepSeconds(0.6f);
        const glm::vec3 end = c->transform().position();
        EXPECT_NEAR(start.x - end.x, k.push, 0.05f) << k.damage;
        EXPECT_NEAR(end.z, start.z, 0.05f);
        EXPECT_NEAR(end.y, start.y, 0.05f);
        c->entity().destroy();
        scene->Step(1);
    }
}

TEST_F(CharDamage, ZeroDirectionStaysButLosesThePendingHit) {
    CharacterBehavior* a = Troop(100, Stats(1000, 40, 0, 1.f, 1.5f), VIRUS, {0, 0, 0});
    CharacterBehavior* b = Troop(0, Stats(1000, 0, 0, 1.f, 1.5f), CELL, {0, 0, 1.f});  // strikes for nothing
    a->mDelayMakeDamage = 0.5f;
    // Start an attack by hand, then knock the attacker back before its hit.
    a->AutoAtk();
    ASSERT_TRUE(a->mIsCanMakeDamage);
    a->mTurnOfDiscardTakeDamage = false;
    const glm::vec3 start = a->transform().position();
    a->OnTakeDamage(5, glm::vec3(0.f), true, 100);
    EXPECT_EQ(a->mAnimState, ANIME_STATE_TAKE_DAMAGE);
    a->SetAutoAtk(false);
    b->SetAutoAtk(false);
    scene->StepSeconds(0.6f);
    EXPECT_EQ(b->mHP, 1000);  // the pending hit was cancelled
    EXPECT_NEAR(glm::distance(a->transform().position(), start), 0.f, 0.05f);
}

// The troop's damage is the only one there is: its attack style reads it when a shot lands, its
// breath volume when the breath starts, whatever boosters and bonuses did to it.
TEST_F(CharDamage, StyleAndBreathDealTheTroopsDamage) {
    CharacterBehavior* c = scene->PlaceTroop(51, 1, CELL, {0.f, 0.f, -30.f});  // the dragon
    scene->Step(1);
    auto* style = c->entity().get_component<CharAtkAnimCtrl>();
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(style->mPhysicObj);
    auto* breath = style->mPhysicObj->get_component<AtkComponent>();
    const int base = c->mDamage;
    c->SetBooster({BOOST_ATK, 0.5f});
    ASSERT_GT(c->mDamage, base);
    EXPECT_EQ(style->Damage(), c->mDamage);
    breath->ActiveAtk(true);
    const int burning = c->mDamage;
    EXPECT_EQ(breath->mDamage, burning);
    c->mDamage += 7;                          // a formation bonus arriving mid-breath
    EXPECT_EQ(breath->mDamage, burning);      // the breath under way keeps its damage
    EXPECT_EQ(style->Damage(), burning + 7);  // a shot landing now deals the new one
    breath->ActiveAtk(false);
    breath->ActiveAtk(true);
    EXPECT_EQ(breath->mDamage, burning + 7);
}

}  // namespace
