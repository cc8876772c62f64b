/*
 * Runs the enemy side of a stage as a chain of delayed calls. ApplyStrategy waits for the current
 * way, ActiveDefForm starts its boost and formation, WayWarmupTimeEnd orders the attack, advances
 * mCurrentWay and returns to ApplyStrategy. When the ways run out, the spawners are retired and
 * the boss comes due. Reports from the commander cut across this chain: losses can start a way
 * early or break a formation, and lost spawners can bring the boss sooner. OnBattleStart sets the
 * chain going, and OnBattleEnded or OnBattleRestart cancels whatever is pending.
 */
#include "game/battle/EnemyCommanderAI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"

#include <algorithm>

void EnemyCommanderAI::on_start() {
    if (!mEnemyCommander) mEnemyCommander = entity().get_component<TheCommanderCtrl>();
    // The enemy commander's death reports drive the script.
    if (TheCommanderCtrl* c = mEnemyCommander.get()) {
        // The listeners hold a Ref and test it, because the commander may still report after this
        // object has gone.
        engine::Ref<EnemyCommanderAI> self(this);
        c->mOnTroopCounted.add([self] {
            if (self) self->OnTroopDie();
        });
        c->mOnFormationLoss.add([self] {
            if (self) self->OnTroopInformDie();
        });
        c->mOnSpawnerLost.add([self] {
            if (self) self->OnSpawnerDie();
        });
    }
}

std::vector<EnemyBattleWay> EnemyCommanderAI::BuildWays(int stageId) {
    // The boost grows with the stage between a floor and a ceiling: stage 10 gives 0.2, raised to
    // 0.45; stage 35 gives 0.7, so the first way boosts by 2.45; from stage 50 on it stays at 1.
    const float c = std::clamp(static_cast<float>(stageId) / 50.f, 0.45f, 1.0f);
    return {
        {5.f, 3.5f * c, -1, 10.f}, {15.f, 5.f * c, 0, 10.f},  {30.f, 7.5f * c, 0, 8.5f},
        {20.f, 8.f * c, 0, 10.f},  {15.f, 9.5f * c, 0, 10.f}, {15.f, 10.5f * c, 0, 10.f},
    };
}

int EnemyCommanderAI::WaysForStage(int id) {
    if (id < 1) return 6;
    if (id <= 2) return 0;
    if (id <= 4) return 1;
    if (id <= 10) return 2;
    if (id <= 29) return 3;
    if (id <= 59) return 4;
    if (id <= 149) return 5;
    return 6;
}

void EnemyCommanderAI::SetBossInfo(int id, int level) {
    mBossId = id;
    mBossLevel = level;
}

void EnemyCommanderAI::SetTotalSpawner(int total) { mTotalSpawner = mTotalAliveSpawner = total; }

// mCurrentWay is not touched here; a replay on the same object relies on OnBattleRestart having
// set it back to 0.
void EnemyCommanderAI::OnBattleStart(int id) {
    mIsBattleStart = true;
    mIsSpeedupSpawn = false;
    mListWay = BuildWays(id);
    mLimitWay = WaysForStage(id);
    mIsReadyToReleaseBoss = 0;
    ApplyStrategy();
}

// With a limit of 0, as on stages 1 and 2, the script counts as finished at once, so this goes
// straight to the boss and the retirement.
void EnemyCommanderAI::ApplyStrategy() {
    if (!IsScriptFinished()) {
        call_after(&EnemyCommanderAI::ActiveDefForm, mListWay[static_cast<std::size_t>(mCurrentWay)].mWaitTime);
        return;
    }
    // A boss already brought in by OnSpawnerDie leaves the state at 1 or 2, so it is not scheduled
    // a second time.
    if (mIsReadyToReleaseBoss == 0) {
        mIsReadyToReleaseBoss = 1;
        call_after(&EnemyCommanderAI::ReleaseBoss, BOSS_RELEASE_DELAY);
    }
    if (mBattlefield.retireSpawners) mBattlefield.retireSpawners();
    mIsAllSpawnerDead = true;
}

float EnemyCommanderAI::CaculateWinRate() const {
    int enemy = 0, player = 0;
    engine().for_each_with_tag(VIRUS_TAG, [&](engine::Entity* e) {
        if (e->get_component<CharacterBehavior>()) ++enemy;
    });
    engine().for_each_with_tag(CELL_TAG, [&](engine::Entity* e) {
        if (e->get_component<CharacterBehavior>()) ++player;
    });
    // An empty field would divide by zero; its 0 counts as a losing share in OnTroopDie.
    if (enemy + player == 0) return 0.f;
    return static_cast<float>(enemy) / static_cast<float>(enemy + player);
}

void EnemyCommanderAI::ActiveDefForm() {
    if (IsScriptFinished()) return;
    // The way is put off again and again while the enemy is strong: 6 enemies against 4 troops
    // give 0.6 and another 2 seconds of waiting.
    if (CaculateWinRate() >= POSTPONE_SHARE) {
        call_after(&EnemyCommanderAI::ActiveDefForm, POSTPONE_STEP);
        return;
    }
    const EnemyBattleWay& way = mListWay[static_cast<std::size_t>(mCurrentWay)];
    if (way.mFormId >= 0 && way.mFormId <= 3) {
        mIsAlltroopDef = true;
        if (mEnemyCommander) mEnemyCommander->ActiveFrom(way.mFormId);
    }
    // The spawners schedule the end of their boost before this object schedules the attack, so at
    // the shared due time the boost is over first.
    if (mBattlefield.boostSpawners) mBattlefield.boostSpawners(way.mBoostSpawnSpd, way.mDefTime);
    mIsSpeedupSpawn = true;
    call_after(&EnemyCommanderAI::WayWarmupTimeEnd, way.mDefTime);
}

void EnemyCommanderAI::WayWarmupTimeEnd() {
    if (mEnemyCommander) mEnemyCommander->CommandAtk();
    mIsSpeedupSpawn = false;
    mNumOfTroopInFormDie = 0;
    ++mCurrentWay;
    ApplyStrategy();
}

void EnemyCommanderAI::DropPendingSteps() {
    cancel_all_calls();
    // The finished script's boss release may be among the dropped steps; a due boss still comes.
    if (mIsReadyToReleaseBoss == 1) ReleaseBoss();
}

void EnemyCommanderAI::OnTroopDie() {
    if (CaculateWinRate() < EARLY_START_SHARE && !mIsSpeedupSpawn) {
        // The pending wait must go first. Left in place, it would call ActiveDefForm again, and
        // two warmups would end and advance mCurrentWay twice. The boost check above keeps a
        // running warmup from being cancelled.
        DropPendingSteps();
        ActiveDefForm();
    }
    if (mIsAllSpawnerDead && mEnemyCommander && mEnemyCommander->mTotalEnemyTroop == 0 && mBattlefield.enemyGone) mBattlefield.enemyGone();
}

void EnemyCommanderAI::OnTroopInformDie() {
    ++mNumOfTroopInFormDie;
    if (mNumOfTroopInFormDie >= FORM_DEATHS_TO_ATTACK && mIsAlltroopDef) {
        if (mEnemyCommander) mEnemyCommander->CommandAtk();
        mNumOfTroopInFormDie = 0;
    }
}

void EnemyCommanderAI::OnSpawnerDie() {
    --mTotalAliveSpawner;
    // The boss is due while one spawner still stands, without waiting for the rest of the script.
    if (mTotalAliveSpawner <= 1 && mIsReadyToReleaseBoss == 0) {
        mIsReadyToReleaseBoss = 1;
        ReleaseBoss();
    }
}

void EnemyCommanderAI::ReleaseBoss() {
    // The state moves from 1 to 2 just once per battle start, so the delayed call and the spawner
    // path cannot both release a boss. An id of -1 means the stage has none.
    if (mIsReadyToReleaseBoss != 1 || mBossId == -1) return;
    mIsReadyToReleaseBoss = 2;
    BattleTrace::Emit("boss_release", {{"boss", mBossId}, {"level", mBossLevel}});
    bool found = false;
    for (const EnemyBossPrefab& p : mListBossPrefab) {
        if (p.mID != mBossId) continue;
        found = true;
        engine::Entity* boss = engine().instantiate(p.mPath, BOSS_POSITION);
        if (auto* b = boss->get_component<BossBehavior>()) {
            b->SetLevel(mBossLevel);
            // The stage waits for the boss it released.
            b->mOnDeath.add([self = engine::Ref<EnemyCommanderAI>(this)](int id) {
                if (self && self->mBattlefield.bossDied) self->mBattlefield.bossDied(id);
            });
        }
    }
    if (!found) engine::log::error("EnemyCommanderAI: no boss template for boss ", mBossId);
}

void EnemyCommanderAI::OnBattleEnded() { cancel_all_calls(); }

void EnemyCommanderAI::OnBattleRestart() {
    mIsAllSpawnerDead = false;
    mNumOfTroopInFormDie = 0;
    mIsAlltroopDef = false;
    mCurrentWay = 0;
    cancel_all_calls();
}
