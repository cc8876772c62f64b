#pragma once
#include <string_view>
#include <vector>

#include "game/data/CharSpawnerAttribute.h"
#include "game/data/ConfigJson.h"
#include "game/data/RewardConfig.h"

// One campaign stage: its enemy spawners (entry i stands on place i of the layout), boss and reward.
class BattleConfig {
public:
    // Fills the record from one stage object's JSON text.
    void InitBattleConfig(std::string_view jData);
    void InitBattleConfig(const ConfigNode& stage);

    const RewardConfig& GetReward() const { return mReward; }
    const std::vector<CharSpawnerAttribute>& GetListSpawner() const { return mListSpawner; }
    int GetId() const { return mId; }
    bool HasBoss() const { return mBossId != -1; }

    int mBossId = -1;     // -1: no boss
    int mBossLevel = -1;  // -1: not given

private:
    RewardConfig mReward;
    std::vector<CharSpawnerAttribute> mListSpawner;
    int mId = -1;
};
