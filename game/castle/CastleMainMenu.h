#pragma once
// The castle-defence mode's main panel on its map: the play button that starts a castle battle,
// the mode's shop panel, the energy upgrade panel, and the ways to the troop page and back to the
// main map (the app answers those two).
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"

class newShopMng;
class EnergyMenuCtrl;

class CastleMainMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mMapObj;           // the map's decoration shown with the panel
    engine::Ref<engine::Entity> mActionPhaseMenu;  // the in-battle panel
    engine::Ref<newShopMng> mShop;
    engine::Ref<EnergyMenuCtrl> mEnergyMenu;

    void OnEnter();
    void OpenTroopMenu();
    void OpenShop();
    void OnOpenEneMune();
    void OnPlaybattle();
    void OnBackToMap();

    engine::Event<> playPressed;
    engine::Event<> troopMenuRequested;
    engine::Event<> mainMapRequested;

private:
    void Hide();
};
