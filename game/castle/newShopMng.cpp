/*
 * Fills in both balances before the panel becomes visible, and on closing hides the panel before
 * telling its listeners.
 */
#include "game/castle/newShopMng.h"

#include "game/castle/CastleCoins.h"

void newShopMng::OnEnter() {
    UpdateUI();
    entity().set_active(true);
}

void newShopMng::OnExit() {
    entity().set_active(false);
    closed.invoke();
}

void newShopMng::UpdateUI() {
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(CastleCoins::Get()));
    if (mCashTxt) mCashTxt->set_text(std::to_string(CastleCoins::GetCash()));
}
