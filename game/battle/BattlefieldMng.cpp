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

void BattlefieldMng::CheckWinStatus() {
    // Once an end is found the outcome stands: a tower falling during the 3.5 s before the end
    // steps must not turn a victory into a defeat.
    if (mIsStageEnded) return;
    auto noneAlive = [](const std::vector<engine::Ref<CharSpawner>>& list) {
        for (const auto& s : list)
            if (s && s->IsAlive()) return false;
        return true;
    };
    const bool enemyGone = noneAlive(mListSEnemySpawners);
    const bool playerGone = noneAlive(mListSPlayerSpawners);
    auto hidePause = [this] {
        if (engine::Entity* ui = engine().find("MainUI"))
            if (engine::Transform* b = ui->transform().find("Button_Pause")) b->entity().set_active(false);
    };
    if (enemyGone) {
        mIsPlayerWin = true;
        if (mIsBossDie) {
            hidePause();
            for (engine::Entity* e : engine().find_all_with_tag(CELL_TAG))
                if (auto* c = e->get_component<CharacterBehavior>()) c->Victory();
        }
    }
    if (playerGone) {
        mIsPlayerWin = false;
        hidePause();
        for (engine::Entity* e : engine().find_all_with_tag(VIRUS_TAG)) {
            if (auto* c = e->get_component<CharacterBehavior>())
                c->Victory();
            else if (auto* b = e->get_component<BossBehavior>())
                b->Victory();
        }
    }
    // The stage goes on unless the player is gone, or the enemy is gone with its boss.
    if (playerGone || (enemyGone && mIsBossDie)) OnStageEnd(enemyGone);
}
