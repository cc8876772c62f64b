#include "game/menus/PortalCtrl.h"

#include "engine/ui/Graphic.h"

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
