#pragma once
// Runs a function once everything of its scene has started (on the scene's first frame), then
// removes itself: the preview scenes open a panel over their scene this way.
#include <functional>

#include "engine/core/Behaviour.h"

class OpenOnStart : public engine::Behaviour {
public:
    std::function<void()> open;

protected:
    void tick() override {
        if (open) open();
        destroy();
    }
};
