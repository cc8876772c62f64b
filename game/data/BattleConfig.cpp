#include "game/data/BattleConfig.h"

void BattleConfig::InitBattleConfig(std::string_view jData) { InitBattleConfig(ConfigNode::Parse(jData, "stage")); }

void BattleConfig::InitBattleConfig(const ConfigNode& stage) {
    // Numbers may be written as text here (older tables did); the boss keys are the exception: only
    // a real number names a boss, anything else leaves the stage without one.
    mId = stage["id"].Int(0, true);
    for (const ConfigNode& r : stage["rewards"].Items()) {
        mReward.Set(r["itemId"].Int(0, true), r["numOfItems"].Int(0, true));
    }
    for (const ConfigNode& s : stage["spawners"].Items()) {
        mListSpawner.emplace_back(s["char_id"].Int(0, true), s["char_level"].Int(0, true), s["spawn_time"].Float(0.0f, true));
    }
    if (const ConfigNode boss = stage["BossId"]; boss.IsNumber()) mBossId = boss.Int();
    if (const ConfigNode level = stage["BossLevel"]; level.IsNumber()) mBossLevel = level.Int();
}
