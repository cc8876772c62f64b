#pragma once
// The Infinity scene's layout data ("Scenes/InfinitiGameScene"): the open field, where each side's
// troops come onto it and which way they face, both sides' formation slots, the camera, and the
// look of the three chests. Positions are x, z on the ground plane.
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct InfinitySceneLayout {
    struct Spawn {
        glm::vec2 pos{0.f};
        float yaw = 0.f;  // degrees about the vertical axis
    };
    struct Prop {  // scenery beside the field
        std::string model;
        glm::vec2 pos{0.f};
        float yaw = 0.f;
        float scale = 1.f;
    };
    struct Chest {
        std::string model = "Models/Props/Chest";
        std::string sprite = "Sprites/UI/chest_normal";
        glm::vec4 tint{1.f};
        float scale = 1.f;
    };

    std::string ground_name = "GroundObj";
    float ground_y = 0.f;
    glm::vec2 ground_min{0.f}, ground_max{0.f};
    Spawn player_spawn, enemy_spawn;
    // Side ("Player", "Enemy") -> formation id -> slots.
    std::map<std::string, std::vector<std::vector<glm::vec2>>> forms;
    glm::vec3 camera_position{0.f}, camera_look_at{0.f};
    float camera_fov = 60.f;
    std::array<Chest, 3> chests;  // normal, rare, epic
    std::vector<Prop> props;

    glm::vec3 World(glm::vec2 xz) const { return {xz.x, ground_y, xz.y}; }

    static constexpr std::string_view RESOURCE = "Scenes/InfinitiGameScene";
    // Throws engine::ContentError naming the file and the key for anything missing or wrong.
    static InfinitySceneLayout Load(std::string_view resource = RESOURCE);
    static InfinitySceneLayout Parse(std::string_view text, const std::string& file);
};
