#pragma once
// One item of the Infinity shop: an amount of an item for a price in Infinity gems.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/infinity/InfinityDisplay.h"

class InfinityBattlePopup;

class InfinityShopItem : public engine::Behaviour {
public:
    static constexpr const char* NOT_ENOUGH_TEXT = "Try to get more Infinity Gem.";
    static constexpr float GAIN_DELAY = 1.f;

    // --- scene
    int mCost = 0;      // Infinity gems
    int mValue = 0;     // amount bought
    int mItemType = 0;  // eITEM_ID
    engine::Ref<InfinityBattlePopup> mPopup;
    InfinityDisplay mDisplay;  // the counters and collect icons of the main map

    // False (and the player told) when the gems do not reach the price.
    bool OnBuy();

private:
    void ShowGain();
};
