/*
 * Keeps the first main canvas alive across scene loads through the engine's shared single-instance
 * slot; a later copy fails its claim and destroys its own entity.
 */
#include "game/menus/MainSceneCanvasCtr.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/SingleInstance.h"

MainSceneCanvasCtr* MainSceneCanvasCtr::Instance() { return engine::SingleInstance<MainSceneCanvasCtr>::get(); }

void MainSceneCanvasCtr::on_create() {
    if (!engine::SingleInstance<MainSceneCanvasCtr>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().transform().root()->entity().keep_across_scenes();
}

void MainSceneCanvasCtr::on_destroy() {
    // A duplicate never held the slot, so it must not release it.
    if (!mIsDuplicate) engine::SingleInstance<MainSceneCanvasCtr>::release(engine(), *this);
}
