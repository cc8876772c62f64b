#pragma once
// The shop's packs, read once per process from "GameData/ShopConfig", and the granting of a bought
// pack: most packs add their items to the inventory; the chest pack opens a normal chest and three
// packs unlock the special troops 7, 50 and 51 instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/data/ConfigJson.h"
#include "game/data/ShopPackDefine.h"

class ShopMng {
public:
    static constexpr std::string_view ConfigFilePath = "GameData/ShopConfig";
    static constexpr std::string_view CHEST_PACK = "chest_pack_1";
    static constexpr std::string_view GOLEM_PACK = "golum_pack";
    static constexpr std::string_view WAR_MACHINE_PACK = "war_machine_package";
    static constexpr std::string_view DRAGON_PACK = "human_dragon";
    static constexpr std::string_view BEGINNER_PACK = "beginer_pack_1";

    static ShopMng& Instance();

    // Appends the resource's packs to mListPack (the list is not cleared first). A missing or
    // damaged resource is logged with its file and key and leaves the list as it was.
    void InitShop();
    // The packs of a resource text; faults (file, key, reason) go to `faults` when given.
    static std::vector<ShopPackDefine> Parse(std::string_view text, const std::string& file, std::vector<ContentFault>* faults = nullptr);

    // The first pack with exactly this id, or nullptr.
    const ShopPackDefine* GetPackById(std::string_view packID) const;
    const std::vector<ShopPackDefine>& GetallItem() const { return mListPack; }
    bool IsInitDone() const { return mInitDone; }

    // Grants a bought pack (its coins are already taken) and saves the profile. What only the
    // scenes can do is told to the listeners below (the game context wires them).
    void OnPackPurchased(std::string_view packId);

    // The chest pack was bought: a normal chest is to be opened (and its cards kept).
    engine::Event<> chestPackBought;
    // A special pack was bought: its troop (7, 50 or 51) is to be unlocked.
    engine::Event<int /*troopId*/> specialTroopBought;
    // The beginner pack was bought (before its items are granted).
    engine::Event<> beginnerPackBought;
    // One item of a pack went into the inventory.
    engine::Event<eITEM_ID, int /*amount*/> itemGranted;
    static bool IsSpecialPack(std::string_view packId);
    // The troop a special troop pack unlocks (7, 50 or 51), or nullopt.
    static std::optional<int> SpecialPackTroop(std::string_view packId);
    // A pack the live profile holds for good: a troop pack once its troop is unlocked. It is not
    // sold again (a second purchase would take the coins for nothing).
    static bool IsPackOwned(std::string_view packId);

private:
    std::vector<ShopPackDefine> mListPack;
    bool mInitDone = false;
};
