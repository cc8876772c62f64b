#pragma once
// The Infinity scene's world: the camera over the open field, the ground, the scenery beside it,
// both sides' formations, the places where each side's troops come onto the field, and the parent
// "GamePlayObjs" of the mode's controllers.
#include "engine/core/Engine.h"
#include "game/infinity/InfinitySceneBuilder.h"

namespace engine {
class Camera;
}

struct InfinityWorld {
    engine::Camera* camera = nullptr;
    engine::Entity* playerSpawn = nullptr;  // "SpawnTroopPos"
    engine::Entity* enemySpawn = nullptr;   // "SpawnEnemyPos"
    engine::Entity* gamePlayObjs = nullptr;
};

class InfinityWorldBuilder {
public:
    static constexpr int GROUND_LAYER = 12;

    // Inside the scene's build scope.
    static InfinityWorld Build(engine::Engine& engine, const InfinitySceneSetup& setup);
};
