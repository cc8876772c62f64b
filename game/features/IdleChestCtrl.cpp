#include "game/features/IdleChestCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/fx/ParticleEffect.h"

void IdleChestCtrl::OnOpen() {
    // A second tap while the lid is opening would open the panel twice.
    if (is_call_pending(&IdleChestCtrl::PlayOpenVFX) || is_call_pending(&IdleChestCtrl::OpenMenu)) return;
    if (auto* a = entity().get_component<engine::anim::Animator>()) {
        // Every panel that closes over the map closes the chest, opened or not; a "Close" left
        // waiting from such a return would shut the lid the moment it opens.
        a->reset_trigger("Close");
        a->set_trigger("Open");
    }
    call_after(&IdleChestCtrl::PlayOpenVFX, VFX_DELAY);
}

void IdleChestCtrl::PlayOpenVFX() {
    if (auto* fx = mOpenVFX.get()) fx->play();
    call_after(&IdleChestCtrl::OpenMenu, MENU_DELAY);
}

void IdleChestCtrl::OpenMenu() {
    if (mOpenMenu) mOpenMenu();
}

void IdleChestCtrl::OnClose() {
    if (auto* a = entity().get_component<engine::anim::Animator>()) a->set_trigger("Close");
}
