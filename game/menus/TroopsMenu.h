#pragma once
// The troops page (MENU_TROOP, "TroopMenu" under the main canvas): one card per troop type in the
// order 0-7, 50, 51, built at the first visit and redrawn at every later one, and the initial-troop
// chooser with the count a battle opens with and the button that buys one more (the price doubles).
// A card opens the troop's detail panel.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MenuPage.h"

class TroopsMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "TroopMenu";
    // Template paths of the page's entries.
    static constexpr const char* TROOP_CARD = "MainGame/TroopPreviewCard";
    static constexpr const char* INITIAL_TROOP_ENTRY = "MainGame/InitialTroopEntry";
    static constexpr glm::vec4 CHOSEN_TINT{0.3f, 1.f, 0.35f, 1.f};

    // Scene-set.
    std::string mTroopPrefab = TROOP_CARD;
    std::string mInitroopPref = INITIAL_TROOP_ENTRY;
    engine::Ref<engine::Entity> mListTroopObj, mListInitialTroop;
    engine::Ref<engine::ui::Text> mCurrentIniforTxt;
    engine::Ref<engine::ui::Button> mBuyInitTroopBtn;
    engine::Ref<engine::ui::Text> mInitTroopPriceTxt;
    engine::Ref<engine::Entity> mMainMenu;  // where leaving the page returns (the main map)

    void OnEnter() override;
    void OnExit() override;
    void InitTroops();
    // Rebuilds the chooser from the profile.
    void InitTroopInitial();
    // Bound to the buy-initial-troop button: one more initial troop when the coins exceed the price.
    void OnUpdateInitTroop();
    // After a choice in the chooser: the chooser and the count show it.
    void UpdateInitTroopUI(int troopID);
    // The portal menu's hook after a choice; the portals read the profile themselves.
    void UpdatePortalInfo() {}
    // The buy button's price and whether it is lit.
    void UpdateCostForUpdateInitTroop();

    bool IsBuilt() const { return mIsInitial; }

    // "Initial Troops: 5" (or 1 for a troop that enters alone).
    static std::string InitialTroopText();

    // The page (hidden) under `canvas`, its templates registered.
    static TroopsMenu* Create(engine::Engine& e, engine::Transform* canvas);
    static void RegisterTemplates(engine::Engine& e);

private:
    bool mIsInitial = false;
};
