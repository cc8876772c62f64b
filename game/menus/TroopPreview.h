#pragma once
// One troop's card on the troops page: picture, name, level, the card bar toward the next step
// (5 × level cards, or the one card that unlocks it) and a marker when that step is in reach. A
// locked troop shows its silhouette, grey, with a padlock. A tap opens the troop's detail panel.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class TroopPreview : public engine::Behaviour {
public:
    // Scene-set; an empty one is skipped.
    engine::Ref<engine::ui::Image> mImage, mBottomImage, mInvenIcon;
    engine::Ref<engine::ui::Text> mLevel, mName, mCost, mCardTxt;
    engine::Ref<engine::Entity> mInfoIcon, mLockIcon, mUpgradeable;
    engine::Ref<engine::ui::Slider> mCardSlider;
    std::string mLockSprite, mUnlockSprite, mCashSprite, mCardSprite;

    // Remembers the troop, writes its name and draws the rest from the profile.
    void InitByID(int troopId);
    // Redraws from the profile.
    void UpdateUI();
    // Bound to the card: the troops page gives way to the troop's detail panel.
    void OnClick();

    int GetTroopId() const { return mTroopId; }
    // The card's whole look: the plate, the picture and the level badge go grey for a locked troop.
    bool IsGreyed() const { return mGreyed; }

private:
    void SetGrey(bool grey);

    int mTroopId = -1;
    bool mGreyed = false;
};
