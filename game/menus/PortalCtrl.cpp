#include "game/menus/PortalCtrl.h"

#include "engine/ui/Graphic.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MenuPage.h"

void PortalCtrl::InitData(int level, float speed, int baseCost) {
    mLevel = level;
    mSpd = speed;
    mUpgradeCost = baseCost;
    Tint();
}

void PortalCtrl::UpdateUI() {
    if (mLevel >= MAX_LEVEL) return;
    Tint();
}

void PortalCtrl::Tint() {
    if (mPortalImage) mPortalImage->color = mLevel != 0 ? UNLOCKED_TINT : LOCKED_TINT;
}

bool PortalCtrl::IsStageLocked() const {
    // The battle's rule: the stages won so far are the ones before the next to play.
    return PlayerProfile::Instance().GetCurrentBattleID() - 1 < mUnlockLevel;
}

std::string PortalCtrl::UnlockCondition() const { return "Win stage " + std::to_string(mUnlockLevel) + " to unlock this portal"; }

void PortalCtrl::OnOpenDetailMenu() {
    if (IsStageLocked()) {
        LockedSlot::Refuse(entity(), UnlockCondition());
        return;
    }
    engine::Entity* popup = mDetailPopup.get();
    if (!popup) return;
    if (MenuPage* page = MenuPage::Of(popup)) {
        page->OnEnter();
    } else {
        popup->set_active(true);
    }
}
