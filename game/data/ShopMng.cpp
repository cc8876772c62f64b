#include "game/data/ShopMng.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Current.h"
#include "engine/io/Resources.h"
#include "game/app/GameMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/TroopDetailMenu.h"

ShopMng& ShopMng::Instance() { return engine::Current<ShopMng>::get("shop"); }

std::vector<ShopPackDefine> ShopMng::Parse(std::string_view text, const std::string& file, std::vector<ContentFault>* faults) {
    const ConfigNode root = ConfigNode::Parse(text, file, faults);
    std::vector<ShopPackDefine> packs;
    for (const ConfigNode& p : root["Packs"].Items()) {
        ShopPackDefine pack;
        pack.mStoreProductId = p["storePackId"].String();
        pack.mDescription = p["desc"].String();
        for (const ConfigNode& it : p["items"].Items())
            pack.mListItem.emplace_back(static_cast<eITEM_ID>(it["id"].Int()), it["value"].Int());
        packs.push_back(std::move(pack));
    }
    return packs;
}

void ShopMng::InitShop() {
    const std::string file = std::string(ConfigFilePath) + ".json";
    try {
        std::vector<ContentFault> faults;
        std::vector<ShopPackDefine> packs = Parse(engine::resources::text(ConfigFilePath), file, &faults);
        for (const ContentFault& f : faults) engine::log::warn(f.file, ": ", f.key, ": ", f.reason);
        for (ShopPackDefine& p : packs) mListPack.push_back(std::move(p));
        mInitDone = true;
    } catch (const engine::ContentError& e) {
        engine::log::error(e.file(), ": ", e.key(), ": ", e.reason());
    } catch (const std::exception& e) {
        // The game goes on without item packs; buying one then grants nothing, so say why.
        engine::log::error(file, ": ", e.what());
    }
}

const ShopPackDefine* ShopMng::GetPackById(std::string_view packID) const {
    for (const ShopPackDefine& p : mListPack)
        if (p.mStoreProductId == packID) return &p;
    return nullptr;
}

bool ShopMng::IsSpecialPack(std::string_view packId) {
    return packId == CHEST_PACK || packId == GOLEM_PACK || packId == WAR_MACHINE_PACK || packId == DRAGON_PACK;
}

void ShopMng::OnPackPurchased(std::string_view packId) {
    if (packId == CHEST_PACK) {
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
        return;
    }
    if (packId == GOLEM_PACK || packId == WAR_MACHINE_PACK || packId == DRAGON_PACK) {
        GameMng* game = GameMng::Instance();
        const int troop = packId == GOLEM_PACK ? 7 : packId == WAR_MACHINE_PACK ? 50 : 51;
        if (!game) {
            // No app shell (a headless run): the troop is the purchase, so it is unlocked anyway.
            TroopDetailMenu::UnlockSpecialTroopInProfile(troop);
        } else if (packId == GOLEM_PACK) {
            game->OnBuyGolem();
        } else if (packId == WAR_MACHINE_PACK) {
            game->OnBuyWarMachine();
        } else {
            game->OnBuyDragon();
        }
        return;
    }
    if (packId == BEGINNER_PACK) {
        if (GameMng* game = GameMng::Instance()) {
            game->OnBeginnerPurchased();
        } else {
            GameMng::MarkBeginnerPurchased();
        }
    }
    const ShopPackDefine* pack = GetPackById(packId);
    if (!pack) {
        engine::log::warn("shop: no pack \"", packId, "\" in ", ConfigFilePath, ".json; nothing granted");
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    for (const ShopPackDefine::ShopItem& item : pack->mListItem) {
        profile.GetInventoryProfile().AddItem(item.mItemId, item.mValue);
        if (CastleDefenceMng* gp = CastleDefenceMng::Instance()) gp->OnInventoryUpdate();
    }
    if (!PlayerProfile::Instance().SaveProfile()) engine::log::error("shop: the profile could not be saved after granting \"", packId, "\"");
}
