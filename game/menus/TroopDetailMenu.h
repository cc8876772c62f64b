#pragma once
// The troop detail panel ("TroopDetailMenu" under the main canvas). So far it carries what the shop
// needs: unlocking the special troops 7, 50 and 51 that their packs buy; the stats, the upgrade
// button and the 3D viewer join with the troop pages.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class TroopDetailMenu : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "TroopDetailMenu";
    static constexpr float UNLOCK_REDRAW_DELAY = 1.2f;
    static constexpr float UNLOCK_EFFECT_TIME = 1.f;

    // Scene-set texts; an empty one is skipped.
    engine::Ref<engine::ui::Text> mName, mLevelTxt, mDescTxt;

    void OnUnlockGolem() { UnlockSpecialTroop(7); }
    void UnlockWarMachine() { UnlockSpecialTroop(50); }
    void UnlockDragon() { UnlockSpecialTroop(51); }
    // Unlocks a troop without taking cards or currency, saves, and redraws the panel for it.
    void UnlockSpecialTroop(int id);
    // Fills the panel with a troop.
    void InitTroopByID(int id);

    int GetTroopId() const { return mTroopId; }
    bool IsUnlockSequenceRunning() const { return mUnlockRoutine.running(); }

    // The profile's part of a special unlock: reports it, unlocks the troop at level 1 and saves.
    // A troop the profile has never seen gets its entry first: the player paid for it, and an
    // unlock that only works on an existing entry would keep the coins and give nothing. Returns
    // whether the troop had an entry before.
    static bool UnlockSpecialTroopInProfile(int id);

private:
    engine::Routine UnlockTroopProgress();
    void PlayUpgradeEffect() {}  // the 3D viewer's effect comes with the troop pages

    int mTroopId = 0;
    engine::RoutineHandle mUnlockRoutine;
};
