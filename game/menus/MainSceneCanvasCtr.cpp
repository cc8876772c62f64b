#include "game/menus/MainSceneCanvasCtr.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"

namespace {
engine::Ref<MainSceneCanvasCtr>& Live() {
    static engine::Ref<MainSceneCanvasCtr> live;
    return live;
}
}  // namespace

MainSceneCanvasCtr* MainSceneCanvasCtr::Instance() { return Live().get(); }

void MainSceneCanvasCtr::on_create() {
    if (MainSceneCanvasCtr* live = Instance(); live && live != this) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    Live() = engine::Ref<MainSceneCanvasCtr>(this);
    entity().transform().root()->entity().keep_across_scenes();
}

void MainSceneCanvasCtr::on_destroy() {
    if (!mIsDuplicate && Instance() == this) Live().reset();
}
