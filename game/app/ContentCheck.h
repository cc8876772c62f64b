#pragma once
// The content check behind `portal-legions check-content`: loads every shipped resource the way
// the game does and reports each fault as file, key and reason.
#include <filesystem>
#include <set>
#include <vector>

#include "game/data/ConfigJson.h"

class ContentCheck {
public:
    // Every troop, boss and formation id the game's code and menus name.
    static const std::vector<int>& RequiredTroopIds();
    static const std::vector<int>& RequiredFormIds();
    static constexpr int BOSS_ID_COUNT = 6;  // bosses 0..5
    // The shortest spawn interval of a spawner or portal: shorter ones spawn a troop every frame.
    static constexpr float MIN_SPAWN_INTERVAL = 0.1f;

    // Spawner counts the battle scene lays out when the content gives no layout resource
    // ("Scenes/SpawnerPosSetup": {"Enemy": {"Spw_1": [...], ...}, "Player": {...}}).
    static const std::set<int>& DefaultEnemyLayoutCounts();
    static const std::set<int>& DefaultPlayerLayoutCounts();

    // Checks the content folder; the content root is restored afterwards.
    static std::vector<ContentFault> Run(const std::filesystem::path& contentRoot);
};
