#include "game/menus/KeepAliveCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/SingleInstance.h"

KeepAliveCtrl* KeepAliveCtrl::Instance() { return engine::SingleInstance<KeepAliveCtrl>::get(); }

void KeepAliveCtrl::on_create() {
    if (!engine::SingleInstance<KeepAliveCtrl>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    // Only a root can be kept; a holder placed under another object keeps that object's root.
    entity().transform().root()->entity().keep_across_scenes();
}

void KeepAliveCtrl::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<KeepAliveCtrl>::release(engine(), *this);
}
