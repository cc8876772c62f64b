#pragma once
// The main scene's mode controller. Every load of "MainGame" makes a fresh one, which loads the
// player's data and the tables before anything of the scene starts, and before its first frame
// starts the services and moves a balance left by the old coin store into the inventory. It also
// runs the castle-defence mode: so far the chest of troop cards and the mode's coin display.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"

class ChestMenuCtrl;

class CastleDefenceMng : public engine::Behaviour {
public:
    // The one of the current main scene; not kept across loads.
    static CastleDefenceMng* Instance();

    // Moves the legacy "UserCoin" balance into the profile's coins, once: the key reads -1 after.
    // Returns the coins moved.
    static int MigrateLegacyCoins();
    // Shows a pending notice about a damaged save in the message popup; it stays pending while
    // there is no popup manager to show it.
    static bool ShowLoadNotice();

    // Scene-set parts of the castle-defence mode that the main scene has so far; an empty one is
    // skipped. The chest panel is found in the scene when it is not linked.
    engine::Ref<engine::Entity> mChestMenu;
    engine::Ref<engine::ui::Text> mCoinTxt, mCashTxt;

    int GetLvl() const { return mLevel; }
    int GetCoin() const { return mCoin; }
    int GetBattleCounter() const { return BattleCounter; }

    // The shop's chest pack: a normal chest, not from a battle.
    void OnBuyChest();
    // Re-reads the coins into the mode's display.
    void OnInventoryUpdate();
    // Back to the map after a castle battle: the interstitial count and the stage reports. The
    // mode's panels and castles join with the mode.
    void OnBattleEnded();

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    // The scene's chest panel (linked or found), listened to; nullptr when there is none.
    ChestMenuCtrl* LinkedChestMenu();
    // The same, made bare when the scene has none.
    ChestMenuCtrl* FindChestMenu();
    engine::Ref<ChestMenuCtrl> mLinkedChest;

    bool mIsDuplicate = false;
    int mCoin = 0;
    int mCash = 0;
    int mLevel = 1;
    int BattleCounter = 0;
};
