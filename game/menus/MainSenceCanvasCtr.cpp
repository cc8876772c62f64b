/*
 * Does the same job as a single-instance canvas, but records the live one in a function-local
 * static reference instead of the engine's slot.
 */
#include "game/menus/MainSenceCanvasCtr.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace {
engine::Ref<MainSenceCanvasCtr>& Live() {
    static engine::Ref<MainSenceCanvasCtr> live;
    return live;
}
}  // namespace

MainSenceCanvasCtr* MainSenceCanvasCtr::Instance() { return Live().get(); }

void MainSenceCanvasCtr::on_create() {
    if (MainSenceCanvasCtr* live = Instance(); live && live != this) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    Live() = engine::Ref<MainSenceCanvasCtr>(this);
    entity().transform().root()->entity().keep_across_scenes();
}

void MainSenceCanvasCtr::on_destroy() {
    // Only the recorded instance clears the reference, so a duplicate going away leaves the
    // survivor registered.
    if (!mIsDuplicate && Instance() == this) Live().reset();
}
