#include "game/castle/CastleMainMenu.h"

#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/newShopMng.h"

void CastleMainMenu::OnEnter() {
    if (mMapObj) mMapObj->set_active(true);
    entity().set_active(true);
}

void CastleMainMenu::Hide() {
    if (mMapObj) mMapObj->set_active(false);
    entity().set_active(false);
}

void CastleMainMenu::OpenTroopMenu() {
    Hide();
    troopMenuRequested.invoke();
}

void CastleMainMenu::OpenShop() {
    if (mShop) mShop->OnEnter();
    Hide();
}

void CastleMainMenu::OnOpenEneMune() {
    if (mEnergyMenu) mEnergyMenu->OnEnter();
}

void CastleMainMenu::OnPlaybattle() {
    // One battle at a time: a second tap in the frame of the first finds the panel hidden.
    if (!entity().active_self()) return;
    if (mActionPhaseMenu) mActionPhaseMenu->set_active(true);
    entity().set_active(false);
    playPressed.invoke();
}

void CastleMainMenu::OnBackToMap() { mainMapRequested.invoke(); }
