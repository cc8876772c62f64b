#pragma once
// The Infinity entry of the main map as a page of the menus: the popup "InfinitiBattlePopup"
// (InfinityBattlePopup) with the best level, the Infinity gems, the shop's items (InfinityShopItem,
// from the mode's tables) and the button into the mode. This class builds it and gives it what a
// page needs here: its identity for the menu manager, the vertical slide of its node, the main map
// it returns to, and the counters and collect icons the shop's purchases show on.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "game/menus/MenuPage.h"

class InfinityBattlePopup;
class InfinityShopItem;
class MainMenu;

class InfinityPopupPage : public engine::Behaviour, public MenuPage {
public:
    // Builds the hidden popup on the main canvas. `onPlay` goes into the Infinity scene.
    static InfinityPopupPage* Create(engine::Engine& e, engine::Transform* canvas, MainMenu* main, std::function<void()> onPlay);

    void OnEnter() override;
    void OnExit() override;

    InfinityBattlePopup* Popup() const;
    // The shop's items, in the order of the mode's tables.
    std::vector<InfinityShopItem*> Items() const;

private:
    engine::Ref<InfinityBattlePopup> mPopup;
    std::vector<engine::Ref<InfinityShopItem>> mItems;
};
