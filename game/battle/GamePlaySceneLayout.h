#pragma once
// The battle scene's layout data ("Scenes/GamePlaySence"): the ground and its lanes, the obstacle
// sets, the spawner places for every spawner count of each side, the formation slots, the camera,
// the skill settings and the booster buttons. Positions are x, z on the ground plane.
#include "game/battle/units/eBoosterType.h"

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct GamePlaySceneLayout {
    struct Box {
        glm::vec2 pos{0.f};
        glm::vec3 half{0.5f};
    };
    struct Lane {
        std::string name;
        float x = 0.f, from_z = 0.f, to_z = 0.f;
    };
    struct Booster {
        eBoosterType type = BOOST_NONE;
        eBoosterLevel level = BOOST_LEVEL_LOW;
        float value = 0.f;
    };

    std::string ground_name = "GroundObj";
    float ground_y = 0.f;
    glm::vec2 ground_min{0.f}, ground_max{0.f};
    std::vector<Lane> lanes;
    std::vector<std::vector<Box>> obstacle_sets;
    // Side ("Enemy", "Player") -> spawner count -> places.
    std::map<std::string, std::map<int, std::vector<glm::vec2>>> spawner_layouts;
    // Side -> formation id -> slots.
    std::map<std::string, std::vector<std::vector<glm::vec2>>> forms;
    glm::vec3 camera_position{0.f}, camera_look_at{0.f};
    // The sideways pan: the camera's x range and world units per canvas unit of drag.
    float camera_fov = 60.f, pan_min = 0.f, pan_max = 0.f, pan_speed = 0.01f;
    glm::vec3 boss_spawn{0.f};
    std::map<std::string, float> cooldowns;
    float lightning_range = 0.f, frozen_range = 0.f;
    std::vector<Booster> boosters;

    glm::vec3 World(glm::vec2 xz) const { return {xz.x, ground_y, xz.y}; }

    static constexpr std::string_view RESOURCE = "Scenes/GamePlaySence";
    static constexpr std::string_view SPAWNER_RESOURCE = "Scenes/SpawnerPosSetup";
    // Throws engine::ContentError naming the file and the key for anything missing or wrong.
    static GamePlaySceneLayout Load(std::string_view resource = RESOURCE, std::string_view spawners = SPAWNER_RESOURCE);
    static GamePlaySceneLayout Parse(std::string_view text, const std::string& file);
    // The spawner places: {"Enemy": {"Spw_<n>": [[x, z] * n]}, "Player": {...}}.
    void ParseSpawners(std::string_view text, const std::string& file);
};
