/*
 * Credits what a won stage pays at the moment it is shown, then hands control on when closed.
 * OnShow stores and displays the amounts, adds them to the balances and records any chest in the
 * preferences; OnExit either ends the battle or enters the chest panel.
 */
#include "game/castle/WinBattlePopup.h"

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "game/castle/CastleCoins.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/castle/eChestType.h"

int WinBattlePopup::PendingChest() { return engine::prefs().get_int(PENDING_CHEST_KEY, -1); }

void WinBattlePopup::ClearPendingChest() { engine::prefs().set_int(PENDING_CHEST_KEY, -1); }

std::string WinBattlePopup::Gain(int amount) {
    // A negative amount brings its own minus sign from std::to_string; zero reads "+0".
    std::string s = amount < 0 ? "" : "+";
    s += std::to_string(amount);
    return s;
}

void WinBattlePopup::OnShow(int coin, int cash, int chestType) {
    mCoindReward = coin;
    mCashReward = cash;
    mChestType = chestType;
    if (mCoin) mCoin->set_text(Gain(coin));
    if (mCash) mCash->set_text(Gain(cash));
    if (engine::Entity* chest = mChestImg.get()) {
        chest->set_active(chestType >= 0);
        if (engine::Transform* icon = chest->transform().find("Icon"))
            if (auto* img = icon->entity().get_component<engine::ui::Image>())
                img->sprite = chestType == static_cast<int>(eChestType::CHEST_RARE) ? mRareChestSprite : mNormalChestSprite;
    }
    // Granted now, both figures: the cash shown is the player's too.
    CastleCoins::AddCash(cash);
    CastleCoins::Set(CastleCoins::Get() + coin);
    // A stage without a chest writes nothing here, so one still pending from an earlier win stays
    // recorded.
    if (chestType >= 0) engine::prefs().set_int(PENDING_CHEST_KEY, chestType);
    coinsChanged.invoke();
    entity().set_active(true);
}

void WinBattlePopup::OnExit() {
    entity().set_active(false);
    if (mChestType < 0) {
        battleEnded.invoke();
        return;
    }
    const auto type = static_cast<eChestType>(mChestType);
    mChestType = -1;
    if (ChestMenuCtrl* chest = mChestmenu.get()) {
        chest->OnEnter(type, true);
    } else {
        // No panel to open it in: the battle still ends, and the chest waits in the save.
        battleEnded.invoke();
        return;
    }
    // Reached only after the chest panel's OnEnter has returned; the record must not be dropped
    // before that.
    ClearPendingChest();
}
