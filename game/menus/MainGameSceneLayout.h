#pragma once
// The main scene's layout data ("Scenes/MainGame"): the camera and sun of the 3D scenery behind the
// map, its ground and props, the idle chest, and the stage strip's winding path.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

struct MainGameSceneLayout {
    struct Prop {
        std::string model;
        glm::vec3 pos{0.f};
        float rot_y = 0.f;
        float scale = 1.f;
    };

    glm::vec3 camera_position{0.f, 10.f, -10.f}, camera_look_at{0.f};
    float camera_fov = 50.f;
    glm::vec3 light_euler{50.f, 30.f, 0.f};
    Prop ground;
    std::vector<Prop> props;
    Prop chest;
    std::string chest_animator;
    float strip_y = 0.f, strip_height = 700.f, strip_amplitude = 0.f, strip_period = 6.f;

    static constexpr std::string_view RESOURCE = "Scenes/MainGame";
    // Throws engine::ContentError naming the file and the key for anything missing or wrong.
    static MainGameSceneLayout Load(std::string_view resource = RESOURCE);
    static MainGameSceneLayout Parse(std::string_view text, const std::string& file);
};
