#pragma once
// The currency counters of a screen (coins, cash and, where shown, Infinity gems), on the object
// tagged "PlayerInventory". They show the quantities once when the screen starts and afterwards
// change only when told, counting from what they show to the new value.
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

    // Animates one counter by `newResource` (positive for a gain, negative for a spend), with the
    // collect sound. Items other than coins, cash and Infinity gems are ignored.
    void UpdateResource(int itemID, int newResource);
    // A spend shown at once on the current screen's counters (gains wait for the caller's collect
    // effect); nothing when the screen has none.
    static void ShowSpend(int itemId, int amount);
    // Where collect icons fly: the cash counter for cash, the coin counter for anything else.
    glm::vec3 GetTargetPosition(int itemId) const;

    // Scene-set counters; the Infinity one exists only on screens that show it.
    engine::Ref<engine::ui::Text> TxGold;
    engine::Ref<engine::ui::Text> TxGem;
    engine::Ref<engine::ui::Text> TxInifinityGem;
    engine::Ref<SoundMng> mSoundMng;

protected:
    void on_start() override;
};
