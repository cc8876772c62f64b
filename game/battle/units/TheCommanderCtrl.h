#pragma once
// One side's commander: the roster of its troops, the spawned / living / dead counters with the
// living-count label, forming the whole side up in a formation and sending it back to the attack,
// and the death reports (formation refill, the registered callbacks, and the events the enemy AI and
// the battle screen listen to).
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "game/battle/units/CharacterType.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine::ui {
class Text;
}

class CharacterBehavior;

using TroopDieCallback = std::function<void()>;

class TheCommanderCtrl : public engine::Behaviour {
public:
    CharacterType mType = CELL;                           // scene
    engine::Ref<engine::Entity> mFormSetup;               // the side's start-up formation
    std::vector<engine::Ref<engine::Entity>> mListTroop;  // while in formation, entry k stands in slot k
    std::vector<int> mListTroopStatus;
    bool mIsActiveForm = false;
    int mFormActiveId = 0;
    int mTotalTroop = 0;
    int mTotalTroopDead = 0;
    int LIMITTROOPS = 100;                          // scene: the player's troop cap for the portals
    engine::Ref<engine::ui::Text> mPlayerTroopTxt;  // scene
    engine::Ref<engine::ui::Text> mEnemyTroopTxt;   // scene
    int mTotalPlayerTroop = 0;
    int mTotalEnemyTroop = 0;
    std::vector<TroopDieCallback> mListTroopDieCB;
    // Deaths of this side's troops count toward the kill mission; a mode whose kills are not
    // campaign kills (the Infinity mode) turns it off.
    bool mCountsKillMission = true;

    // For the floors above the roster (the enemy AI on the enemy's commander, the battle screen on
    // the player's), raised after the commander's own bookkeeping.
    engine::Event<> mOnAttackOrder;    // CommandAtk: the side was sent to the attack
    engine::Event<> mOnTroopCounted;   // a troop's removal was counted (counts and label updated)
    engine::Event<> mOnFormationLoss;  // a troop of the formation died (as it fell, and as it is removed)
    engine::Event<> mOnSpawnerLost;    // one of the side's spawners fell
    // A troop's removal was counted; the troop is still on the field (tagged, active) until the
    // end of the frame. The Infinity mode decides its levels' ends here.
    engine::Event<engine::Entity&> mOnTroopRemoved;

    // Takes a troop under command: from now on it reports its removal and a death in its formation
    // slot to this commander. Joining the roster is AddTroop.
    void Enlist(CharacterBehavior& troop);
    void AddTroop(engine::Entity* troop);
    void ActiveFrom(int formId);
    void CommandAtk();
    void InsertTroopToForm(engine::Entity* charTroop, int troopIndex, engine::Entity* form, int formID);
    void TroopDie(engine::Entity* troop, int troopIndex);
    void OnSpawnerDie();
    void OnTroopDieWhenInForm();
    void RegisterTroopDieCallback(TroopDieCallback cb) { mListTroopDieCB.push_back(std::move(cb)); }
    void RestartBattle();
    void UpdateCurrentNumOfTroop();
    void ResetTotalTroopUI();
    int GetTotalAliveTroop() const;
    void UpdateAtkSpdForAllTroop(float rate);
    int GetTotalTroop() const { return mTotalTroop; }
    int GetTotalEnemy() const { return mTotalEnemyTroop; }
    int GetDeadTroop() const { return mTotalTroopDead; }

    // Where troop number k of the roster stands in a formation: slot k mod c, one unit further
    // back per row (toward -z for the player, +z for the enemy).
    static glm::vec3 SlotPosition(engine::Entity& form, int k, CharacterType side);
    // The formations' parent object of a side: "PlayerForms" or "EnemyForms".
    static const char* FormsObjectName(CharacterType side);
    static constexpr const char* LABEL_SUFFIX = "/100";

protected:
    void on_start() override;

private:
    // The bookkeeping of a removal: counters, label, kill mission, formation refill.
    void CountTroopDeath(engine::Entity* troop, int troopIndex);
    engine::Entity* FormObject(int formId) const;
    void UpdateLabel();
};
