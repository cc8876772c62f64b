#include "game/castle/FailMenu.h"

#include "engine/core/Entity.h"

void FailMenu::OnShow(int coin, int cash) {
    if (mCoin) mCoin->set_text(std::to_string(coin));
    if (mCash) mCash->set_text(std::to_string(cash));
    entity().set_active(true);
}

void FailMenu::OnExit() {
    // Closed once: a second press in the same frame must not count a second battle.
    if (!entity().active_self()) return;
    entity().set_active(false);
    battleEnded.invoke();
}
