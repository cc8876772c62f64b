#pragma once
// The main scene's mode controller. Every load of "MainGame" makes a fresh one, which loads the
// player's data and the tables before anything of the scene starts, and before its first frame
// starts the services and moves a balance left by the old coin store into the inventory. The
// castle-defence mode it also runs joins with that mode.
#include <string_view>

#include "engine/core/Behaviour.h"

class bastelmorGP : public engine::Behaviour {
public:
    // The one of the current main scene; not kept across loads.
    static bastelmorGP* Instance();

    // Moves the legacy "UserCoin" balance into the profile's coins, once: the key reads -1 after.
    // Returns the coins moved.
    static int MigrateLegacyCoins();
    // Shows a pending notice about a damaged save in the message popup; it stays pending while
    // there is no popup manager to show it.
    static bool ShowLoadNotice();

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    bool mIsDuplicate = false;
};
