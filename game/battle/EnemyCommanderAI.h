#pragma once
// The enemy's decision maker in a campaign stage (on "EnemyCommander", beside its commander): a
// timed script of attack ways per stage, early starts when the enemy is losing, the retirement of
// its spawners after the last way and the release of the stage's boss.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/battle/EnemyBattleWay.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class TheCommanderCtrl;

// A boss type the AI can release: its id (the BossBehavior's mID) and its template path.
struct EnemyBossPrefab {
    int mID = -1;
    std::string mPath;
};

class EnemyCommanderAI : public engine::Behaviour {
public:
    engine::Ref<TheCommanderCtrl> mEnemyCommander;  // scene
    bool mIsBattleStart = false;
    int FormId = 0;
    int mCurrentWay = 0;
    std::vector<EnemyBattleWay> mListWay;
    // What the script does on the battlefield, handed down by the battlefield manager when it
    // builds the stage (BattlefieldMng::InitEnemySpawner).
    struct Battlefield {
        std::function<void(float rate, float time)> boostSpawners;  // every enemy spawner, for `time` s
        std::function<void()> retireSpawners;                       // slow them into retirement
        std::function<void()> enemyGone;                            // retired, and the last troop died
        std::function<void(int bossId)> bossDied;
    };
    Battlefield mBattlefield;
    std::vector<EnemyBossPrefab> mListBossPrefab;  // scene
    int mIsReadyToReleaseBoss = 0;                 // 0 not due, 1 due, 2 released
    int mBossId = -1;
    int mBossLevel = -1;
    int mLimitWay = 1;
    int mNumOfTroopInFormDie = 0;
    bool mIsAlltroopDef = false;
    bool mIsSpeedupSpawn = false;
    int mTotalSpawner = 0;
    int mTotalAliveSpawner = 0;
    bool mIsAllSpawnerDead = false;

    void SetBossInfo(int id, int level);
    void OnBattleStart(int id);
    void SetTotalSpawner(int total);
    void OnBattleEnded();
    void OnBattleRestart();
    void OnTroopDie();
    void OnSpawnerDie();
    void OnTroopInformDie();
    void ActiveDefForm();
    void WayWarmupTimeEnd();
    void ReleaseBoss();
    float CaculateWinRate() const;
    TheCommanderCtrl* GetCommander() const { return mEnemyCommander.get(); }
    void SetLimitWay(int limit) { mLimitWay = limit; }

    // The stage's script and its length, as the battle start builds them.
    static std::vector<EnemyBattleWay> BuildWays(int stageId);
    static int WaysForStage(int stageId);

    static constexpr int MAX_WAY = 6;
    static constexpr float POSTPONE_SHARE = 0.6f;  // a way waits while the enemy holds this share
    static constexpr float EARLY_START_SHARE = 0.33f;
    static constexpr float POSTPONE_STEP = 2.f;
    static constexpr float BOSS_RELEASE_DELAY = 0.1f;
    static constexpr int FORM_DEATHS_TO_ATTACK = 4;
    static inline const glm::vec3 BOSS_POSITION{0.f, -73.5f, 122.f};

protected:
    void on_start() override;

private:
    void ApplyStrategy();
    bool IsScriptFinished() const { return !(mCurrentWay < MAX_WAY && mCurrentWay < mLimitWay); }
    void DropPendingSteps();
};
