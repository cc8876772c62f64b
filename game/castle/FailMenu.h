#pragma once
// The castle-defence defeat panel; its button goes back to the map.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

class FailMenu : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> mCoin, mCash;

    void OnShow(int coin, int cash);
    void OnExit();

    engine::Event<> battleEnded;
};
