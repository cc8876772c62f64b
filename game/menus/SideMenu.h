#pragma once
// The badges on the main map's side buttons, recomputed every frame: finished daily missions
// waiting for their claim, and roulette spins at hand.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class SideMenu : public engine::Behaviour {
public:
    // Badge objects, each with a text child.
    engine::Ref<engine::Entity> DailyNotification;
    engine::Ref<engine::Entity> RouletteNotification;
    engine::Ref<engine::Entity> RankingNotification;

    void UpdateDailyNotification();
    void UpdateRouletteNotification();
    void UpdateRankingNotification() {}

    // What the badges count.
    static int CountClaimableMissions();
    static int CountSpins();

protected:
    void tick() override;

private:
    static void ShowBadge(engine::Entity* badge, int count);
};
