#pragma once
// A small 3D stage for a menu's viewer: a camera that draws into a texture of its own (shown by a
// UI image through that texture's name), a floor and whatever the viewer puts on it. Stages stand
// far from the scenery and their models sit on a layer the scenery's camera leaves out, so neither
// shows in the other.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

struct PreviewStage {
    static constexpr int LAYER = 20;
    static constexpr std::uint32_t LAYER_BIT = 1u << LAYER;

    struct Setup {
        std::string texture;  // the render texture's name
        glm::vec3 origin{0.f};
        glm::vec3 eye{0.f, 2.f, 6.f};   // from the origin
        glm::vec3 look{0.f, 1.f, 0.f};  // from the origin
        float fov = 35.f;
        glm::ivec2 size{512, 512};
        glm::vec4 clear{0.16f, 0.2f, 0.3f, 1.f};
        std::string floor;  // model path, empty for none
        float floorScale = 1.f;
    };

    engine::Entity* root = nullptr;
    engine::Camera* camera = nullptr;

    // Inside an engine build scope.
    static PreviewStage Build(engine::Engine& e, const std::string& name, const Setup& setup);
    // A model on the stage's layer, placed in its parent's space.
    static engine::Entity* Model(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& model,
                                 glm::vec3 pos = glm::vec3(0.f), float yawDegrees = 0.f, float scale = 1.f);
};
