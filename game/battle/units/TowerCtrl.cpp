#include "game/battle/units/TowerCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/TargetSearch.h"

#include <algorithm>
#include <string>

int TowerCtrl::DamageTextSize(int damage) {
    const int size = static_cast<int>(static_cast<float>(damage) / 999.f * 30.f) + 30;
    return std::clamp(size, 30, 45);
}

void TowerCtrl::on_start() {
    mDefatultHP = mHp;
    ShowHp();
    mStartGame = true;
}

void TowerCtrl::ShowHp() {
    if (mHPBar) {
        mHPBar->set_max_value(static_cast<float>(std::max(mDefatultHP, 1)));
        mHPBar->set_value(static_cast<float>(mHp));
    }
    if (mHpText) mHpText->set_text(std::to_string(mHp));
}

void TowerCtrl::StartGame() { mStartGame = true; }

void TowerCtrl::StartLvl(int lvl) {
    mHp = mDefatultHP = 500 * lvl + 2500;
    ShowHp();
}

void TowerCtrl::Restart() {
    // A fall still playing out (the castle hidden 1.2 s after it) and a shell still in the air
    // belong to the battle thrown away.
    stop_all_routines();
    cancel_call(&TowerCtrl::Explose);
    mHp = mDefatultHP;
    ShowHp();
    mIsAlive = true;
    if (mCastleObj) mCastleObj->set_active(true);
    if (mHPBar) mHPBar->entity().set_active(true);
}

void TowerCtrl::tick() {
    if (!mStartGame || mHp <= 0) return;
    if (mTimer >= mReloadSpeed) {
        // With nobody in range the reload stays full, so the first troop to step in is shot at once.
        const glm::vec3 pos = FindTarget();
        if (pos != glm::vec3(0.f)) {
            mTimer = 0.f;
            Fire(pos);
        }
    } else {
        mTimer += engine::Time::delta_time();
    }
    if (mSpawnLoadingBar && mReloadSpeed > 0.f) mSpawnLoadingBar->set_value(std::clamp(mTimer / mReloadSpeed, 0.f, 1.f));
}

glm::vec3 TowerCtrl::FindTarget() {
    // Only the player's troops are shot at, whichever side the tower stands on; the first in tag
    // order wins, not the nearest.
    engine::Entity* e = TargetSearch::Of(engine()).FirstTroopWithin(transform().position(), mRange, UnitArrays::Tag::Cell);
    return e ? e->transform().position() : glm::vec3(0.f);
}

void TowerCtrl::Fire(glm::vec3 pos) {
    if (mFireVFX) mFireVFX->play();
    if (mExploseVFX) {
        auto& t = mExploseVFX->transform();
        t.set_position({pos.x, t.position().y, pos.z});
    }
    call_after(&TowerCtrl::Explose, 2.f);
}

void TowerCtrl::Explose() {
    if (mExploseVFX) {
        if (auto* fx = mExploseVFX->get_component<engine::ParticleEffect>()) fx->play();
        if (auto* au = mExploseVFX->get_component<engine::AudioSource>(); au && au->clip) au->play();
    }
    CalculateDamage();
}

void TowerCtrl::CalculateDamage() {
    if (!mExploseVFX) return;
    const glm::vec3 center = mExploseVFX->transform().position();
    for (engine::Entity* e : BattlePhysics::Of(engine()).OverlapSphere(center, mHitRange, mCellLayer))
        if (BattleUnit* u = UnitOf(*e); u && u->IsTroop() && u->IsAlive())
            u->TakeHit({mDamage, center - e->transform().position(), true, 99});
}

void TowerCtrl::CastleTrigger(const char* trigger) {
    if (!mCastleObj) return;
    if (auto* a = mCastleObj->get_component<engine::anim::Animator>()) a->set_trigger(trigger);
}

void TowerCtrl::OnTakeDamage(int damage) {
    if (!mIsAlive) return;
    mHp = std::max(0, mHp - damage);
    if (mHPBar) mHPBar->set_value(static_cast<float>(mHp));
    if (mHpText) mHpText->set_text(std::to_string(mHp));
    CastleTrigger("takeDame");
    if (auto* txt = entity().get_component<CharTextVFXCtr>()) {
        // Appended rather than "-" + to_string: GCC 12 warns falsely (-Wrestrict) on that one.
        std::string shown(1, '-');
        shown += std::to_string(damage);
        txt->OnShowText(shown, DamageTextSize(damage), transform().position());
    }
    if (mHp > 0) return;
    // The fall is reported exactly once: mIsAlive closes the door on every later hit.
    mIsAlive = false;
    if (mSpawnLoadingBar) mSpawnLoadingBar->entity().set_active(false);
    if (mHPBar) mHPBar->entity().set_active(false);
    mOnDestroyed.invoke();
    start_routine(DoDestroy());
}

engine::Routine TowerCtrl::DoDestroy() {
    CastleTrigger("die");
    co_await engine::seconds(1.2);
    if (DeadVFX) DeadVFX->play();
    // The destruction sound belongs to the castle-defence mode's sound player; campaign towers
    // fall to their effect alone.
    if (mSoundPlayer && mDeadthSound) mSoundPlayer->play_one_shot(mDeadthSound);
    if (mCastleObj) mCastleObj->set_active(false);
    co_await engine::seconds(0.1);
    mOnFallen.invoke();
}
