#include "SpawnerFixture.h"

#include "engine/anim/Animator.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharSkillCtrl.h"
#include "game/battle/units/UnitBarBatch.h"

namespace {

class SkillTest : public SpawnerFixture {
protected:
    // A troop of a skill-carrying type with chosen stats; still unless asked otherwise.
    CharacterBehavior* Skilled(int troopId, int hp, int atk, CharacterType side, glm::vec3 pos) {
        CharacterBehavior* c = Troop(troopId, hp, atk, 0, side, pos);
        EXPECT_NE(c->entity().get_component<CharSkillCtrl>(), nullptr) << troopId;
        return c;
    }
    static CharSkillCtrl* Skill(CharacterBehavior* c) { return c->entity().get_component<CharSkillCtrl>(); }
};

TEST_F(SkillTest, FifthChargeStartsTheSkillAndItsEndEmptiesTheBar) {
    CharacterBehavior* c = Skilled(0, 1000, 20, CELL, {0.f, 0.f, 0.f});
    CharSkillCtrl* k = Skill(c);
    ASSERT_TRUE(k->mPowerBar);
    EXPECT_EQ(k->mPowerBar.max_value(), static_cast<float>(k->mNumOfHitToCastSkill));
    k->mNumOfHitToCastSkill = 5;
    k->mPowerBar.set_max_value(5.f);
    for (int i = 1; i <= 4; ++i) {
        k->OnHit();
        EXPECT_EQ(k->mHitCounter, i);
        EXPECT_EQ(k->mPowerBar.value(), static_cast<float>(i));
        EXPECT_NE(c->mAnimState, ANIME_STATE_SKILL_COMBO);
    }
    k->OnHit();
    EXPECT_EQ(k->mHitCounter, 0);
    EXPECT_EQ(c->mAnimState, ANIME_STATE_SKILL_COMBO);
    EXPECT_TRUE(k->mAnimator->get_bool("activeCombo"));
    // The skill state plays through its hook and ends back in idle, with an empty bar.
    StepSeconds(0.1f);
    EXPECT_TRUE(k->mAnimator->is_name("Combo"));
    StepSeconds(2.f);
    EXPECT_EQ(c->mAnimState, ANIME_STATE_IDLE);
    EXPECT_FALSE(k->mAnimator->get_bool("activeCombo"));
    EXPECT_EQ(k->mHitCounter, 0);
    EXPECT_EQ(k->mPowerBar.value(), 0.f);
}

// Every combo-skill troop shows its charge in a row of its own, right under its health bar in the
// same batched bar; troops without a skill have none.
TEST_F(SkillTest, SkillTroopsCarryAPowerBarUnderTheirHealthBar) {
    EXPECT_GT(UnitBar::RowOffset(UnitBar::Row::Power), UnitBar::RowOffset(UnitBar::Row::Health));
    for (int id : {0, 2, 5, 6, 303}) {
        CharacterBehavior* c = Skilled(id, 1000, 20, CELL, {static_cast<float>(id % 7) * 3.f, 0.f, 0.f});
        CharSkillCtrl* k = Skill(c);
        ASSERT_TRUE(k->mPowerBar) << id;
        ASSERT_TRUE(c->mHPBar) << id;
        EXPECT_EQ(k->mPowerBar.row(), UnitBar::Row::Power) << id;
        EXPECT_EQ(k->mPowerBar.max_value(), static_cast<float>(k->mNumOfHitToCastSkill)) << id;
        EXPECT_EQ(k->mPowerBar.value(), 0.f) << id;
        const engine::render::WorldBar drawn = UnitBarBatch::Make(UnitArrays::Of(*eng), c->ArraySlot());
        EXPECT_EQ(drawn.sub_fill, 0.f) << id;
    }
    CharacterBehavior* plain = Troop(1, 1000, 20, 0, CELL, {0.f, 0.f, 10.f});
    EXPECT_EQ(plain->entity().get_component<CharSkillCtrl>(), nullptr);
    EXPECT_LT(UnitBarBatch::Make(UnitArrays::Of(*eng), plain->ArraySlot()).sub_fill, 0.f);
}

TEST_F(SkillTest, SkillDamageIsTwoAndAHalfTimesTheSetUpDamageAndIgnoresBoosters) {
    CharacterBehavior* c = Skilled(0, 1000, 40, CELL, {0.f, 0.f, 0.f});
    EXPECT_EQ(Skill(c)->SkillDamage(), 100);
    c->SetBooster({BOOST_ATK, 0.5f});
    EXPECT_EQ(c->mDamage, 60);
    EXPECT_EQ(Skill(c)->SkillDamage(), 100);
}

TEST_F(SkillTest, AreaBlowHitsEnemiesAroundItsPointAndNeverKnocksBossesBack) {
    CharacterBehavior* c = Skilled(0, 1000, 40, CELL, {0.f, 0.f, 0.f});
    CharSkillCtrl* k = Skill(c);
    ASSERT_TRUE(k->mDamagePos);
    const glm::vec3 p = k->transform().transform_point(*k->mDamagePos);
    CharacterBehavior* enemy = Troop(100, 1000, 0, 0, VIRUS, p + glm::vec3(0.3f, 0.f, 0.f));
    engine::Entity* bossObj = eng->instantiate(BossTemplates::TemplatePath(0), p + glm::vec3(-0.3f, 0.f, 0.3f));
    auto* boss = bossObj->get_component<BossBehavior>();
    boss->mDef = 0;
    Step(1);
    boss->SetAutoAtk(false);
    const int bossHp = boss->mHP;
    const glm::vec3 bossPos = bossObj->transform().position();
    k->mDamageRange = 2.f;
    k->CaculateDamage();
    EXPECT_EQ(enemy->mHP, 900);
    EXPECT_EQ(boss->mHP, bossHp - 100);
    StepSeconds(0.6f);
    // Standing bodies overlapping each other are nudged apart by the crowd by a few hundredths;
    // a knock-back would push the boss half a unit or more.
    EXPECT_LT(glm::distance(bossObj->transform().position(), bossPos), 0.1f);
}

TEST_F(SkillTest, HealerRegainsAFifthOfItsLevelHitPoints) {
    CharacterBehavior* c = Skilled(2, 1000, 20, CELL, {0.f, 0.f, 0.f});
    c->mHP = 500;
    Skill(c)->Healing();
    EXPECT_EQ(c->mHP, 700);
    c->mHP = 950;
    Skill(c)->Healing();
    EXPECT_EQ(c->mHP, 1000);  // capped at the level's hit points
}

TEST_F(SkillTest, BurstTriplesTheAttackRateForFourSecondsWithoutCharging) {
    CharacterBehavior* c = Skilled(5, 1000, 20, CELL, {0.f, 0.f, 0.f});
    CharSkillCtrl* k = Skill(c);
    c->SetAtkTime(1.5f);
    k->mHitCounter = 2;
    k->start_routine(k->DoCastSkill());
    StepSeconds(k->mDelaySkillTIme + 0.05f);
    EXPECT_FLOAT_EQ(c->GetAtkTime(), 0.5f);
    k->OnHit();
    EXPECT_EQ(k->mHitCounter, 2);
    StepSeconds(3.8f);
    EXPECT_FLOAT_EQ(c->GetAtkTime(), 0.5f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(c->GetAtkTime(), 1.5f);
    k->OnHit();
    EXPECT_EQ(k->mHitCounter, 3);
}

// The shipped warrior has no fixed attack interval (its swing paces it), so a third of the
// interval would change nothing: its burst runs the swing three times as fast for the four seconds
// instead, and then the troop swings as before.
TEST_F(SkillTest, ShippedWarriorsBurstLandsThreeTimesTheBlowsForFourSeconds) {
    CharacterBehavior* c = Skilled(5, 100000, 20, CELL, {0.f, 0.f, 0.f});
    ASSERT_LT(c->GetAtkTime(), 0.f);  // as the content ships it
    CharSkillCtrl* k = Skill(c);
    k->mNumOfHitToCastSkill = 1000;  // only the cast below, no charge completing on its own
    c->mIsDiscardAtk = false;        // the dummy stays in reach
    c->mISAddForce = false;
    c->mHumanCountDiscardAnim = -1;
    CharacterBehavior* dummy = Troop(100, 10000000, 1, 0, VIRUS, {0.f, 0.f, 1.2f});
    dummy->mTurnOfDiscardTakeDamage = true;
    c->SetAutoAtk(true);
    StepSeconds(1.f);
    const auto blowsIn = [&](float seconds) {
        const int hp = dummy->mHP;
        StepSeconds(seconds);
        return (hp - dummy->mHP) / 20;
    };
    const int before = blowsIn(3.f);
    ASSERT_GE(before, 2);
    const float swing = k->mAnimator->get_float("AtkSpd");

    k->start_routine(k->DoCastSkill());
    StepSeconds(k->mDelaySkillTIme + 0.05f);
    EXPECT_FLOAT_EQ(k->mAnimator->get_float("AtkSpd"), swing * 3.f);
    const int during = blowsIn(3.f);
    EXPECT_GE(during, before * 5 / 2) << before << " blows before";
    StepSeconds(1.5f);  // the four seconds are over
    EXPECT_FLOAT_EQ(c->GetFlurry(), 1.f);
    EXPECT_FLOAT_EQ(k->mAnimator->get_float("AtkSpd"), swing);
    EXPECT_LT(c->GetAtkTime(), 0.f);
    EXPECT_NEAR(blowsIn(3.f), before, 1);
}

TEST_F(SkillTest, FrostFreezesEveryEnemyItHitsOnEveryCast) {
    CharacterBehavior* c = Skilled(6, 1000, 20, CELL, {0.f, 0.f, 0.f});
    CharSkillCtrl* k = Skill(c);
    ASSERT_TRUE(k->mDamagePos);
    const glm::vec3 p = k->transform().transform_point(*k->mDamagePos);
    CharacterBehavior* a = Troop(100, 5000, 0, 0, VIRUS, p + glm::vec3(0.5f, 0.f, 0.f));
    CharacterBehavior* b = Troop(100, 5000, 0, 0, VIRUS, p + glm::vec3(-0.5f, 0.f, 0.f));
    for (int cast = 0; cast < 2; ++cast) {
        // The first blow knocked them away: stand them back at the blow's point.
        a->transform().set_position(p + glm::vec3(0.5f, 0.f, 0.f));
        b->transform().set_position(p + glm::vec3(-0.5f, 0.f, 0.f));
        k->start_routine(k->DoCastSkill());
        StepSeconds(k->mDelaySkillTIme + k->mDelayTimeToDamage + 0.05f);
        EXPECT_TRUE(k->mIsActiveFrozen);
        EXPECT_TRUE(a->mIsFrozenActive) << cast;
        EXPECT_TRUE(b->mIsFrozenActive) << cast;
        StepSeconds(3.7f);
        EXPECT_FALSE(a->mIsFrozenActive) << cast;
    }
}

}  // namespace
