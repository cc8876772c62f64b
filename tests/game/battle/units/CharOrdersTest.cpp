/*
 * Checks how a troop reacts to orders and timed effects: formation orders with their stat bonus,
 * boosters, freezes and attack speed changes. Tests place a troop with chosen stats through the
 * fixture, call the order directly on it, then read its stats, animator parameter and agent speed,
 * stepping the scene only where the outcome needs time. CommandDefend and CommandAtk work as a
 * pair: the first applies a bonus and may send the troop walking, the second undoes both only for
 * a troop in formation mode.
 */
#include "CharFixture.h"

namespace {

class CharOrders : public CharFixture {};

TEST_F(CharOrders, EnemyFormationBonusUsesLevelTwoAndResetRestoresEveryStatExactly) {
    // Formation 1's level 2: +15 % attack, +2 % attack speed.
    const FormAttribute* a = ArmyConfig::Instance().GetFormConfigById(1)->GetAttributeByLevel(2);
    ASSERT_EQ(a->mAtkBonus, 15);
    CharacterBehavior* c = Troop(100, Stats(500, 100, 33, 0.9f, 1.7f), VIRUS, {0, 0, 30});
    // Taken before the first order, so the later comparisons are against stats without a bonus.
    const int damage = c->mDamage, def = c->mDef;
    const float spd = c->mAtkSpd, range = c->mAtkRange;
    // The target lies away from the troop, so it enters formation mode; without that, CommandAtk
    // would leave the bonus in place.
    c->CommandDefend({5, 0, 12}, 0, 1);
    EXPECT_EQ(c->mDamage, 115);
    EXPECT_FLOAT_EQ(c->mAtkSpd, 0.9f + 0.9f * 0.02f);
    c->ApplyFormBonus();  // twice adds once
    EXPECT_EQ(c->mDamage, 115);
    c->CommandAtk();
    EXPECT_EQ(c->mDamage, damage);
    EXPECT_EQ(c->mDef, def);
    // Exact comparison on purpose: adding 2 % and subtracting it again could leave a rounding
    // error that EXPECT_FLOAT_EQ would let through.
    EXPECT_EQ(c->mAtkSpd, spd);  // bit for bit
    EXPECT_EQ(c->mAtkRange, range);
    EXPECT_FALSE(c->mIsFormMode);
    EXPECT_EQ(c->mCurrentFormID, -1);
    // Every formation and level, on awkward stats.
    for (int f = 0; f < 4; ++f) {
        // The same troop goes through all rounds, so an error left by one reset would carry into
        // the next.
        c->CommandDefend({5, 0, 12}, 0, f);
        c->CommandAtk();
        EXPECT_EQ(c->mDamage, damage);
        EXPECT_EQ(c->mDef, def);
        EXPECT_EQ(c->mAtkSpd, spd) << f;
        EXPECT_EQ(c->mAtkRange, range) << f;
    }
}

TEST_F(CharOrders, PlayerWithoutTheFormationGetsNoBonusButStillWalks) {
    CharacterBehavior* c = Troop(0, Stats(500, 100, 30), CELL, {0, 0, -30});
    c->CommandDefend({4, 0, -12}, 0, 3);  // the default profile owns no formation 3
    EXPECT_EQ(c->mDamage, 100);
    EXPECT_TRUE(c->mIsFormMode);
    EXPECT_TRUE(c->mIsArrivingFormPos);
    // Twice the move speed of 2 that Stats gives by default.
    EXPECT_FLOAT_EQ(c->mNavAgent->speed(), 4.f);
}

TEST_F(CharOrders, DefendOnTheSpotSwapsTheBonusButStaysFreeAndAttackOnAFreeTroopDoesNothing) {
    CharacterBehavior* c = Troop(100, Stats(500, 100, 30), VIRUS, {2, 0, 30});
    // Its own position as the target means no walk, so formation mode stays off and the CommandAtk
    // below has nothing to reset: damage remains 115.
    c->CommandDefend(c->transform().position(), 0, 1);
    EXPECT_EQ(c->mDamage, 115);
    EXPECT_FALSE(c->mIsFormMode);
    c->CommandAtk();
    EXPECT_EQ(c->mDamage, 115);
}

TEST_F(CharOrders, WalkingTroopArrivesHoldsItsSlotAndFacesTheEnemy) {
    CharacterBehavior* c = Troop(100, Stats(500, 10, 0, 1.f, 1.5f, 3.f), VIRUS, {0, 0, 30});
    c->CommandDefend({4, 0, 20}, 0, 0);
    scene->StepSeconds(5.f);
    EXPECT_FALSE(c->mIsArrivingFormPos);
    EXPECT_TRUE(c->mIsActiveAutoAtk);
    EXPECT_NEAR(c->transform().position().x, 4.f, 0.2f);
    EXPECT_NEAR(c->transform().position().z, 20.f, 0.2f);
    EXPECT_NEAR(c->transform().forward().z, -1.f, 1e-3f);
    EXPECT_EQ(c->mAnimState, ANIME_STATE_IDLE);
}

TEST_F(CharOrders, BoosterChangesCurrentStatsOnlyAndArcherRangeOnlyForTroopOne) {
    const TroopBoost range{BOOST_ARCHER_RANGE, 1.5f};
    CharacterBehavior* archer = scene->PlaceTroopWithStats(1, Stats(100, 20, 2, 1.f, 7.f), CELL, {0, 0, -30});
    CharacterBehavior* other = scene->PlaceTroopWithStats(0, Stats(100, 20, 2, 1.f, 1.6f), CELL, {3, 0, -30});
    archer->SetBooster(range);
    other->SetBooster(range);
    // The range boost is added as units, 7 + 1.5, while the attack boost below is a fraction: 20 +
    // 20 * 0.25 = 25.
    EXPECT_FLOAT_EQ(archer->mAtkRange, 8.5f);
    EXPECT_FLOAT_EQ(other->mAtkRange, 1.6f);
    other->SetBooster({BOOST_ATK, 0.25f});
    EXPECT_EQ(other->mDamage, 25);
    EXPECT_EQ(other->GetDefaultAttribute().mAtk, 20);
}

TEST_F(CharOrders, OverlappingFreezesEndWithTheFirst) {
    CharacterBehavior* c = Troop(100, Stats(500, 10, 0, 1.f, 1.5f, 2.f), VIRUS, {0, 0, 30});
    c->ActiveFrozenEffect(3.6f);
    EXPECT_FLOAT_EQ(c->mAnimator->get_float("AtkSpd"), 0.3f);
    EXPECT_FLOAT_EQ(c->mNavAgent->speed(), 0.6f);
    scene->StepSeconds(1.f);
    c->ActiveFrozenEffect(3.6f);
    // Now 3.5 s after the first freeze. The second alone would last until 4.6 s, yet the first
    // one's end releases the troop.
    scene->StepSeconds(2.5f);
    EXPECT_TRUE(c->mIsFrozenActive);
    scene->StepSeconds(0.15f);  // 3.65 s after the first
    EXPECT_FALSE(c->mIsFrozenActive);
    EXPECT_FLOAT_EQ(c->mAnimator->get_float("AtkSpd"), 1.f);
}

TEST_F(CharOrders, SpeedBoostBeforeStartDoublesAndAfterStartMultipliesByOneAndAHalf) {
    CharacterBehavior* early = scene->PlaceTroopWithStats(0, Stats(100, 10, 0, 1.2f, 1.5f, 2.f), CELL, {0, 0, -30});
    early->ActiveAtkSpdBoost(true);
    // Troop() runs a frame, which also starts the early troop; its boost must therefore be set
    // before this line. Early gets 1.2 * 2 = 2.4, late 1.2 * 1.5 = 1.8.
    CharacterBehavior* late = Troop(0, Stats(100, 10, 0, 1.2f, 1.5f, 2.f), CELL, {4, 0, -30});
    late->ActiveAtkSpdBoost(true);
    EXPECT_FLOAT_EQ(early->mAnimator->get_float("AtkSpd"), 2.4f);
    EXPECT_FLOAT_EQ(late->mAnimator->get_float("AtkSpd"), 1.8f);
    EXPECT_FLOAT_EQ(late->mNavAgent->speed(), 3.f);
    EXPECT_TRUE(late->mBufSpdIcon.active());
    EXPECT_TRUE(late->mBufSpdIcon.is_playing());
    late->ActiveAtkSpdBoost(false);
    EXPECT_FLOAT_EQ(late->mAnimator->get_float("AtkSpd"), 1.2f);
    EXPECT_FALSE(late->mBufSpdIcon.active());
}

TEST_F(CharOrders, RateChangeInFormationLeavesMovementAlone) {
    CharacterBehavior* c = Troop(100, Stats(500, 10, 0, 1.f, 1.5f, 2.f), VIRUS, {0, 0, 30});
    c->CommandDefend({4, 0, 20}, 0, 0);
    const float speed = c->mNavAgent->speed();
    c->UpdateAtkSpd(0.5f);
    // Reads mAtkSpd after the order, so a formation bonus on it is included in the expected rate.
    EXPECT_FLOAT_EQ(c->mAnimator->get_float("AtkSpd"), (c->mAtkSpd) * 0.5f);
    EXPECT_FLOAT_EQ(c->mNavAgent->speed(), speed);
}

}  // namespace
