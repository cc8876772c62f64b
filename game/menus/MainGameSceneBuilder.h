#pragma once
// Assembles the main scene "MainGame" from its layout data: the 3D scenery behind the map (with
// the idle chest), the main canvas "MainCanVas" with the map page, the stage popup, the stage
// list and the reward path, the resource counters (tag "PlayerInventory"), the loading screen,
// and the persistent objects "GameMng", "PopupMng", "SoundPlayer", "BgMusicPlayer", "OveltaAds"
// and "BattlefieldMng". A later load brings up copies of the kept objects that remove themselves,
// so the first main canvas, with its state, lives for the whole process.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "game/menus/MainGameSceneLayout.h"

class MainMenu;

class MainGameSceneBuilder {
public:
    static constexpr const char* SCENE = "MainGame";
    // The same scene with a panel opened over the map once it has started, for looking at them.
    static constexpr const char* BOSS_STAGE_PREVIEW = "MainGame.BossStage";
    static constexpr const char* REWARD_PATH_PREVIEW = "MainGame.RewardPath";
    static constexpr const char* SHOP_PREVIEW = "MainGame.Shop";
    static constexpr const char* CHEST_PREVIEW = "MainGame.Chest";

    // Template paths of the lists' entries.
    static constexpr const char* STAGE_ICON = "MainGame/StageIcon";
    static constexpr const char* ENEMY_ENTRY = "MainGame/EnemyEntry";
    static constexpr const char* REWARD_ENTRY = "MainGame/RewardEntry";
    static constexpr const char* LEVEL_ROW = "MainGame/LevelRow";
    static constexpr const char* REWARD_STEP_NORMAL = "MainGame/RewardStepNormal";
    static constexpr const char* REWARD_STEP_GOLD = "MainGame/RewardStepGold";
    static constexpr const char* REWARD_STAR = "MainGame/RewardStar";

    static void Add(engine::SceneCatalogue& scenes);
    // Builds the scene into the running engine; the main page of this load is returned (the kept
    // one's copy when the scene is loaded again, which removes itself).
    static MainMenu* Build(engine::Engine& engine, std::string_view layout = MainGameSceneLayout::RESOURCE);
    static void RegisterTemplates(engine::Engine& engine);
};
