#pragma once
// The Infinity mode's entry on the main map: the best level reached, the player's Infinity gems,
// the Infinity shop (InfinityShopItem) and the button into the mode. The popup's page identity, its
// slide and the main map it returns to belong to the menus above this floor; whoever builds the
// popup hands them down.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

namespace engine::ui {
class Text;
}

class InfinityBattlePopup : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "InfinitiBattlePopup";

    // Slides the popup's node in (or out) and calls `done` once it stands still.
    using Slide = std::function<void(engine::Entity& node, bool in, std::function<void()> done)>;

    // --- scene
    engine::Ref<engine::ui::Text> mHighestTxt;
    engine::Ref<engine::Entity> mPopupNode;  // the panel that moves in and out
    engine::Ref<engine::ui::Text> mGemTxt;
    Slide mSlide;                    // empty: the node simply shows and hides
    std::function<void()> mOnShown;  // the page is entered (before the slide)
    std::function<void()> mOnLeft;   // the page is left (after the slide): back to the main map
    std::function<void()> mOnPlay;   // into the Infinity scene

    void OnEnter();
    void OnUpdateInfo();
    void OnExit();
    void HidePopup() { OnExit(); }
    void Play();

    bool IsOpen() const { return mOpen; }

private:
    bool mOpen = false;
};
