#pragma once
// The data floor's share of a run's state: the live profile, the static tables, the shop's packs
// and the data's events. One is alive per run (a game window, a headless battle, a test); making
// it installs it as the current one and destroying it puts the previous one back, so a harness or a
// test starts from a fresh one instead of resetting process-wide objects by hand.
#include <memory>
#include <optional>
#include <string>

#include "game/data/DataEvents.h"

class ArmyConfig;
class BattleConfigMng;
class PlayerProfile;
class ShopMng;

class DataContext {
public:
    DataContext();
    ~DataContext();
    DataContext(const DataContext&) = delete;
    DataContext& operator=(const DataContext&) = delete;

    // The current one; a logic_error (naming what is missing) when no run made one.
    static DataContext& Current();
    static bool Exists();

    PlayerProfile& Profile() { return *mProfile; }
    // Puts `fresh` in place of the live profile. The replaced one stays alive one replacement
    // longer, so a caller that held a reference across a load reads old data instead of freed memory.
    void ReplaceProfile(std::unique_ptr<PlayerProfile> fresh);
    // The message for the player about a damaged save, waiting to be shown.
    std::optional<std::string>& ProfileNotice() { return mProfileNotice; }

    ArmyConfig& Army() { return *mArmy; }
    BattleConfigMng& Battles() { return *mBattles; }
    ShopMng& Shop() { return *mShop; }
    DataEvents& Events() { return mEvents; }

    // Reads the troop, formation and stage tables from the content when they are not read yet.
    void EnsureTables();

private:
    DataContext* mPrevious = nullptr;
    std::unique_ptr<PlayerProfile> mProfile;
    std::unique_ptr<PlayerProfile> mRetiredProfile;
    std::optional<std::string> mProfileNotice;
    std::unique_ptr<ArmyConfig> mArmy;
    std::unique_ptr<BattleConfigMng> mBattles;
    std::unique_ptr<ShopMng> mShop;
    DataEvents mEvents;
};
