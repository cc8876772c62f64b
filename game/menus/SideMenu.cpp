/*
 * Counts claimable missions and roulette spins afresh on every tick and turns each count into a
 * badge showing the number. The counts are static and read shared systems, so they can be had
 * without a SideMenu object.
 */
#include "game/menus/SideMenu.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/features/DailyMissionSystem.h"
#include "game/features/RouletteSystem.h"

void SideMenu::tick() {
    UpdateDailyNotification();
    UpdateRouletteNotification();
    UpdateRankingNotification();
}

int SideMenu::CountClaimableMissions() {
    int n = 0;
    for (const auto& m : GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission)
        if (m.IsComplete() && !m.mClaimed) ++n;
    return n;
}

int SideMenu::CountSpins() {
    const auto& c = RouletteSystem::Instance().GetConfig();
    return c.mTotalSpin + c.mFreeSpin;
}

// An unset badge is skipped, and a count of zero or less hides it without touching its text.
void SideMenu::ShowBadge(engine::Entity* badge, int count) {
    if (!badge) return;
    badge->set_active(count > 0);
    if (count <= 0) return;
    if (auto* t = badge->get_component_in_children<engine::ui::Text>(true)) t->set_text(std::to_string(count));
}

void SideMenu::UpdateDailyNotification() { ShowBadge(DailyNotification.get(), CountClaimableMissions()); }

void SideMenu::UpdateRouletteNotification() { ShowBadge(RouletteNotification.get(), CountSpins()); }
