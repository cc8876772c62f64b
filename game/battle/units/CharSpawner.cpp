/*
 * Runs one spawn point: it holds which troop to make and at what level, counts time towards the
 * next one, and creates and sets up each unit. SetupAttribute must have supplied a valid troop and
 * level before anything can spawn, and SetSpawnStatus then starts the clock that tick advances.
 * Timed spawns and the two burst routines all end in SpawnChar. The boost value changes the speed
 * of the clock and also marks a spawner as busy or retired. RestartGame clears this state for a
 * new battle.
 */
#include "game/battle/units/CharSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "game/battle/units/BattleTrace.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

#include <algorithm>
#include <string>

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}

// Drops the tween already running on the transform first, so that two of them do not pull the
// scale to different sizes.
void ScaleTo(engine::Transform& t, float s, float duration) {
    engine::tween::kill(t);
    engine::tween::scale(t, s, duration).ease(engine::Ease::InBack);
}
}  // namespace

void CharSpawner::on_start() {
    mTower = entity().get_component<TowerCtrl>();
    if (engine::Entity* c = engine().find(mSpawnType == CELL ? "TheCommander" : "EnemyCommander"))
        mMyCommander = c->get_component<TheCommanderCtrl>();
    // Only a player's portal has a troop menu and a saved choice; for the other side no attribute
    // is loaded here.
    if (mSpawnType != CELL) return;

    const auto& armies = PlayerProfile::Instance().GetArmyProfile().GetListArmies();
    if (mListTroopUIContent) {
        auto& list = mListTroopUIContent->transform();
        // The army id doubles as the index of its menu entry. Ids outside 0 to 7, or past the last
        // child, are skipped, and entries of unowned armies are left as they are.
        for (const ArmyDefine& a : armies)
            if (a.ArmyId >= 0 && a.ArmyId <= 7 && a.ArmyId < list.child_count()) list.child(a.ArmyId)->entity().set_active(true);
    }
    // A portal with no saved choice starts with troop 0.
    OnPlayerTroopChange(engine::prefs().get_int(GlobalDefine::PortalSaveKey(mPortalId), 0));
}

void CharSpawner::SetupAttribute(const CharSpawnerAttribute& attribute) {
    mAttribute = attribute;
    if (mCurrentTroopImg)
        if (auto* img = mCurrentTroopImg->get_component<engine::ui::Image>())
            if (const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(mAttribute.CHAR_ID)) img->sprite = cfg->GetSpritePath();
    // Both bars stay hidden until SetSpawnStatus shows them.
    SetActive(mHpBar, false);
    SetActive(mLoadingBar, false);
}

TheCommanderCtrl* CharSpawner::GetCommander() const { return mMyCommander.get(); }

// An unowned troop is still accepted, at level 1, after a warning. The spawn interval is carried
// over from the current attribute, so a change of troop does not alter the portal's pace.
void CharSpawner::OnPlayerTroopChange(int troopID) {
    const ArmyDefine* army = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troopID);
    if (!army) engine::log::warn("CharSpawner: portal ", mPortalId, " asks for troop ", troopID, ", which the player does not own");
    const int level = army ? army->ArmyLevel : 1;
    SetupAttribute(CharSpawnerAttribute(troopID, level, mAttribute.mSpeedSpawn));
    SetActive(mTroopSelectionMenu, false);
    // Written under the same key that on_start reads, so the choice returns the next time the
    // portal starts.
    if (mSpawnType == CELL) engine::prefs().set_int(GlobalDefine::PortalSaveKey(mPortalId), troopID);
}

void CharSpawner::TroopSelectedStatusChange() {
    if (!mIsUnlocked || !mTroopSelectionMenu) return;
    mTroopSelectionMenu->set_active(!mTroopSelectionMenu->active_self());
}

void CharSpawner::SetUnLockStatus(bool isUnlocked, int unclockLvl) {
    mIsUnlocked = isUnlocked;
    if (mSpawnType == CELL) {
        if (isUnlocked) {
            SetActive(mTroopImg, true);
            SetActive(mLockImg, false);
            if (mVfx) {
                engine::tween::kill(mVfx->transform());
                engine::tween::scale(mVfx->transform(), 2.f, 0.7f);
            }
        } else {
            if (mVfx) mVfx->transform().set_local_scale(glm::vec3(0.7f));
            SetActive(mTroopImg, false);
            SetActive(mLockImg, true);
        }
    }
    // The label sits under the lock image's second child, hence the count check. A level of 0 or
    // less leaves the old text standing.
    if (unclockLvl > 0 && mLockImg && mLockImg->transform().child_count() > 1)
        if (auto* t = mLockImg->transform().child(1)->entity().get_component_in_children<engine::ui::Text>(true))
            t->set_text("Unlock lvl " + std::to_string(unclockLvl));
}

// The bars appear whichever value is passed; only a start also puts away the menu and the troop
// picture with its parent.
void CharSpawner::SetSpawnStatus(bool active) {
    mIsStartSpawn = active;
    SetActive(mHpBar, true);
    SetActive(mLoadingBar, true);
    if (active) {
        SetActive(mTroopSelectionMenu, false);
        if (mCurrentTroopImg) {
            mCurrentTroopImg->set_active(false);
            if (engine::Entity* p = mCurrentTroopImg->parent()) p->set_active(false);
        }
    }
}

void CharSpawner::RestartGame() {
    entity().set_active(true);
    mIsStartSpawn = false;
    // An opening burst or a tower's last burst still running, or the end of an old boost, belongs
    // to the battle being thrown away: left alone they would spawn into (or cut short a boost of)
    // the new one.
    stop_all_routines();
    cancel_call(&CharSpawner::ResetSpawnBoost);
    mIsAlive = true;
    mDestroyed = false;
    SetActive(mTroopSelectionMenu, false);
    if (mCurrentTroopImg) {
        mCurrentTroopImg->set_active(true);
        if (engine::Entity* p = mCurrentTroopImg->parent()) p->set_active(true);
    }
    if (auto* t = entity().get_component<TowerCtrl>()) t->Restart();
    // After the tower's restart, which shows its bar: before the start the field shows none.
    SetActive(mHpBar, false);
    SetActive(mLoadingBar, false);
    mSpawnBoost = 0.f;
    mTimer = 0.f;
    // A shrink begun by a retirement would otherwise go on after the reset and hide the effect and
    // canvas when it ends. The scale of 0.3 is the same resting size ResetSpawnBoost returns to.
    engine::tween::kill(transform());
    transform().set_local_scale(glm::vec3(0.3f));
    SetActive(mVfx, true);
    SetActive(mCanvas, true);
}

void CharSpawner::tick() {
    if ((mTower && !mTower->IsAlive()) || !mIsStartSpawn) return;
    if (mSpawnType == CELL && mMyCommander) {
        // The portals themselves carry the player's tag; they are not troops.
        const int portals = static_cast<int>(PlayerProfile::Instance().GetArmyProfile().GetListPortal().size());
        // Counted where they stand, without a list of them every frame.
        int troops = -portals;
        engine().for_each_with_tag(CELL_TAG, [&](engine::Entity*) { ++troops; });
        // At the limit the clock stops as well, so the wait resumes from where it stood once a
        // troop falls. The other side has no such limit.
        if (troops >= mMyCommander->LIMITTROOPS) return;
    }
    if (mTimer >= mAttribute.mSpeedSpawn) {
        mTimer = 0.f;
        SpawnChar();
    }
    if (mSpawnTimerBar && mAttribute.mSpeedSpawn > 0.f) mSpawnTimerBar->set_value(std::clamp(mTimer / mAttribute.mSpeedSpawn, 0.f, 1.f));
    const float dt = engine::Time::delta_time();
    // The boost is a share added to normal speed: 0.5 turns a 3 s interval into 2 s, and -1 holds
    // the clock still.
    mTimer = mTimer + dt + dt * mSpawnBoost;
}

// Returns null when the table has no such troop or level, and the bare entity when the template
// carries no character. Neither case reaches the commander.
engine::Entity* CharSpawner::SpawnChar() {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(mAttribute.CHAR_ID);
    const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(mAttribute.CHAR_LEVEL) : nullptr;
    if (!cfg || !attr) {
        engine::log::error("CharSpawner: no troop ", mAttribute.CHAR_ID, " at level ", mAttribute.CHAR_LEVEL, " in the troop table");
        return nullptr;
    }
    const int k = engine::Random::range(-15, 15);
    // Spreads troops sideways along world x by up to 1.5 units, in steps of a tenth: k = 7 gives
    // 0.7.
    const glm::vec3 pos = transform().position() + glm::vec3(static_cast<float>(k) / 10.f, 0.f, 0.f);
    engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), pos);
    auto* c = troop->get_component<CharacterBehavior>();
    if (!c) {
        engine::log::error("CharSpawner: template ", cfg->GetGamePrefabPath(), " has no CharactorBehavior");
        return troop;
    }
    c->SetUpAttribute(*attr);
    c->mTroopId = cfg->GetId();
    c->mIsNeedUpdateUI = true;
    if (mMyCommander) mMyCommander->Enlist(*c);
    c->mAtkType = TroopAtkTypeFromRange(attr->mAtkRange);
    c->SetupLevel(mAttribute.CHAR_LEVEL);
    const std::optional<TroopBuffs> buffs = mTroopBuffs ? mTroopBuffs() : std::nullopt;
    // With no buff source, or one that answers none, the troop has been enlisted but goes through
    // neither AddTroop nor ApplyBuffs. Buffs come last, after the attributes and level are set.
    if (!buffs) return troop;
    if (mMyCommander) mMyCommander->AddTroop(troop);
    if (troop->compare_tag(CELL_TAG)) c->ApplyBuffs(*buffs);
    return troop;
}

void CharSpawner::SpawnInstance(int totalTroops) { start_routine(DoSpawnInstance(totalTroops)); }

// Three troops arrive about 0.65, 0.90 and 1.15 s after the call. The burst calls SpawnChar
// directly, so neither the spawn timer nor the troop limit in tick holds it back.
engine::Routine CharSpawner::DoSpawnInstance(int totalTroop) {
    if (totalTroop <= 0) co_return;
    co_await engine::seconds(0.65);
    for (int i = 0; i < totalTroop; ++i) {
        if (i > 0) co_await engine::seconds(0.25);
        SpawnChar();
    }
}

void CharSpawner::ContinuousSpawnChar(int number) { start_routine(GenChar(number)); }

// Waits before each troop, the first included, so five take about 0.3 s. Like the opening burst,
// it passes by the limit in tick.
engine::Routine CharSpawner::GenChar(int numer) {
    for (int i = 0; i < numer; ++i) {
        co_await engine::seconds(0.06);
        SpawnChar();
    }
}

void CharSpawner::ActiveSpawnBoost(float rate, float time) {
    // One boost or slow-down at a time; a retired spawner stays retired.
    if (mSpawnBoost != 0.f) return;
    if (SpdBoostVFX)
        if (auto* fx = SpdBoostVFX->get_component<engine::ParticleEffect>()) fx->play();
    mSpawnBoost = rate;
    BattleTrace::Emit(
        rate > 0.f ? "boost_start" : "spawner_retired",
        {{"side", BattleTrace::Side(mSpawnType)}, {"rate", engine::json::from_float(rate)}, {"duration", engine::json::from_float(time)}});
    if (rate > 0.f) {
        ScaleTo(transform(), 0.4f, 0.3f);
    } else {
        engine::tween::kill(transform());
        engine::tween::scale(transform(), 0.1f, 1.3f).ease(engine::Ease::InBack).on_complete([this] {
            SetActive(mVfx, false);
            SetActive(mCanvas, false);
        });
        mIsAlive = false;
    }
    // A time of 0 schedules no end: the rate then stays in force, and blocks further boosts, until
    // RestartGame or a direct reset.
    if (time > 0.f) call_after(&CharSpawner::ResetSpawnBoost, time);
}

// Zeroing the rate is what lets the next boost in. The timer is left alone, so progress towards
// the next troop is kept, and the end is traced only for a speed-up, to pair with its boost_start.
void CharSpawner::ResetSpawnBoost() {
    if (mSpawnBoost > 0.f) BattleTrace::Emit("boost_end", {{"side", BattleTrace::Side(mSpawnType)}});
    mSpawnBoost = 0.f;
    if (mSpdBoostImg) mSpdBoostImg->entity().set_active(false);
    ScaleTo(transform(), 0.3f, 0.3f);
}
