/*
 * Turns the shop configuration into a list of packs and carries out what a purchase brings.
 * InitShop fills the list through Parse, and OnPackPurchased later looks a bought pack up there by
 * id. The chest and the troop packs never reach that lookup: they are passed on as events, while
 * other packs put their items into the live profile, which is then saved. InitShop must therefore
 * run before an item pack is bought, or nothing is granted.
 */
#include "game/data/ShopMng.h"

#include <memory>

#include "engine/core/Current.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TroopProgress.h"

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
        // The packs are moved over only after the whole text is parsed, so an exception in Parse
        // adds none of them. Faults that were merely collected do not stop this. A second call
        // would append the packs again, and growing the list can invalidate pointers handed out by
        // GetPackById.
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

std::optional<int> ShopMng::SpecialPackTroop(std::string_view packId) {
    if (packId == GOLEM_PACK) return 7;
    if (packId == WAR_MACHINE_PACK) return 50;
    if (packId == DRAGON_PACK) return 51;
    return std::nullopt;
}

bool ShopMng::IsPackOwned(std::string_view packId) {
    const std::optional<int> troop = SpecialPackTroop(packId);
    // The chest and item packs have no troop, so they never count as owned and can be bought
    // repeatedly.
    return troop && TroopProgress::IsUnlocked(PlayerProfile::Instance(), *troop);
}

void ShopMng::OnPackPurchased(std::string_view packId) {
    if (packId == CHEST_PACK) {
        // This branch and the next return without saving; the profile is saved here only for item
        // packs.
        chestPackBought.invoke();
        return;
    }
    if (const std::optional<int> troop = SpecialPackTroop(packId)) {
        specialTroopBought.invoke(*troop);
        return;
    }
    // There is no return here: the beginner pack goes on to have its items granted like any other
    // item pack.
    if (packId == BEGINNER_PACK) beginnerPackBought.invoke();
    const ShopPackDefine* pack = GetPackById(packId);
    if (!pack) {
        engine::log::warn("shop: no pack \"", packId, "\" in ", ConfigFilePath, ".json; nothing granted");
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    for (const ShopPackDefine::ShopItem& item : pack->mListItem) {
        profile.GetInventoryProfile().AddItem(item.mItemId, item.mValue);
        itemGranted.invoke(item.mItemId, item.mValue);
    }
    // One save after the loop covers all the items. If it fails, they stay in the profile in
    // memory and the purchase is not undone.
    if (!PlayerProfile::Instance().SaveProfile())
        engine::log::error("shop: the profile could not be saved after granting \"", packId, "\"");
}
