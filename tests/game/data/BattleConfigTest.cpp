/*
 * Loads hand-written stage tables through BattleConfigMng and checks how records, odd field types
 * and broken files come out, then checks the amounts RewardConfig shows. Load writes the table as
 * a resource and parses it into a shared instance. That happens once, even when the file is
 * broken, so a test that wants another table read calls Restart in between.
 */
#include "DataTestSupport.h"

#include "game/data/RewardConfig.h"

namespace {

class BattleConfigTest : public DataFixture {
protected:
    BattleConfigMng& Load(const std::string& battles) {
        Resource("GameData/BattleConfig/BattleConfig", "{\"Battles\":" + battles + "}");
        BattleConfigMng::Instance().InitBattleConfig("GameData/BattleConfig/BattleConfig");
        return BattleConfigMng::Instance();
    }
};

TEST_F(BattleConfigTest, StageRecordsReadSpawnersBossAndRewards) {
    // Spawner fields accept numbers written as text, so "3.9" becomes level 3, whereas the boss
    // fields do not: the text "3" and the null both leave -1. The empty record is kept too, with
    // id 0.
    auto& mng = Load(R"([
        {"id":1,"spawners":[{"char_id":100,"char_level":2,"spawn_time":7.5},{"char_id":"101","char_level":"3.9","spawn_time":"x"}],
         "rewards":[{"itemId":0,"numOfItems":10},{"itemId":2,"numOfItems":1},{"itemId":0,"numOfItems":3}],
         "BossId":4,"BossLevel":2,"Other":true},
        {"id":2,"BossId":"3","BossLevel":null},
        {"id":1,"BossId":5},
        {}])");
    ASSERT_EQ(mng.GetListBattle().size(), 4u);
    const BattleConfig* one = mng.GetBattleById(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one, &mng.GetListBattle()[0]);  // the earlier of two stages with id 1
    ASSERT_EQ(one->GetListSpawner().size(), 2u);
    EXPECT_EQ(one->GetListSpawner()[0].CHAR_ID, 100);
    EXPECT_FLOAT_EQ(one->GetListSpawner()[0].mSpeedSpawn, 7.5f);
    // Numbers written as text are read; text that is no number reads as 0.
    EXPECT_EQ(one->GetListSpawner()[1].CHAR_ID, 101);
    EXPECT_EQ(one->GetListSpawner()[1].CHAR_LEVEL, 3);
    EXPECT_EQ(one->GetListSpawner()[1].mSpeedSpawn, 0.0f);
    EXPECT_EQ(one->mBossId, 4);
    EXPECT_EQ(one->mBossLevel, 2);
    // A repeated item keeps its first place and takes the later amount.
    const auto& rewards = one->GetReward().GetRewards();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0], std::make_pair(0, 3));
    EXPECT_EQ(rewards[1], std::make_pair(2, 1));

    // Only a real number names a boss.
    const BattleConfig* two = mng.GetBattleById(2);
    EXPECT_EQ(two->mBossId, -1);
    EXPECT_EQ(two->mBossLevel, -1);
    EXPECT_FALSE(two->HasBoss());
    const BattleConfig& empty = mng.GetListBattle()[3];
    EXPECT_EQ(empty.GetId(), 0);
    EXPECT_TRUE(empty.GetListSpawner().empty());
    EXPECT_EQ(mng.GetBattleById(99), nullptr);
}

TEST_F(BattleConfigTest, LoadsOncePerProcess) {
    auto& mng = Load(R"([{"id":1}])");
    // This table has two stages, so a count still at 1 shows that the repeated call did not take
    // it in.
    Resource("GameData/BattleConfig/BattleConfig", R"({"Battles":[{"id":1},{"id":2}]})");
    mng.InitBattleConfig("GameData/BattleConfig/BattleConfig");
    EXPECT_EQ(mng.GetListBattle().size(), 1u);
}

TEST_F(BattleConfigTest, EmptyAndBrokenTablesGiveNoStages) {
    EXPECT_TRUE(Load("[]").GetListBattle().empty());
    EXPECT_EQ(BattleConfigMng::Instance().GetBattleById(0), nullptr);

    Restart();
    // The array is never closed, so the file fails as a whole and the well-formed first stage is
    // not kept either. The fault names the resource with .json added.
    Resource("GameData/BattleConfig/BattleConfig", "{\"Battles\":[{\"id\":1},");
    std::vector<ContentFault> faults;
    BattleConfigMng::Instance().InitBattleConfig("GameData/BattleConfig/BattleConfig", &faults);
    EXPECT_TRUE(BattleConfigMng::Instance().GetListBattle().empty());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "GameData/BattleConfig/BattleConfig.json");
    EXPECT_TRUE(BattleConfigMng::Instance().IsInitDone());  // not retried

    Restart();
    faults.clear();
    BattleConfigMng::Instance().InitBattleConfig("GameData/BattleConfig/Missing", &faults);
    EXPECT_EQ(faults.size(), 1u);
}

TEST(RewardConfigTest, CoinsPayFiveAndAHalfTimesTruncated) {
    struct Case {
        int item, base, shown;
    };
    // Item 0 is multiplied by 5.5 and cut toward zero: 3 gives 16.5, shown as 16, and -3 gives
    // -16. Items 1 and 2 keep their base amount, and a product beyond the int's range stops at its
    // top.
    const Case cases[] = {{0, 10, 55}, {0, 3, 16}, {0, 1, 5}, {0, 0, 0}, {0, -3, -16}, {1, 3, 3}, {2, 7, 7}, {0, 2147483647, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(RewardConfig::ShownAmount(c.item, c.base), c.shown) << c.item << " " << c.base;
}

}  // namespace
