/*
 * Drives an image's fill from a timer that StartReload arms and tick advances until RELOAD_TIME is
 * reached.
 */
#include "game/menus/ItemReloadCtrl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

void ItemReloadCtrl::on_start() {
    if (!mImage) mImage = entity().get_component<engine::ui::Image>();
}

void ItemReloadCtrl::StartReload() {
    if (!mImage) mImage = entity().get_component<engine::ui::Image>();
    Timer = 0.f;
    mIstartReload = true;
    if (mImage) mImage->set_fill_amount(0.f);
}

void ItemReloadCtrl::tick() {
    if (!mIstartReload) return;
    // At Timer 0.5 of 2 the fill is 0.25. A RELOAD_TIME of 0 goes straight to full and is never
    // divided by.
    if (RELOAD_TIME > Timer) {
        if (mImage) mImage->set_fill_amount(Timer / RELOAD_TIME);
    } else {
        Timer = 0.f;
        if (mImage) mImage->set_fill_amount(1.f);
        mIstartReload = false;
        return;
    }
    Timer += engine().clock().delta_time();
}
