/*
 * Checks how a boss scales with its level, takes damage, dies, walks to a portal and strikes. The
 * level test uses bare BossBehavior objects without an engine; the others build a boss from its
 * template and step the battle. A death travels from the boss through mOnDeath to the battlefield,
 * and the fixture counts the reports on the way.
 */
#include "SpawnerFixture.h"

#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BossBehavior.h"

namespace {

// Call this before SetLevel, which scales the values it finds in the boss.
void MakeStats(BossBehavior& b, int hp, int damage, int def, float interval) {
    b.mHP = hp;
    b.mDamage = damage;
    b.mDef = def;
    b.ATK_COUNTDOWN = interval;
}

// Hit points and damage grow by 2.25 a level and lose their fraction: 1000, 2250, then 5062 from
// 5062.5. The interval drops by 0.5 s a level, so level 11 would reach 3 s but is held at 4. A
// stat of -1 is not checked.
TEST(BossLevel, ScalingAndTheFourSecondFloor) {
    const struct {
        int level;
        int hp, damage, def;
        float interval;
    } cases[] = {{1, 1000, 100, 50, 8.f}, {2, 2250, 225, 97, 7.5f}, {3, 5062, 506, 189, 7.f}, {11, -1, -1, -1, 4.f}};
    for (auto c : cases) {
        // A new boss for each case, because SetLevel overwrites the base values.
        BossBehavior b;
        MakeStats(b, 1000, 100, 50, 8.f);
        b.SetLevel(c.level);
        EXPECT_EQ(b.mLevel, c.level);
        if (c.hp >= 0) {
            EXPECT_EQ(b.mHP, c.hp) << c.level;
            EXPECT_EQ(b.mDamage, c.damage) << c.level;
            EXPECT_EQ(b.mDef, c.def) << c.level;
        }
        EXPECT_FLOAT_EQ(b.ATK_COUNTDOWN, c.interval) << c.level;
    }
    // The floor also applies at level 1, where it raises an interval of 2 s to 4.
    BossBehavior quick;
    MakeStats(quick, 1000, 100, 50, 2.f);
    quick.SetLevel(1);
    EXPECT_FLOAT_EQ(quick.ATK_COUNTDOWN, 4.f);
}

class BossTest : public SpawnerFixture {
protected:
    // A boss reporting to the battlefield, as the enemy AI that releases one wires it.
    BossBehavior* Boss(int id, glm::vec3 pos) {
        engine::Entity* e = eng->instantiate(BossTemplates::TemplatePath(id), pos);
        auto* b = e->get_component<BossBehavior>();
        // Counting here, before the battlefield is told, makes a second report visible even if the
        // battlefield would ignore it.
        b->mOnDeath.add([this](int bossId) {
            ++deathReports;
            mng->OnBossDie(bossId);
        });
        return b;
    }
    int deathReports = 0;
};

TEST_F(BossTest, WeakHitCostsOnePointAndDeathIsReportedOnce) {
    // Both sides keep a spawner, so the boss's death alone ends nothing.
    CharSpawner* enemySpawner = MakeSpawner(VIRUS, {0.f, 0.f, 40.f}, 100, 1, 100.f);
    MakeSpawner(CELL, {0.f, 0.f, -40.f}, 0, 1, 100.f);
    BossBehavior* b = Boss(0, {0.f, 0.f, 20.f});
    b->mDef = 189;
    Step(1);
    ASSERT_FALSE(mng->IsBossDie());
    const int hp = b->mHP;
    // A hit of 30 is far below the defence of 189 but still costs the minimum of one point.
    b->OnTakeDamage(30, glm::vec3(0.f), true);
    EXPECT_EQ(b->mHP, hp - 1);
    b->OnTakeDamage(1000000, glm::vec3(0.f), false);
    // An oversized hit stops at zero and does not go negative.
    EXPECT_EQ(b->mHP, 0);
    EXPECT_TRUE(mng->IsBossDie());
    EXPECT_EQ(b->mAnimState, ANIME_STATE_DIE);
    EXPECT_FALSE(b->mNavAgent->enabled());
    // The enemy still has a spawner: the stage goes on.
    EXPECT_FALSE(mng->IsPlayerWin());
    // A hit on a dead boss must neither change its hit points nor report the death again.
    b->OnTakeDamage(50, glm::vec3(0.f), false);
    EXPECT_EQ(b->mHP, 0);
    EXPECT_EQ(deathReports, 1);
    engine::Ref<engine::Entity> obj(&b->entity());
    // The body stays for a while after death: it is still there at 1.5 s and gone by 1.7 s.
    StepSeconds(1.5f);
    EXPECT_TRUE(obj);
    StepSeconds(0.2f);
    EXPECT_FALSE(obj);
    (void)enemySpawner;
}

TEST_F(BossTest, WalksToAPortalAndStrikesItWithinItsStoppingDistance) {
    CharSpawner* portal = MakeSpawner(CELL, {0.f, 0.f, -5.f}, 0, 1, 100.f);
    TowerCtrl* tower = portal->entity().get_component<TowerCtrl>();
    BossBehavior* b = Boss(0, {0.f, 0.f, 10.f});
    b->ATK_COUNTDOWN = 1.f;
    Step(1);
    const int hp = tower->mHp;
    double attackedAt = -1;
    // Up to 20 s of walking, left at the first frame of the attack so that the distance below is
    // the one at which it began.
    for (int f = 0; f < 60 * 20 && attackedAt < 0; ++f) {
        Step(1);
        if (b->mAnimState == ANIME_STATE_ATK) attackedAt = Now();
    }
    ASSERT_GT(attackedAt, 0.0);
    EXPECT_EQ(b->mTarget.get(), &portal->entity());
    EXPECT_LE(b->mNavAgent->remaining_distance(), b->mAtkRange);
    // The blow lands some time after the attack state begins, so the tower is read later.
    StepSeconds(2.f);
    EXPECT_LT(tower->mHp, hp);
}

TEST_F(BossTest, AreaHitStrikesTroopsButNotTowers) {
    BossBehavior* b = Boss(3, {0.f, 0.f, 0.f});
    Step(1);
    b->SetAutoAtk(false);
    ASSERT_TRUE(b->mDamageObj);
    // mDamageObj is a point in the boss's own space; the victims are placed around its world
    // position.
    const glm::vec3 c = b->transform().transform_point(*b->mDamageObj);
    CharacterBehavior* t = Troop(0, 5000, 0, 0, CELL, c + glm::vec3(0.5f, 0.f, 0.f));
    CharSpawner* portal = MakeSpawner(CELL, c + glm::vec3(-1.f, 0.f, 0.f), 0, 1, 100.f);
    Step(1);
    const int towerHp = portal->entity().get_component<TowerCtrl>()->mHp;
    // Called directly with automatic attacks off, so any loss comes from this one strike. The
    // portal is 1 unit from the centre.
    b->UseNewTakeDamage();
    EXPECT_LT(t->mHP, 5000);
    EXPECT_EQ(portal->entity().get_component<TowerCtrl>()->mHp, towerHp);
}

TEST_F(BossTest, ItsWeaponStrikesWithTheLevelledDamage) {
    BossBehavior* b = Boss(0, {0.f, 0.f, 20.f});  // a weapon boss
    const int base = b->mDamage;
    b->SetLevel(3);
    ASSERT_GT(b->mDamage, base);
    Step(1);
    ASSERT_TRUE(b->mAtkComponent);
    auto* weapon = b->mAtkComponent->get_component<AtkComponent>();
    // The weapon's damage is compared after it is switched on, and must be the levelled value, not
    // base.
    weapon->ActiveAtk(true);
    EXPECT_EQ(weapon->mDamage, b->mDamage);
}

}  // namespace
