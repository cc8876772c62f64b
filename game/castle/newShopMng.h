#pragma once
// The castle-defence mode's small shop panel: the coin and cash balances, and its close button back
// to the mode's main panel.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

class newShopMng : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> mCoinTxt, mCashTxt;

    void OnEnter();
    void OnExit();
    void UpdateUI();

    // Closed: the mode's main panel opens again.
    engine::Event<> closed;

protected:
    void on_start() override { UpdateUI(); }
};
