#pragma once
// The campaign stage while it is fought: both sides' spawners, the outcome tests and the end of the
// battle. One instance lives on the persistent scene object "BattlefieldMng".
//
// This file carries what the battle units report to it (a spawner's fall, the boss's death) and
// the end-of-stage test those reports run; building the battlefield, starting it, the skill relays,
// pause and restart come with the campaign battle.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/data/BattleConfig.h"

#include <vector>

class CharSpawner;
class EnemyCommanderAI;

class BattlefieldMng : public engine::Behaviour {
public:
    // The single live instance, or nullptr.
    static BattlefieldMng* Instance();

    void SetLevelID(int id) { mCurentLevelId = id; }
    int GetLevelID() const { return mCurentLevelId; }
    const BattleConfig& GetBattleConfig() const { return mBattleConfig; }

    // A spawner was destroyed (by its tower; the enemy AI passes none).
    void OnSpawnerDie(CharSpawner* spawner);
    // The stage's boss died.
    void OnBossDie(int bossid);
    // The end-of-stage test: decides the outcome and plays the winners' victory.
    void CheckWinStatus();

    bool IsPlayerWin() const { return mIsPlayerWin; }
    bool IsBossDie() const { return mIsBossDie; }
    // Destroyed spawners reported so far, for the battle log and its tests.
    int GetSpawnerDeathReports() const { return mSpawnerDeathReports; }

    // The spawners the manager built for this battle, in stage and portal order.
    void AddEnemySpawner(CharSpawner* s);
    void AddPlayerSpawner(CharSpawner* s);

protected:
    void on_create() override;
    void on_destroy() override;

private:
    BattleConfig mBattleConfig;
    std::vector<engine::Ref<CharSpawner>> mListSEnemySpawners;
    std::vector<engine::Ref<CharSpawner>> mListSPlayerSpawners;
    engine::Ref<engine::Entity> mWinBattlePoup;
    engine::Ref<engine::Entity> mPauseBattlePoup;
    engine::Ref<engine::Entity> mDefeatBattlePoup;
    bool mIsPlayerWin = false;
    bool mIsBossDie = false;
    int mCurentLevelId = 1;
    engine::Ref<EnemyCommanderAI> mEnemyCommanderAI;
    int mSpawnerDeathReports = 0;
};
