#pragma once
// The castle-defence mode's coin balance is the inventory's coins: the mode sets it outright (its
// upgrades and rewards compute the new total) and saves the profile at once, so a price paid or a
// reward won is in the save before anything else happens.
class CastleCoins {
public:
    static int Get();
    // Sets the coins to max(0, value) and saves; false when the save could not be written (the
    // balance stays changed in memory and goes with the next save).
    static bool Set(int value);
    // Adds `amount` cash (the second currency), saved with the coins' next save.
    static void AddCash(int amount);
    static int GetCash();
};
