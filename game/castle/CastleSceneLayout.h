#pragma once
// The castle-defence field and its panels' numbers, read from content/Scenes/CastleDefence.json:
// the ground, the two castles, where the player's troops leave and the enemy's waves come from,
// the obstacle sets, the boss templates, the troop buttons and the energy tables.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

struct CastleSceneLayout {
    static constexpr std::string_view RESOURCE = "Scenes/CastleDefence";

    struct Box {
        glm::vec2 pos{0.f};
        glm::vec3 half{1.f};
    };
    struct TroopButton {
        int troop = 0;
        int price = 50;
        int count = 1;
        float reload = 2.f;
    };

    float ground_y = 0.f;
    glm::vec2 ground_min{-8.f, 0.f}, ground_max{8.f, 40.f};
    glm::vec3 camera_position{0.f, 30.f, -9.f}, camera_look_at{0.f, 0.f, 18.f};
    float camera_fov = 55.f;
    glm::vec2 player_castle{0.f, 4.f};
    int player_castle_hp = 5000;
    float player_castle_radius = 2.f;
    glm::vec2 enemy_castle{0.f, 35.f};
    float enemy_castle_radius = 2.f;
    float enemy_reload = 5.f, enemy_range = 8.f, enemy_shell_range = 2.5f;
    int enemy_shell_damage = 30;
    glm::vec2 player_spawn{0.f, 7.f};
    std::vector<glm::vec2> enemy_spawns;
    std::vector<std::vector<Box>> obstacle_sets;
    std::vector<std::string> boss_templates;
    std::vector<TroopButton> troop_buttons;
    std::vector<int> energy_caps, energy_prices, start_by_level;
    std::vector<float> rate_by_level;

    glm::vec3 World(glm::vec2 xz) const { return {xz.x, ground_y, xz.y}; }

    // Throws engine::ContentError naming the file and the key.
    static CastleSceneLayout Load(std::string_view resource = RESOURCE);
    static CastleSceneLayout Parse(std::string_view text, const std::string& file);
};
