#include "CharFixture.h"

namespace {

class CommanderFormation : public CharFixture {};

TEST_F(CommanderFormation, TwelveTroopsInFiveSlotsStackRowsBehindAndMeleeComesFirst) {
    // Formation 0 of the test field has 5 slots. Two ranged troops placed first must still be
    // ordered behind every melee troop.
    std::vector<CharacterBehavior*> troops;
    for (int i = 0; i < 12; ++i) {
        const bool ranged = i < 2;
        TroopAttribute a = Stats(100, 10, 0, 1.f, ranged ? 6.f : 1.5f);
        troops.push_back(scene->PlaceTroopWithStats(ranged ? 101 : 100, a, VIRUS, {-20.f + 3.f * i, 0, 30}, true));
    }
    scene->Step(1);
    TheCommanderCtrl& cmd = scene->Commander(VIRUS);
    ASSERT_EQ(UnitTestScene::SlotCount(0), 5);
    cmd.ActiveFrom(0);
    ASSERT_EQ(cmd.mListTroop.size(), 12u);
    engine::Entity& form = scene->Form(VIRUS, 0);
    for (int k = 0; k < 12; ++k) {
        auto* c = cmd.mListTroop[static_cast<std::size_t>(k)]->get_component<CharacterBehavior>();
        EXPECT_EQ(c->mAtkType, k < 10 ? TROOP_ATK_SHORT : TROOP_ATK_RANGE) << k;
        const glm::vec3 slot = form.transform().child(k % 5)->position();
        EXPECT_EQ(c->mIndexInForm, k);
        EXPECT_FLOAT_EQ(c->mPosInForm.x, slot.x);
        EXPECT_FLOAT_EQ(c->mPosInForm.z, slot.z + static_cast<float>(k / 5));  // enemy rows stack toward +z
        EXPECT_TRUE(c->mIsFormMode);
        EXPECT_FALSE(c->mIsActiveAutoAtk);
    }
    // The player's rows stack the other way.
    const glm::vec3 p = TheCommanderCtrl::SlotPosition(scene->Form(CELL, 0), 7, CELL);
    EXPECT_FLOAT_EQ(p.z, scene->Form(CELL, 0).transform().child(2)->position().z - 1.f);
}

TEST_F(CommanderFormation, FormingUpWithNobodyThenSpawnsFillSlotsInOrder) {
    TheCommanderCtrl& cmd = scene->Commander(VIRUS);
    scene->Step(1);
    cmd.ActiveFrom(0);
    EXPECT_TRUE(cmd.mIsActiveForm);
    EXPECT_TRUE(cmd.mListTroop.empty());
    for (int i = 0; i < 3; ++i) {
        CharacterBehavior* c = scene->PlaceTroopWithStats(100, Stats(100, 10, 0), VIRUS, {float(i) * 3.f, 0, 30});
        EXPECT_EQ(c->mIndexInForm, i);
    }
}

TEST_F(CommanderFormation, ADeadSlotIsTakenByTheTroopOfTheSameSlotInTheRowsBehind) {
    TheCommanderCtrl& cmd = scene->Commander(VIRUS);
    std::vector<CharacterBehavior*> t;
    for (int i = 0; i < 8; ++i) t.push_back(scene->PlaceTroopWithStats(100, Stats(100, 10, 0), VIRUS, {-20.f + 3.f * i, 0, 30}));
    scene->Step(1);
    cmd.ActiveFrom(0);
    CharacterBehavior* dead = cmd.mListTroop[2]->get_component<CharacterBehavior>();
    CharacterBehavior* behind = cmd.mListTroop[7]->get_component<CharacterBehavior>();
    const glm::vec3 place = dead->mPosInForm;
    const int deadBefore = cmd.mTotalTroopDead;
    dead->mHP = 1;
    dead->OnTakeDamage(1000, glm::vec3(0.f), false, 0);
    scene->StepSeconds(CharacterBehavior::REMOVE_DELAY + 0.1f);
    EXPECT_EQ(cmd.mTotalTroopDead, deadBefore + 1);
    EXPECT_EQ(cmd.mListTroop[2].get(), &behind->entity());
    EXPECT_FALSE(cmd.mListTroop[7]);
    EXPECT_EQ(behind->mIndexInForm, 2);
    EXPECT_FLOAT_EQ(behind->mPosInForm.x, place.x);
    EXPECT_FLOAT_EQ(behind->mPosInForm.z, place.z);
    // The emptied index 7 is the next one a new troop takes.
    CharacterBehavior* fresh = scene->PlaceTroopWithStats(100, Stats(100, 10, 0), VIRUS, {25, 0, 30});
    EXPECT_EQ(fresh->mIndexInForm, 7);
    EXPECT_EQ(cmd.mTotalEnemyTroop, 8);
}

TEST_F(CommanderFormation, CountersFollowSpawnsAndDeathsPerSide) {
    CharacterBehavior* e = scene->PlaceTroopWithStats(100, Stats(100, 10, 0), VIRUS, {0, 0, 30});
    scene->PlaceTroopWithStats(0, Stats(100, 10, 0), CELL, {0, 0, -30});
    scene->Step(1);
    EXPECT_EQ(scene->Commander(VIRUS).GetTotalEnemy(), 1);
    EXPECT_EQ(scene->Commander(CELL).mTotalPlayerTroop, 1);
    int calls = 0;
    scene->Commander(VIRUS).RegisterTroopDieCallback([&] { ++calls; });
    e->OnTakeDamage(100000, glm::vec3(0.f), false, 0);
    scene->StepSeconds(1.7f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->Commander(VIRUS).GetTotalEnemy(), 0);
    EXPECT_EQ(scene->Commander(VIRUS).GetDeadTroop(), 1);
    EXPECT_EQ(scene->Commander(CELL).mTotalPlayerTroop, 1);
    EXPECT_EQ(scene->Commander(VIRUS).GetTotalTroop(), 1);
}

// What the commander raises for the floors above it (the enemy AI, the battle screen), each after
// its own bookkeeping: a troop of the formation falling (reported once, as it falls; its removal
// 1.6 s later reports no second loss), a removal once counted, a spawner lost, an attack order.
TEST_F(CommanderFormation, ItsEventsComeAfterItsOwnBookkeeping) {
    TheCommanderCtrl& cmd = scene->Commander(VIRUS);
    CharacterBehavior* e = scene->PlaceTroopWithStats(100, Stats(100, 10, 0), VIRUS, {0, 0, 30});
    scene->Step(1);
    std::vector<std::string> heard;
    cmd.mOnFormationLoss.add([&] { heard.push_back("formation loss"); });
    cmd.mOnTroopCounted.add([&] {
        heard.push_back("counted: " + std::to_string(cmd.GetTotalEnemy()) + " left, " + std::to_string(cmd.GetDeadTroop()) + " dead");
    });
    cmd.mOnSpawnerLost.add([&] { heard.push_back("spawner lost"); });
    cmd.mOnAttackOrder.add([&] { heard.push_back("attack order"); });

    cmd.ActiveFrom(0);
    ASSERT_TRUE(e->mIsFormMode);
    e->mIsArrivingFormPos = false;  // in its slot: a death there counts toward the early attack
    e->OnTakeDamage(100000, glm::vec3(0.f), false, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"formation loss"}));
    scene->StepSeconds(CharacterBehavior::REMOVE_DELAY + 0.1f);
    cmd.OnSpawnerDie();
    cmd.CommandAtk();
    EXPECT_EQ(heard, (std::vector<std::string>{"formation loss", "counted: 0 left, 1 dead", "spawner lost", "attack order"}));
}

}  // namespace
