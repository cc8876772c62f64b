#pragma once
// The Infinity scene "InfinitiGameScene", built from its layout data in three parts the app
// assembles (game/app/InfinityBattleScene) as it does the campaign battle: the world
// (InfinityWorldBuilder), the portrait HUD (InfinityHudBuilder) and the controllers
// (InfinityControllersBuilder). This is what comes before them: the troop and formation tables, the
// troop and chest templates, the mode's tables and the navigation mesh of the open field.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinitySceneLayout.h"

struct InfinitySceneOptions {
    std::string layout{InfinitySceneLayout::RESOURCE};
    std::string config{InfinityConfig::RESOURCE};
    bool build_nav_mesh = true;
};

// What the three parts build from.
struct InfinitySceneSetup {
    InfinitySceneLayout layout;
    std::shared_ptr<const InfinityConfig> config;
};

class InfinitySceneBuilder {
public:
    static constexpr const char* SCENE = "InfinitiGameScene";

    // Outside the scene's build scope. Throws engine::ContentError for a bad layout or table.
    static InfinitySceneSetup Prepare(engine::Engine& engine, const InfinitySceneOptions& options = {});
    // The template of a chest model by type (0 normal, 1 rare, 2 epic): "Infinity/Chest_<type>".
    static std::string ChestTemplate(int type);
};
