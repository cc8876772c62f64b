#include "game/data/TroopProgress.h"

#include <algorithm>
#include <array>

#include "engine/io/Preferences.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

namespace {
constexpr std::array<int, 10> kDisplayOrder{0, 1, 2, 3, 4, 5, 6, 7, 50, 51};
constexpr std::array<int, 5> kInitialChoices{0, 1, 2, 50, 51};

int Coins(const PlayerProfile& p) { return p.GetInventoryProfile().GetQuantityById(ITEM_COIND); }
}  // namespace

std::span<const int> TroopProgress::DisplayOrder() { return kDisplayOrder; }
std::span<const int> TroopProgress::InitialTroopChoices() { return kInitialChoices; }

int TroopProgress::Neighbour(int troopId, int step) {
    const auto* it = std::find(kDisplayOrder.begin(), kDisplayOrder.end(), troopId);
    if (it == kDisplayOrder.end()) return kDisplayOrder.front();
    const int n = static_cast<int>(kDisplayOrder.size());
    const int at = static_cast<int>(it - kDisplayOrder.begin());
    return kDisplayOrder[static_cast<std::size_t>(((at + step) % n + n) % n)];
}

std::optional<TroopProgress::LevelUpPrice> TroopProgress::NextLevelPrice(const PlayerProfile& profile, int troopId) {
    const ArmyDefine* a = profile.GetArmyProfile().GetArmyDefineById(troopId);
    if (!a || a->ArmyLevel < 1) return std::nullopt;
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* next = cfg ? cfg->GetConfigBylevel(a->ArmyLevel + 1) : nullptr;
    if (!next) return std::nullopt;
    return LevelUpPrice{CARDS_PER_LEVEL * a->ArmyLevel, next->mUpgradeCost};
}

bool TroopProgress::CanLevelUp(const PlayerProfile& profile, int troopId) {
    const auto price = NextLevelPrice(profile, troopId);
    if (!price) return false;
    const ArmyDefine* a = profile.GetArmyProfile().GetArmyDefineById(troopId);
    return a->NumOfCards >= price->cards && Coins(profile) >= price->coins;
}

bool TroopProgress::LevelUp(PlayerProfile& profile, int troopId) {
    // Both are checked first: a level paid for with coins the player does not have would be a
    // free level, and cards taken for a refused level would be lost.
    if (!CanLevelUp(profile, troopId)) return false;
    const LevelUpPrice price = *NextLevelPrice(profile, troopId);
    ArmyProfile& army = profile.GetArmyProfile();
    army.AddTroopCards(troopId, -price.cards);
    // The entry that was priced and paid is the one raised (the profile's own LevelUpTroop looks
    // from the end of the list, another entry should a save ever hold two); its next level exists.
    ++army.GetArmyDefineById(troopId)->ArmyLevel;
    profile.GetInventoryProfile().AddItem(ITEM_COIND, -price.coins);
    return true;
}

bool TroopProgress::IsUnlocked(const PlayerProfile& profile, int troopId) {
    const ArmyDefine* a = profile.GetArmyProfile().GetArmyDefineById(troopId);
    return a && a->ArmyLevel >= 1;
}

bool TroopProgress::CanUnlock(const PlayerProfile& profile, int troopId) {
    const ArmyDefine* a = profile.GetArmyProfile().GetArmyDefineById(troopId);
    return a && a->ArmyLevel < 1 && a->NumOfCards >= 1;
}

bool TroopProgress::Unlock(PlayerProfile& profile, int troopId) {
    if (!CanUnlock(profile, troopId)) return false;
    ArmyProfile& army = profile.GetArmyProfile();
    army.UnlockTroop(troopId);
    army.AddTroopCards(troopId, -1);
    return true;
}

bool TroopProgress::GrantTroop(PlayerProfile& profile, int troopId) {
    ArmyProfile& army = profile.GetArmyProfile();
    const ArmyDefine* before = army.GetArmyDefineById(troopId);
    const bool existed = before != nullptr;
    if (existed && before->ArmyLevel >= 1) return true;  // owned: a second grant must not take its levels
    if (!existed) army.AddTroopCards(troopId, 0);        // the entry, at level 0 with no card
    army.UnlockTroop(troopId);
    return existed;
}

bool TroopProgress::CanBuyInitialTroop(const PlayerProfile& profile) {
    const int price = profile.GetNextLvlUpdateInitTroop();
    return price >= 0 && Coins(profile) > price;
}

bool TroopProgress::BuyInitialTroop(PlayerProfile& profile) {
    if (!CanBuyInitialTroop(profile)) return false;
    const int price = profile.GetNextLvlUpdateInitTroop();
    profile.SetTotalInitTroop(profile.GetTotalInitTroop() + 1);
    profile.GetInventoryProfile().AddItem(ITEM_COIND, -price);
    profile.SetNextLvlInitTroop(TruncToInt(static_cast<double>(price) * 2.0));
    return true;
}

bool TroopProgress::ChooseInitialTroop(PlayerProfile& profile, int troopId) {
    if (std::find(kInitialChoices.begin(), kInitialChoices.end(), troopId) == kInitialChoices.end()) return false;
    // A troop at level 0 has no stats to field; it is chosen once it is unlocked.
    if (!IsUnlocked(profile, troopId) || profile.GetInitTroopID() == troopId) return false;
    profile.SetInitTroopID(troopId);
    return true;
}

int TroopProgress::InitialTroopCount(const PlayerProfile& profile) {
    return EntersAlone(profile.GetInitTroopID()) ? 1 : profile.GetTotalInitTroop();
}

int TroopProgress::PortalTroop(int portalId) { return engine::prefs().get_int(GlobalDefine::PortalSaveKey(portalId), 0); }

bool TroopProgress::ChoosePortalTroop(const PlayerProfile& profile, int portalId, int troopId) {
    if (troopId < 0 || troopId > PORTAL_TROOP_MAX_ID || !IsUnlocked(profile, troopId)) return false;
    if (PortalTroop(portalId) == troopId) return false;
    engine::prefs().set_int(GlobalDefine::PortalSaveKey(portalId), troopId);
    return true;
}
