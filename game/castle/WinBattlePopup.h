#pragma once
// The castle-defence victory popup: the coins and cash the stage pays and, on chest stages, the
// chest. What it shows is granted and saved the moment it is shown, so closing the game on the popup
// loses nothing; a chest still to be opened is remembered in the save (PENDING_CHEST_KEY) until the
// chest panel has drawn and granted its cards.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

class ChestMenuCtrl;

class WinBattlePopup : public engine::Behaviour {
public:
    // Preference key of a won chest not opened yet: its type, or -1.
    static constexpr std::string_view PENDING_CHEST_KEY = "CastleChestPending";

    engine::Ref<engine::ui::Text> mCoin, mCash;
    engine::Ref<engine::Entity> mChestImg;  // with a child "Icon"
    std::string mNormalChestSprite = "Sprites/UI/chest_normal";
    std::string mRareChestSprite = "Sprites/UI/chest_rare";
    engine::Ref<ChestMenuCtrl> mChestmenu;
    int mCoindReward = 0;
    int mCashReward = 0;
    int mChestType = -1;

    void OnShow(int coin, int cash, int chestType);
    void OnExit();

    // Closed on a stage without a chest: the battle's business is over.
    engine::Event<> battleEnded;
    // The coins changed (the mode's coin display follows).
    engine::Event<> coinsChanged;

    // "+130": how the popup shows an amount won.
    static std::string Gain(int amount);

    static int PendingChest();
    static void ClearPendingChest();
};
