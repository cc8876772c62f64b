#pragma once
// The castle-defence scene's canvas: the balances along the top, the mode's main panel on its map,
// the battle panel (energy bar, its upgrade and the troop buttons), the victory popup, the defeat
// panel, the mode's shop panel, the energy upgrade panel and the chest panel. Built from the
// scene's layout data; the controller is linked to these parts by the scene's builder.
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/castle/CastleSceneLayout.h"

class CastleMainMenu;
class ChestMenuCtrl;
class EnergyCtrl;
class EnergyMenuCtrl;
class FailMenu;
class WinBattlePopup;
class newShopMng;

struct CastlePanels {
    engine::Entity* canvas = nullptr;
    CastleMainMenu* mainMenu = nullptr;
    engine::Entity* apMenu = nullptr;
    engine::Entity* troopButtons = nullptr;  // its children carry the troop buttons
    EnergyCtrl* energy = nullptr;
    EnergyMenuCtrl* energyMenu = nullptr;
    WinBattlePopup* win = nullptr;
    FailMenu* fail = nullptr;
    newShopMng* shop = nullptr;
    ChestMenuCtrl* chest = nullptr;
    engine::ui::Text *coinTxt = nullptr, *cashTxt = nullptr, *stageTxt = nullptr, *lvlTxt = nullptr, *waveTxt = nullptr;
    engine::Entity *chestIcon = nullptr, *bossIcon = nullptr;
    engine::ui::Button *playBtn = nullptr, *mapBtn = nullptr;

    // Inside an engine build scope.
    static CastlePanels Build(engine::Engine& e, const CastleSceneLayout& layout);
};
