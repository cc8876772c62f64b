#pragma once
// A mage skill button: aiming starts when the finger goes down on it (not on release, as a plain
// button would), so the player drags straight out to the target and lifts there.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/PointerHandler.h"

class GamePlay;

class MageSkillPressCtrl : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    engine::Ref<GamePlay> mGamePlay;
    int mSkillId = 1;  // 1 lightning, 2 frost

    bool handles_press() const override { return true; }
    void on_pointer_down(const engine::ui::PointerData&) override;
};
