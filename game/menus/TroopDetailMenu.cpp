#include "game/menus/TroopDetailMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/services/AnalyticsMng.h"

bool TroopDetailMenu::UnlockSpecialTroopInProfile(int id) {
    PlayerProfile& profile = PlayerProfile::Instance();
    ArmyProfile& army = profile.GetArmyProfile();
    const bool existed = army.GetArmyDefineById(id) != nullptr;
    AnalyticsMng::Instance().LogUserUnlockTroop(id);
    if (!existed) army.AddTroopCards(id, 0);  // the entry, at level 0 with no card
    army.UnlockTroop(id);
    if (!profile.SaveProfile()) engine::log::error("troop ", id, ": unlocked, but the profile could not be saved");
    return existed;
}

void TroopDetailMenu::UnlockSpecialTroop(int id) {
    if (!UnlockSpecialTroopInProfile(id)) {
        mTroopId = id;
        if (entity().active_in_hierarchy()) {
            if (mUnlockRoutine.running()) stop_routine(mUnlockRoutine);
            mUnlockRoutine = start_routine(UnlockTroopProgress());
            return;
        }
    }
    InitTroopByID(id);
    PlayUpgradeEffect();
}

void TroopDetailMenu::InitTroopByID(int id) {
    mTroopId = id;
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
    if (mName && cfg) mName->set_text(cfg->GetName());
    if (mDescTxt && cfg) mDescTxt->set_text(cfg->GetDescription());
    const ArmyDefine* entry = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(id);
    const int level = entry && entry->ArmyLevel >= 1 ? entry->ArmyLevel : 0;
    if (mLevelTxt) mLevelTxt->set_text(std::to_string(level));
}

engine::Routine TroopDetailMenu::UnlockTroopProgress() {
    co_await engine::seconds(UNLOCK_REDRAW_DELAY);
    InitTroopByID(mTroopId);
    PlayUpgradeEffect();
    co_await engine::seconds(UNLOCK_EFFECT_TIME);
}
