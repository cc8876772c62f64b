#pragma once
// The skirmish in the game window ("skirmish-500", "skirmish-2000", "skirmish-4000"): the battle at
// scale to watch, with the developer overlay (F3) showing its frame time and draw calls.
#include "engine/core/Behaviour.h"
#include "engine/core/SceneCatalogue.h"
#include "game/sim/Skirmish.h"

#include <memory>

// Runs the skirmish's part of each frame for the window's engine; the skirmish goes with it.
class SkirmishDirector : public engine::Behaviour {
public:
    std::unique_ptr<Skirmish> skirmish;

protected:
    void tick() override {
        if (skirmish) skirmish->Drive();
    }
    void on_destroy() override { skirmish.reset(); }
};

namespace SkirmishScene {
void Add(engine::SceneCatalogue& scenes);
}
