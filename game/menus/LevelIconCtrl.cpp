#include "game/menus/LevelIconCtrl.h"

#include "game/menus/LevelMenu.h"

void LevelIconCtrl::OnClick() {
    if (LevelMenu* menu = mLevelMenu.get()) menu->ShowLevelInfo(mLevelId);
}
