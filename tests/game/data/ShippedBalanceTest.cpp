#include "DataTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/data/GlobalDefine.h"

// Guards for whoever re-tunes tools/content/: the opening must stay winnable with the starting
// profile and the campaign must keep ramping.
namespace {

class ShippedBalanceTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
        PlayerProfile::Instance().LoadData();  // no save in the fresh data folder: the initial profile
    }
    static const TroopAttribute& Stats(int id, int level) {
        return *ArmyConfig::Instance().GetTroopConfigById(id)->GetConfigBylevel(level);
    }
    // Seconds for a to beat b one on one, hits landing at the attack-speed rate.
    static double TimeToKill(const TroopAttribute& a, const TroopAttribute& b) {
        const int hit = std::max(1, a.mAtk - b.mDef);
        return std::ceil(static_cast<double>(b.mHp) / hit) / a.mAtkSpd;
    }
};

TEST_F(ShippedBalanceTest, OpeningStagesAreWinnableWithTheStartingProfile) {
    const PlayerProfile& p = PlayerProfile::Instance();
    const ArmyDefine& first = p.GetArmyProfile().GetListArmies().front();
    ASSERT_GE(first.ArmyLevel, 1);
    const TroopAttribute& mine = Stats(first.ArmyId, first.ArmyLevel);
    double playerRate = 0;
    for (const PortalDef& portal : p.GetArmyProfile().GetListPortal()) {
        if (portal.mUnlockLevel <= 0) playerRate += 1.0 / portal.mSpeed;
    }
    for (int stage : {1, 2, 3}) {
        SCOPED_TRACE(stage);
        const BattleConfig* b = BattleConfigMng::Instance().GetBattleById(stage);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->HasBoss());
        double enemyRate = 0;
        for (const auto& s : b->GetListSpawner()) {
            enemyRate += 1.0 / s.mSpeedSpawn;
            const TroopAttribute& theirs = Stats(s.CHAR_ID, s.CHAR_LEVEL);
            EXPECT_LT(TimeToKill(mine, theirs), TimeToKill(theirs, mine)) << s.CHAR_ID;
        }
        EXPECT_LT(enemyRate, playerRate);
    }
}

TEST_F(ShippedBalanceTest, CampaignRampsSmoothly) {
    const auto& stages = BattleConfigMng::Instance().GetListBattle();
    ASSERT_GE(stages.size(), 150u);
    // The stages are tuned one by one against the campaign player (tools/balance/tune_stages.py), so
    // a single stage may sit below its neighbour; what must hold is the ramp over each ten stages:
    // the enemy's mean spawner power (hp x atk x attack speed per second of spawning) never drops
    // by much from one ten to the next, and the campaign ends far above where it starts.
    std::vector<double> blockPower;
    int prevCoins = 0, bosses = 0;
    for (const BattleConfig& b : stages) {
        SCOPED_TRACE(b.GetId());
        ASSERT_FALSE(b.GetListSpawner().empty());
        double power = 0;
        for (const auto& s : b.GetListSpawner()) {
            const TroopAttribute& a = Stats(s.CHAR_ID, s.CHAR_LEVEL);
            power += static_cast<double>(a.mHp) * a.mAtk * a.mAtkSpd / s.mSpeedSpawn;
        }
        const std::size_t block = static_cast<std::size_t>(b.GetId() - 1) / 10;
        if (blockPower.size() <= block) blockPower.resize(block + 1, 0.0);
        blockPower[block] += power / 10.0;
        const int coins = b.GetReward().GetBase(ITEM_COIND);
        if (!b.HasBoss()) {
            EXPECT_GE(coins, prevCoins);
            prevCoins = coins;
        }
        EXPECT_EQ(b.HasBoss(), b.GetId() % 10 == 0);
        bosses += b.HasBoss();
    }
    EXPECT_EQ(bosses, static_cast<int>(stages.size()) / 10);
    for (std::size_t i = 1; i < blockPower.size(); ++i)
        EXPECT_GE(blockPower[i], 0.7 * blockPower[i - 1]) << "stages " << 10 * i + 1 << "-" << 10 * i + 10;
    EXPECT_GE(blockPower.back(), 100.0 * blockPower.front());
}

}  // namespace
