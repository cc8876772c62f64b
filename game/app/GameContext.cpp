#include "game/app/GameContext.h"

#include "game/features/DailyMissionSystem.h"
#include "game/menus/UpdateInventory.h"
#include "game/services/AppServices.h"

GameContext::GameContext(std::unique_ptr<AppServices> appServices) : mServices(std::move(appServices)) {
    DataEvents& events = mData.Events();
    // A spend shows on the counters first, then counts toward the missions.
    events.itemSpent.add(&UpdateInventory::ShowSpend);
    events.itemSpent.add([this](int itemId, int amount) { mFeatures.Missions().OnItemSpent(itemId, amount); });
    events.stageWon.add([this](int stage, bool firstWin, int starsBefore, int stars, int totalStars) {
        mServices.OnStageWon(stage, firstWin, starsBefore, stars, totalStars);
    });
}

GameContext::~GameContext() = default;
