#include "game/castle/CastleDefenceMng.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Preferences.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"
#include "game/data/eITEM_ID.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

CastleDefenceMng* CastleDefenceMng::Instance() { return engine::SingleInstance<CastleDefenceMng>::get(); }

void CastleDefenceMng::on_create() {
    if (!engine::SingleInstance<CastleDefenceMng>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }

    // Before any object of the scene starts: every page reads the profile and the tables.
    engine::log::info("LoadData profile ");
    PlayerProfile::Instance().LoadData();
    ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    // Read here already: a chest opened before the first frame draws with this stage's rates.
    mLevel = engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1);
}

void CastleDefenceMng::on_start() {
    // Loaded once per process: every load of "MainGame" comes here, and the list is appended to.
    if (!ShopMng::Instance().IsInitDone()) ShopMng::Instance().InitShop();
    AnalyticsMng::Instance().Init();
    MigrateLegacyCoins();
    ShowLoadNotice();
    LinkedChestMenu();

    // The castle-defence mode's start, as far as its parts are in the scene.
    mCoin = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND);
    mCash = engine::prefs().get_int(GlobalDefine::PREF_USER_CASH, 0);
    mLevel = engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1);
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(mCoin));
    if (mCashTxt) mCashTxt->set_text(std::to_string(mCash));
}

ChestMenuCtrl* CastleDefenceMng::LinkedChestMenu() {
    ChestMenuCtrl* chest = mChestMenu ? mChestMenu->get_component<ChestMenuCtrl>() : nullptr;
    if (!chest) chest = engine().find_object_of_type<ChestMenuCtrl>(true);
    if (chest && mLinkedChest.get() != chest) {
        // A chest won in a castle battle ends that battle's business when it is closed.
        mLinkedChest = chest;
        chest->battleChestClosed.add([self = engine::Ref<CastleDefenceMng>(this)] {
            if (self) self->OnBattleEnded();
        });
    }
    return chest;
}

ChestMenuCtrl* CastleDefenceMng::FindChestMenu() {
    if (ChestMenuCtrl* chest = LinkedChestMenu()) return chest;
    // Coins are already spent on the pack: a scene without the panel still gets the cards.
    engine::log::warn("BuyChest: no chest panel in the scene; the cards are granted without being shown");
    engine::Entity* obj = engine().create(std::string(ChestMenuCtrl::OBJECT_NAME));
    auto* chest = obj->add_component<ChestMenuCtrl>();
    ChestMenuCtrl::SetMainScenePools(*chest);
    mChestMenu = obj;
    return LinkedChestMenu();
}

void CastleDefenceMng::OnBuyChest() {
    FindChestMenu()->OnEnter(eChestType::CHEST_NORMAL, false);
    AnalyticsMng::Instance().LogEvent("BuyChest", "Lvl", mLevel);
    OnInventoryUpdate();
}

void CastleDefenceMng::OnInventoryUpdate() {
    mCoin = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND);
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(mCoin));
}

void CastleDefenceMng::OnBattleEnded() {
    ++BattleCounter;
    GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    if (ads && ads->IsInterAdsReady() && BattleCounter >= AnalyticsMng::Instance().mNumOflvlShowAds) {
        BattleCounter = 0;
        engine::Engine* eng = &engine();
        ads->ShowInterAds([eng] { eng->clock().set_time_scale(1.f); });
    }
    AnalyticsMng::Instance().LogCastleWinLvl(mLevel);
}

void CastleDefenceMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<CastleDefenceMng>::release(engine(), *this);
}

int CastleDefenceMng::MigrateLegacyCoins() {
    const int coins = engine::prefs().get_int(GlobalDefine::PREF_USER_COIN, 0);
    if (coins < 1) return 0;
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inventory = profile.GetInventoryProfile();
    const bool hadRow = inventory.GetItemDefByID(ITEM_COIND) != nullptr;
    const int before = inventory.GetQuantityById(ITEM_COIND);
    inventory.AddItem(ITEM_COIND, coins);
    // The key is cleared only once the coins are safely in the save, so a failed write moves them
    // again at the next start instead of losing them.
    if (!profile.SaveProfile()) {
        engine::log::error("legacy coins: the profile could not be saved; \"", GlobalDefine::PREF_USER_COIN,
                           "\" is kept for the next start");
        // Taken back quietly: this is no spending of the player's.
        if (hadRow) inventory.AdjustNumOfItem(ITEM_COIND, before);
        return 0;
    }
    engine::prefs().set_int(GlobalDefine::PREF_USER_COIN, -1);
    return coins;
}

bool CastleDefenceMng::ShowLoadNotice() {
    if (!Popups::Available()) return false;
    std::optional<std::string> notice = PlayerProfile::TakeLoadNotice();
    if (!notice) return false;
    return Popups::Show(std::move(*notice), POPUP_CONFIRM);
}
