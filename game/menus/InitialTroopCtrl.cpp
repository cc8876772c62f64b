/*
 * Sends a tap on a locked troop to its detail panel, and stores an unlocked one in the profile
 * before it tells the page.
 */
#include "game/menus/InitialTroopCtrl.h"

#include <utility>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TroopProgress.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/TroopMenuNames.h"

void InitialTroopCtrl::Init(ChosenFn onChosen, int id, bool unlocked) {
    mOnChosen = std::move(onChosen);
    mId = id;
    mIsUnlocked = unlocked;
    ApplyLock();
}

void InitialTroopCtrl::ApplyLock() {
    if (engine::Transform* lock = entity().transform().find(LOCK_PANEL)) lock->entity().set_active(!mIsUnlocked);
}

void InitialTroopCtrl::OnClick() {
    if (!mIsUnlocked) {
        engine::Transform* canvas = entity().transform().root();
        engine::Transform* panel = canvas->find(TroopMenuNames::DETAIL_PANEL);
        auto* detail = panel ? panel->entity().get_component<TroopDetailMenu>() : nullptr;
        // Checked before the troops page is hidden, so a canvas without the detail panel keeps its
        // page on screen.
        if (!detail) return;
        if (engine::Transform* page = canvas->find(TroopMenuNames::TROOP_PAGE)) page->entity().set_active(false);
        panel->entity().set_active(true);
        detail->OnEnter(mId);
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    if (!TroopProgress::ChooseInitialTroop(profile, mId)) return;  // already the choice
    // A failed save is only logged: the choice still holds in the profile in memory, and the page
    // is told all the same.
    if (!profile.SaveProfile()) engine::log::error("initial troop ", mId, ": chosen, but the profile could not be saved");
    if (mOnChosen) mOnChosen(mId);
}
