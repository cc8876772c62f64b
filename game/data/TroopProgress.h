#pragma once
// The rules behind the troop pages' buttons, on a profile: unlocking a troop with one card,
// levelling it up with cards and coins, choosing and buying initial troops, and the troop a portal
// makes. The pages' buttons call these, and so does the campaign player, so what a player can buy
// and what the balance report assumes cannot drift apart. None of them saves: the caller saves the
// profile once its change is whole. A refused operation changes nothing.
#include <optional>
#include <span>

class PlayerProfile;

class TroopProgress {
public:
    // Cards a level-up from level L takes: CARDS_PER_LEVEL × L. The level sets it, never the
    // table's mCardRequired.
    static constexpr int CARDS_PER_LEVEL = 5;
    // The troop pages in display order (and the order the detail panel's arrows walk).
    static std::span<const int> DisplayOrder();
    // The initial-troop chooser's troops, in its order.
    static std::span<const int> InitialTroopChoices();
    // The troops that enter a battle alone: choosing one as the initial troop fields one of it.
    static bool EntersAlone(int troopId) { return troopId == 50 || troopId == 51; }

    // The troop shown after `troopId` by the detail panel's arrows: step +1 (next) or -1
    // (previous) through DisplayOrder, round at both ends. An id not in the list starts from 0.
    static int Neighbour(int troopId, int step);

    struct LevelUpPrice {
        int cards = 0;
        int coins = 0;  // the next level's mUpgradeCost
        bool operator==(const LevelUpPrice&) const = default;
    };
    // An unlocked troop's next step; nullopt when it is locked or its next level is not configured.
    static std::optional<LevelUpPrice> NextLevelPrice(const PlayerProfile& profile, int troopId);
    // Both the cards and the coins cover the next step.
    static bool CanLevelUp(const PlayerProfile& profile, int troopId);
    // Takes the cards and the coins and raises the level by one.
    static bool LevelUp(PlayerProfile& profile, int troopId);

    // Level 1 or more.
    static bool IsUnlocked(const PlayerProfile& profile, int troopId);
    // Locked, with an entry holding at least one card.
    static bool CanUnlock(const PlayerProfile& profile, int troopId);
    // Takes the one card and unlocks the troop at level 1.
    static bool Unlock(PlayerProfile& profile, int troopId);
    // A bought troop (a shop pack): unlocked at level 1 without cards or currency, given an entry
    // when it has none. A troop already unlocked keeps its level. Returns whether the troop had an
    // entry before.
    static bool GrantTroop(PlayerProfile& profile, int troopId);

    // The initial troops' next price is paid only with more coins than it.
    static bool CanBuyInitialTroop(const PlayerProfile& profile);
    // One more initial troop; the price is paid and doubles.
    static bool BuyInitialTroop(PlayerProfile& profile);
    // The initial troop becomes `troopId`: only an unlocked troop of the chooser. False when
    // refused or when it already was the choice (nothing to save then).
    static bool ChooseInitialTroop(PlayerProfile& profile, int troopId);
    // How many initial troops a battle places: the bought count, or 1 for a troop that enters alone.
    static int InitialTroopCount(const PlayerProfile& profile);

    // The troop a portal makes, kept in the preferences under the portal's key (0 when none is).
    static int PortalTroop(int portalId);
    // Only an unlocked troop the portal picker offers (0-7). False when refused or unchanged.
    static bool ChoosePortalTroop(const PlayerProfile& profile, int portalId, int troopId);
    static constexpr int PORTAL_TROOP_MAX_ID = 7;
};
