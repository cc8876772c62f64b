#pragma once
// The currency counters of a screen (coins, cash and, where shown, Infinity gems), on the object
// tagged "PlayerInventory". They follow the inventory: every change of a row, whoever makes it,
// counts the counter from what it shows to the row's new quantity (a hidden screen's counter is set
// at once), so a counter never stays behind what the save holds.
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class SoundMng;

class UpdateInventory : public engine::Behaviour {
public:
    static constexpr std::string_view TAG = "PlayerInventory";
    static constexpr float COUNT_DURATION = 0.8f;

    // Counts one counter from its shown number to the inventory's quantity of the item, with the
    // collect sound; `newResource` is the change that was made (a gain or a spend). A new count
    // replaces one in progress, so the last one ends on the quantity. Items other than coins, cash
    // and Infinity gems are ignored, and so is a counter that shows the quantity already.
    void UpdateResource(int itemID, int newResource);
    // What the inventory's change event does: every counter of the current engine follows the row,
    // counting on screens that are shown and set at once on hidden ones.
    static void FollowInventory(int itemId, int amount, int quantity);
    // Where collect icons fly: the cash counter for cash, the coin counter for anything else.
    glm::vec3 GetTargetPosition(int itemId) const;

    // Scene-set counters; the Infinity one exists only on screens that show it.
    engine::Ref<engine::ui::Text> TxGold;
    engine::Ref<engine::ui::Text> TxGem;
    engine::Ref<engine::ui::Text> TxInifinityGem;
    engine::Ref<SoundMng> mSoundMng;

protected:
    void on_start() override;
    // A screen shown again shows what is held, whatever happened while it was away.
    void on_enable() override;

private:
    engine::Ref<engine::ui::Text> CounterFor(int itemId) const;
    // The held quantities written into every counter, any count in progress stopped.
    void ShowHeldQuantities();
    void CountTo(int itemId, int quantity);

    bool mStarted = false;
};
