#pragma once
// The enemy side of a castle-defence battle: there are no spawner towers, only waves sent from the
// spawn points near the enemy castle (the object's children; the first is also where bosses
// appear). The schedule comes from the stage number alone; the waves repeat in cycles, each a troop
// stronger per wave, or with a boss after it on every fifth stage, until the battle ends.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/castle/LevelConfig.h"

class EnemySpawnMng : public engine::Behaviour {
public:
    static constexpr float LEAD_IN = 4.f;       // from the start to the first wave's delay
    static constexpr float CYCLE_PAUSE = 15.f;  // after the last wave of a cycle
    static constexpr float TROOP_GAP = 0.3f;    // between two troops of one wave
    static constexpr int BOSS_EVERY = 5;        // stages
    static constexpr int JITTER_MIN = -4;       // a troop lands this far along z from its point...
    static constexpr int JITTER_END = 4;        // ...up to one less than this

    std::vector<std::string> mListTestBoss;  // boss templates, by ((stage / 5) - 1) mod their count
    std::string mDragonBossPref;             // kept with the layout; nothing reads it
    int mCurrentWave = 1;                    // kept with the layout; nothing reads it
    int LimitWave = 4;                       // kept with the layout; nothing reads it

    void StartSpawn(int lvl);
    // Ends the battle for the spawner: no wave or troop more, and every enemy troop and boss goes.
    void StopSpawn();

    bool IsGameEnded() const { return mIsGameEnded; }
    const LevelConfig& CurrentConfig() const { return mCurrentConfig; }
    int CurrentLvl() const { return mCurrentLvl; }
    // Waves started and bosses made since StartSpawn.
    int WavesSent() const { return mWavesSent; }
    int BossesSent() const { return mBossesSent; }

    static LevelConfig BuildLevelConfig(int lvl);
    static int GenNumOfWaves(int level) { return level / 4 + 3; }
    static std::vector<int> GenListMonsId(int lvl);
    static std::vector<int> GenListRandomLvl(int lvl);
    static bool IsBossStage(int lvl) { return lvl % BOSS_EVERY == 0; }
    // Index into mListTestBoss of the boss of a boss stage, for `bossCount` templates.
    static int BossIndex(int lvl, int bossCount);

    // A wave started (its level and troop count) and a boss made (its object): the trace and the
    // screen's wave banner listen.
    engine::Event<int, int> waveStarted;
    engine::Event<engine::Entity&> bossSpawned;

protected:
    void on_destroy() override;

private:
    engine::Routine ActiveWave();
    engine::Routine GenerateTroop(int numOfTroop, int lvl, std::vector<int> listMonsId);
    void SpawnBoss();
    engine::Entity* SpawnPoint(int index) const;
    int SpawnPointCount() const;

    bool mIsGameEnded = true;
    engine::RoutineHandle mFunctionGenTroop;
    engine::RoutineHandle mActiveWaveFunc;
    LevelConfig mCurrentConfig;
    int mCurrentLvl = 1;
    int mWavesSent = 0;
    int mBossesSent = 0;
};
