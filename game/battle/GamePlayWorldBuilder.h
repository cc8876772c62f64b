#pragma once
// The battle scene's world: the camera with its sideways pan, the ground the mage skills aim at,
// the lanes, the obstacle sets, the spawner places of every spawner count, the stage's object
// " GameLevel" the spawners stand under, both sides' formations, and the mage skills' effects.
#include "engine/core/Engine.h"
#include "engine/physics/Shapes.h"
#include "game/battle/GamePlaySceneBuilder.h"

namespace engine {
class Camera;
}

struct GamePlayWorld {
    engine::Camera* camera = nullptr;
    engine::Entity* obstacles = nullptr;  // one child per obstacle set, all hidden
    engine::Entity* lightningVfx = nullptr;
    engine::Entity* frostVfx = nullptr;
};

class GamePlayWorldBuilder {
public:
    static constexpr int GROUND_LAYER = 12;
    static constexpr engine::physics::LayerMask GROUND_MASK = engine::physics::layer_bit(GROUND_LAYER);

    // Inside the scene's build scope.
    static GamePlayWorld Build(engine::Engine& engine, const GamePlaySceneSetup& setup);
};
