#pragma once
// The chest in the main map's 3D world that opens the idle reward: tapping it plays its opening,
// a burst, then the reward menu; closing the menu closes the chest again.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleEffect;
}

class IdleChestCtrl : public engine::Behaviour {
public:
    static constexpr float VFX_DELAY = 0.2f;
    static constexpr float MENU_DELAY = 0.5f;  // after the burst

    engine::Ref<engine::ParticleEffect> mOpenVFX;
    // Opens the idle reward's menu once the chest has burst open (the main map hands it down).
    std::function<void()> mOpenMenu;

    // Bound to tapping the chest.
    void OnOpen();
    // Trigger "Close" on the chest's state machine; the main map calls it when a panel closes.
    void OnClose();

private:
    void PlayOpenVFX();
    void OpenMenu();
};
