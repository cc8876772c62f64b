#pragma once
// The 3D scenery behind the main map: the camera, the light, the ground and props of the layout,
// the idle chest (its animator and controller).
#include "engine/core/Engine.h"
#include "game/menus/MainGameSceneLayout.h"

namespace engine {
class Camera;
}
class IdleChestCtrl;

struct MainGameWorld {
    engine::Entity* world = nullptr;  // "3DWorld": hidden with the main canvas during a battle
    engine::Camera* camera = nullptr;
    IdleChestCtrl* idleChest = nullptr;

    // Inside an engine build scope.
    static MainGameWorld Build(engine::Engine& e, const MainGameSceneLayout& layout);
};
