#pragma once
// The campaign stage while it is fought: both sides' spawners, the outcome tests and the end of the
// battle. One instance lives on the persistent scene object "BattlefieldMng".
//
// BattlefieldMng.cpp carries what the battle units report to it (a spawner's fall, the boss's
// death) and the end-of-stage test those reports run; BattlefieldMngStage.cpp builds the
// battlefield, starts it, relays the skills, pauses and restarts.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/battle/units/TroopBuffs.h"
#include "game/data/BattleConfig.h"

#include <functional>
#include <glm/glm.hpp>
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
    // The end-of-stage test. The stage is lost when no player portal stands; it is won when the
    // enemy is beaten (every spawner destroyed, or all of them destroyed or retired and none of
    // their troops left) with its boss dead, confirmed at the end of the frame so that both sides'
    // last spawners falling together is a defeat.
    void CheckWinStatus();
    bool IsEnemyBeaten() const;

    bool IsPlayerWin() const { return mIsPlayerWin; }
    bool IsBossDie() const { return mIsBossDie; }
    // Destroyed spawners reported so far, for the battle log and its tests.
    int GetSpawnerDeathReports() const { return mSpawnerDeathReports; }

    // The spawners the manager built for this battle, in stage and portal order.
    void AddEnemySpawner(CharSpawner* s);
    void AddPlayerSpawner(CharSpawner* s);

    // --- the stage's flow (BattlefieldMngStage.cpp)
    // Builds both sides' spawners from the stage record and the profile's portals; spawners idle.
    void InitEnemySpawner();
    void InitPlayerSpawner();
    // The start button: spawners run, the enemy AI starts, the player's opening troops march out.
    void StarBattle();
    engine::Routine SpawnInitalTroop();
    void ShowNewSkillUnlock();
    void OnNewSkillPopupClosed();
    void BattleEnded();
    void PauseGame();
    void ResumeGame();
    void RestartBattle();
    void PlayerGiveup();
    void ClearBattle();
    void SetupUI();
    void ResetUI();
    // Skill relays.
    void PlayerActiveSpawnSpd(float durationTime);
    void PlayerActiceKnightSkill_1(int numOfTroops);
    void EnemyActiveSpawnSpd(float rate, float time);
    void EnemyReduceSpeed();

    const std::vector<engine::Ref<CharSpawner>>& GetEnemySpawners() const { return mListSEnemySpawners; }
    const std::vector<engine::Ref<CharSpawner>>& GetPlayerSpawners() const { return mListSPlayerSpawners; }
    // The stage's end has been found; its end steps are scheduled or done.
    bool IsStageEnded() const { return mIsStageEnded; }
    // Enemy troops of the opening burst, over all enemy spawners together.
    static int OpeningTroops(int stageId);
    static constexpr float END_DELAY = 3.5f;
    static constexpr float SKILL_POPUP_CLOSE_DELAY = 0.75f;
    static constexpr float INITIAL_TROOP_INTERVAL = 0.07f;

    // The battle controller's side of the flow, handed down when the battle scene starts
    // (GamePlay::on_start); a field without a controller leaves them empty.
    TroopBuffsSource mTroopBuffs;                      // what the battle adds to each player troop
    std::function<void(bool victory)> mOnBattleEnded;  // the end steps ran: record and pay
    std::function<void()> mOnSkillUnlocked;            // stage 4's new-skill popup came up

protected:
    void on_create() override;
    void on_destroy() override;
    void late_tick() override;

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
    bool mIsStageEnded = false;
    bool mVictoryPending = false;  // a victory found this frame, ended at its late tick
    void HidePauseButton();

    // The end steps once the test found an end: the result sound, the stage 4 and 7 unlocks and
    // the delayed end of the battle.
    void OnStageEnd(bool enemyGone);
    // Takes a spawner on: its tower's fall is reported here, its troops get the battle's buffs.
    void Adopt(CharSpawner& s);
    engine::Entity* MainUIChild(const char* name) const;
    void OpenResultPopup();
};
