#pragma once
// The data floor's share of a run's state: the live profile, the static tables, the shop's packs
// and the data's events. One is alive per run (a game window, a headless battle, a test); making
// it installs what it owns as the current ones and destroying it puts the previous ones back, so a
// harness or a test starts from a fresh one instead of resetting process-wide objects by hand.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Current.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/DataEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"

class DataContext {
public:
    DataContext() = default;
    DataContext(const DataContext&) = delete;
    DataContext& operator=(const DataContext&) = delete;

    // The current one; a logic_error (naming what is missing) when no run made one.
    static DataContext& Current() { return engine::Current<DataContext>::get("game context"); }

    PlayerProfile& Profile() { return *mProfile.live; }
    // Puts `fresh` in place of the live profile (the replaced one stays alive one load longer).
    void ReplaceProfile(std::unique_ptr<PlayerProfile> fresh) { mProfile.Replace(std::move(fresh)); }
    // The message for the player about a damaged save, waiting to be shown.
    std::optional<std::string>& ProfileNotice() { return mProfile.notice; }

    ArmyConfig& Army() { return mArmy; }
    BattleConfigMng& Battles() { return mBattles; }
    ShopMng& Shop() { return mShop; }
    DataEvents& Events() { return mEvents; }

    // Reads the troop, formation and stage tables from the content when they are not read yet.
    void EnsureTables();

private:
    PlayerProfileSlot mProfile;
    ArmyConfig mArmy;
    BattleConfigMng mBattles;
    ShopMng mShop;
    DataEvents mEvents;
    // After what they install: they go first.
    engine::Current<PlayerProfileSlot>::Scope mProfileScope{mProfile};
    engine::Current<ArmyConfig>::Scope mArmyScope{mArmy};
    engine::Current<BattleConfigMng>::Scope mBattlesScope{mBattles};
    engine::Current<ShopMng>::Scope mShopScope{mShop};
    engine::Current<DataEvents>::Scope mEventsScope{mEvents};
    engine::Current<DataContext>::Scope mSelfScope{*this};
};
