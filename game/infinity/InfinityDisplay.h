#pragma once
// What the Infinity menus ask of the screen around them: the currency counters and the flying
// collect icons belong to the menus, a floor above this mode, so whoever assembles the scene hands
// them down. Either may be left empty (a test, a scene without counters).
#include <functional>
#include <string>

#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"

namespace engine {
class Entity;
}

// The picture of an item on the Infinity screens. The game's common icon table draws Infinity gems
// as coins; the mode's own screens show its gem.
inline std::string InfinityItemIcon(int item) {
    if (item == ITEM_INFINITY_GEM) return "UI/ItemsIcon/icon_infinity_gem";
    return GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(item));
}

struct InfinityDisplay {
    // The counter of an item counts up by a gain the caller has just added to the inventory.
    std::function<void(int item, int amount)> showGain;
    // Icons of an item fly from a place on the screen to its counter.
    std::function<void(int item, engine::Entity& from)> playCollect;

    void ShowGain(int item, int amount) const {
        if (showGain && amount != 0) showGain(item, amount);
    }
    void PlayCollect(int item, engine::Entity* from) const {
        if (playCollect && from) playCollect(item, *from);
    }
};
