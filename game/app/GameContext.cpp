#include "game/app/GameContext.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/features/DailyMissionSystem.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/UpdateInventory.h"

namespace {

// A bought shop pack's effects that only the scenes can have.
void WireShop(ShopMng& shop) {
    shop.chestPackBought.add([] {
        if (CastleDefenceMng* gp = CastleDefenceMng::Instance()) {
            gp->OnBuyChest();
        } else if (engine::Engine* eng = engine::Engine::current()) {
            // Outside the main scene (a headless run): the chest is still opened and its cards kept.
            engine::Entity* obj = eng->create(std::string(ChestMenuCtrl::OBJECT_NAME));
            auto* chest = obj->add_component<ChestMenuCtrl>();
            ChestMenuCtrl::SetMainScenePools(*chest);
            chest->OnEnter(eChestType::CHEST_NORMAL, false);
        } else {
            engine::log::error("chest pack: no engine to open the chest in");
        }
    });
    shop.specialTroopBought.add([](int troop) {
        GameMng* game = GameMng::Instance();
        if (!game) {
            // No app shell (a headless run): the troop is the purchase, so it is unlocked anyway.
            TroopDetailMenu::UnlockSpecialTroopInProfile(troop);
        } else if (troop == 7) {
            game->OnBuyGolem();
        } else if (troop == 50) {
            game->OnBuyWarMachine();
        } else {
            game->OnBuyDragon();
        }
    });
    shop.beginnerPackBought.add([] {
        if (GameMng* game = GameMng::Instance()) {
            game->OnBeginnerPurchased();
        } else {
            GameMng::MarkBeginnerPurchased();
        }
    });
    shop.itemGranted.add([](eITEM_ID, int) {
        if (CastleDefenceMng* gp = CastleDefenceMng::Instance()) gp->OnInventoryUpdate();
    });
}

}  // namespace

GameContext::GameContext(std::unique_ptr<AppServices> appServices) : mServices(std::move(appServices)) {
    DataEvents& events = mData.Events();
    // Every counter follows every change of the inventory (gains, spends, sets); spends then count
    // toward the missions.
    events.itemChanged.add(&UpdateInventory::FollowInventory);
    events.itemSpent.add([this](int itemId, int amount) { mFeatures.Missions().OnItemSpent(itemId, amount); });
    events.stageWon.add([this](int stage, bool firstWin, int starsBefore, int stars, int totalStars) {
        mServices.OnStageWon(stage, firstWin, starsBefore, stars, totalStars);
    });
    WireShop(mData.Shop());
}

GameContext::~GameContext() = default;
