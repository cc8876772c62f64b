/*
 * Hides the popup, then reports the closing to BattlefieldMng; if that isn't found, only the
 * hiding happens.
 */
#include "game/battle/NewSkillUnlockedCtrl.h"

#include "engine/core/Engine.h"
#include "game/battle/BattlefieldMng.h"

void NewSkillUnlockedCtrl::OnOKClick() {
    entity().set_active(false);
    if (engine::Entity* m = engine().find("BattlefieldMng"))
        if (auto* mng = m->get_component<BattlefieldMng>()) mng->OnNewSkillPopupClosed();
}
