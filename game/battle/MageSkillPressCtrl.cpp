/*
 * Forwards a press, with its skill id, to GamePlay if set.
 */
#include "game/battle/MageSkillPressCtrl.h"

#include "game/battle/GamePlay.h"

void MageSkillPressCtrl::on_pointer_down(const engine::ui::PointerData&) {
    if (mGamePlay) mGamePlay->OnChooseMageSkill(mSkillId);
}
