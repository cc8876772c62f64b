#pragma once
// The main scene's canvas "MainCanVas": the map page with its counters (tag "PlayerInventory"),
// reward-path bar, stage strip, side buttons and page bar, and the panels over it (the stage popup,
// the reward path, the stage list, the settings, the shop, the commander and formation pages, the
// portals with their popup, the troop detail and the chest panel).
// Built from the scene's layout data; what the buttons do beyond the menus is handed in by the
// scene's builder.
#include <string_view>

#include "engine/core/Engine.h"
#include "game/menus/MainGameSceneLayout.h"

class ChestMenuCtrl;
namespace engine::ui {
class Button;
}
class GameLevelInfo;
class InfinityPopupPage;
class MainMenu;
class MenuMng;
class PortalPopup;
namespace engine::ui {
class Button;
}
class SettingMenu;
struct MainGameWorld;

struct MainGameHud {
    // Template paths of the lists' entries.
    static constexpr const char* STAGE_ICON = "MainGame/StageIcon";
    static constexpr const char* ENEMY_ENTRY = "MainGame/EnemyEntry";
    static constexpr const char* REWARD_ENTRY = "MainGame/RewardEntry";
    static constexpr const char* LEVEL_ROW = "MainGame/LevelRow";
    static constexpr const char* REWARD_STEP_NORMAL = "MainGame/RewardStepNormal";
    static constexpr const char* REWARD_STEP_GOLD = "MainGame/RewardStepGold";
    static constexpr const char* REWARD_STAR = "MainGame/RewardStar";

    engine::Entity* canvas = nullptr;
    MainMenu* main = nullptr;
    MenuMng* menus = nullptr;
    GameLevelInfo* stagePopup = nullptr;
    SettingMenu* settings = nullptr;  // nullptr when the build has no settings popup
    ChestMenuCtrl* chest = nullptr;
    engine::ui::Button* castleBtn = nullptr;  // opens the castle-defence mode
    InfinityPopupPage* infinity = nullptr;    // the Infinity entry; the app hands it the way into the mode
    engine::Entity* portalList = nullptr;     // "PortalList": one PortalCtrl per child
    PortalPopup* portalPopup = nullptr;
    engine::ui::Button* portalsButton = nullptr;  // opens the portals panel

    // Inside an engine build scope, after the world.
    static MainGameHud Build(engine::Engine& e, const MainGameSceneLayout& layout, const MainGameWorld& world);
    static void RegisterTemplates(engine::Engine& e);
};
