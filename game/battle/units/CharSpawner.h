#pragma once
// One spawner tower of the campaign battlefield (the player's are the portals): produces a troop of
// its type and level every interval while it runs, hands it to its side's commander, and can be
// boosted, slowed into retirement, started, stopped and reset by the battlefield manager.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TroopBuffs.h"
#include "game/data/CharSpawnerAttribute.h"

#include <cstdint>

class TheCommanderCtrl;
class TowerCtrl;

class CharSpawner : public engine::Behaviour {
public:
    engine::Ref<TheCommanderCtrl> mMyCommander;
    engine::Ref<engine::Entity> mTroopSelectionMenu;
    engine::Ref<engine::Entity> mHpBar;
    engine::Ref<engine::Entity> mLoadingBar;
    engine::Ref<engine::Entity> mCurrentTroopImg;
    engine::Ref<engine::ui::Image> mSpdBoostImg;
    engine::Ref<engine::Entity> mVfx;
    engine::Ref<engine::Entity> mCanvas;
    float mTimer = 0.f;
    CharSpawnerAttribute mAttribute;
    bool mIsStartSpawn = false;
    float mSpawnBoost = 0.f;
    // Handed down by the battlefield manager that builds the spawner: what the battle adds to each
    // player troop. No answer: no battle behind the spawner, and its troops join no roster.
    TroopBuffsSource mTroopBuffs;
    engine::Ref<engine::ui::Slider> mSpawnTimerBar;
    engine::Ref<TowerCtrl> mTower;
    CharacterType mSpawnType = VIRUS;
    engine::Ref<engine::Entity> mListTroopUIContent;
    engine::Ref<engine::Entity> SpdBoostVFX;
    engine::Ref<engine::Entity> mTroopImg;
    engine::Ref<engine::Entity> mLockImg;
    std::int32_t mPortalId = 0;
    bool mIsAlive = true;
    bool mDestroyed = false;
    bool mIsUnlocked = true;

    void SetupAttribute(const CharSpawnerAttribute& attribute);
    void SetPortalId(int id) { mPortalId = id; }
    void SetUnLockStatus(bool isUnlocked, int unclockLvl);
    bool IsUnlocked() const { return mIsUnlocked; }
    void SetSpawnStatus(bool active);
    void RestartGame();
    void SpawnInstance(int totalTroops);
    engine::Routine DoSpawnInstance(int totalTroop);
    void ContinuousSpawnChar(int number);
    engine::Routine GenChar(int numer);
    void ActiveSpawnBoost(float rate, float time);
    void ResetSpawnBoost();
    // The tower is destroyed: the spawner is gone for good.
    void SetDead() {
        mIsAlive = false;
        mDestroyed = true;
    }
    // Standing and producing at full strength: neither destroyed nor retired.
    bool IsAlive() const { return mIsAlive; }
    // Destroyed, not only retired: a retired spawner (the enemy's at the end of its script) counts
    // as gone but still produces while its tower stands.
    bool IsDestroyed() const { return mDestroyed; }
    TheCommanderCtrl* GetCommander() const;
    void SetSpwanSpeed(float speed) { mAttribute.mSpeedSpawn = speed; }
    float GetSpawnSpd() const { return mAttribute.mSpeedSpawn; }
    void TroopSelectedStatusChange();
    void OnPlayerTroopChange(int troopID);

    // One troop of the configured type, set up and handed to the commander; the new troop's object.
    engine::Entity* SpawnChar();

protected:
    void on_start() override;
    void tick() override;
};
