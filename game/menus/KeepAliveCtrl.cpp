#include "game/menus/KeepAliveCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace {
engine::Ref<KeepAliveCtrl>& Live() {
    static engine::Ref<KeepAliveCtrl> live;
    return live;
}
}  // namespace

KeepAliveCtrl* KeepAliveCtrl::Instance() { return Live().get(); }

void KeepAliveCtrl::on_create() {
    if (KeepAliveCtrl* live = Instance(); live && live != this) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    Live() = engine::Ref<KeepAliveCtrl>(this);
    // Only a root can be kept; a holder placed under another object keeps that object's root.
    entity().transform().root()->entity().keep_across_scenes();
}

void KeepAliveCtrl::on_destroy() {
    if (!mIsDuplicate && Instance() == this) Live().reset();
}
