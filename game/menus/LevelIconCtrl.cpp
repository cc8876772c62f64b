#include "game/menus/LevelIconCtrl.h"

void LevelIconCtrl::OnClick() {
    if (mOnClick) mOnClick(mLevelId);
}
