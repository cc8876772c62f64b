#include "game/battle/BattlefieldMng.h"

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/TowerCtrl.h"

BattlefieldMng* BattlefieldMng::Instance() { return engine::SingleInstance<BattlefieldMng>::get(); }

void BattlefieldMng::on_create() {
    if (!engine::SingleInstance<BattlefieldMng>::claim(engine(), *this)) {
        engine().destroy_now(entity());
        return;
    }
    if (!entity().parent()) entity().keep_across_scenes();
}

void BattlefieldMng::on_destroy() { engine::SingleInstance<BattlefieldMng>::release(engine(), *this); }

void BattlefieldMng::AddEnemySpawner(CharSpawner* s) {
    Adopt(*s);
    mListSEnemySpawners.emplace_back(s);
}

void BattlefieldMng::AddPlayerSpawner(CharSpawner* s) {
    Adopt(*s);
    mListSPlayerSpawners.emplace_back(s);
}

void BattlefieldMng::Adopt(CharSpawner& s) {
    engine::Ref<BattlefieldMng> self(this);
    engine::Ref<CharSpawner> spawner(&s);
    // Looked up now rather than at the spawner's start: the battlefield is built before it starts.
    if (auto* t = s.entity().get_component<TowerCtrl>())
        t->mOnDestroyed.add([self, spawner] {
            if (self) self->OnSpawnerDie(spawner.get());
        });
    s.mTroopBuffs = [self]() -> std::optional<TroopBuffs> {
        if (!self || !self->mTroopBuffs) return std::nullopt;
        return self->mTroopBuffs();
    };
}

void BattlefieldMng::OnSpawnerDie(CharSpawner* spawner) {
    ++mSpawnerDeathReports;
    if (spawner) {
        BattleTrace::Emit("spawner_destroyed", {{"side", BattleTrace::Side(spawner->mSpawnType)}});
        spawner->SetDead();
        if (TheCommanderCtrl* c = spawner->GetCommander()) c->OnSpawnerDie();
    }
    CheckWinStatus();
}

void BattlefieldMng::OnBossDie(int /*bossid*/) {
    mIsBossDie = true;
    // With enemy troops still standing the test runs when the last of them dies.
    engine::Entity* ec = engine().find("EnemyCommander");
    TheCommanderCtrl* cmd = ec ? ec->get_component<TheCommanderCtrl>() : nullptr;
    if (!cmd || cmd->mTotalEnemyTroop == 0) CheckWinStatus();
}

bool BattlefieldMng::IsEnemyBeaten() const {
    // Beaten means every spawner destroyed, or every one destroyed or retired with none of its
    // troops left: retired spawners keep producing while their towers stand, so a field they still
    // hold is no victory.
    bool allDestroyed = true, noneStanding = true;
    for (const auto& s : mListSEnemySpawners) {
        if (!s) continue;
        allDestroyed = allDestroyed && s->IsDestroyed();
        noneStanding = noneStanding && !s->IsAlive();
    }
    if (allDestroyed) return true;
    if (!noneStanding) return false;
    engine::Entity* ec = engine().find("EnemyCommander");
    const TheCommanderCtrl* cmd = ec ? ec->get_component<TheCommanderCtrl>() : nullptr;
    return !cmd || cmd->mTotalEnemyTroop == 0;
}

void BattlefieldMng::CheckWinStatus() {
    // Once an end is found the outcome stands: a tower falling during the 3.5 s before the end
    // steps must not turn a victory into a defeat.
    if (mIsStageEnded) return;
    bool playerGone = true;
    for (const auto& s : mListSPlayerSpawners)
        if (s && s->IsAlive()) playerGone = false;
    if (playerGone) {
        mVictoryPending = false;
        mIsPlayerWin = false;
        HidePauseButton();
        for (engine::Entity* e : engine().find_all_with_tag(VIRUS_TAG)) {
            if (auto* c = e->get_component<CharacterBehavior>())
                c->Victory();
            else if (auto* b = e->get_component<BossBehavior>())
                b->Victory();
        }
        OnStageEnd(false);
        return;
    }
    if (!IsEnemyBeaten()) return;
    mIsPlayerWin = true;
    // With its boss dead the stage is won, once the frame is over: the player's last portal may
    // still fall in this frame, and both sides' last spawners falling together is a defeat.
    if (mIsBossDie) mVictoryPending = true;
}

void BattlefieldMng::late_tick() {
    if (!mVictoryPending) return;
    mVictoryPending = false;
    if (mIsStageEnded || !mIsPlayerWin || !mIsBossDie) return;
    HidePauseButton();
    for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
        if (auto* c = e->get_component<CharacterBehavior>()) c->Victory();
    OnStageEnd(true);
}

void BattlefieldMng::HidePauseButton() {
    if (engine::Entity* ui = engine().find("MainUI"))
        if (engine::Transform* b = ui->transform().find("Button_Pause")) b->entity().set_active(false);
}
