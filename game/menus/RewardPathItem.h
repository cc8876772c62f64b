#pragma once
// One step of the reward path on one track: locked until the player's stars reach it, then
// claimable once, then claimed for good. The gold track pays three times the normal amount.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "game/features/eRewardPathItemStatus.h"

namespace engine::ui {
class Button;
}

class RewardPathItem : public engine::Behaviour {
public:
    static constexpr std::string_view CLAIM_BUTTON = "MainItem";

    GameFeatures::eRewardPathItemStatus mStatus = GameFeatures::STATUS_CLOCK;
    int mID = 0;
    int mInvenItemId = 0;
    int mNumberOfItem = 0;
    int mStarRequire = 0;
    GameFeatures::RewardPathItemType mType = GameFeatures::TYPE_NORMAL;

    // Scene-set on the templates.
    engine::Ref<engine::ui::Image> mItemIcon;
    engine::Ref<engine::ui::Text> mValueTxt;
    engine::Ref<engine::Entity> mLockObj;
    engine::Ref<engine::Entity> mCheckedObj;
    engine::Ref<engine::Entity> mForgroundObj;  // the gold track's cover while it is closed
    std::string CoinSprite;
    std::string CashSprite;

    void Init(int id, GameFeatures::eRewardPathItemStatus status, int itemId, int value, int require);
    void OnUpdateStatus(int totalPlayerStar);
    void OnClaimed();

    // The claim button on the child "MainItem", or nullptr.
    engine::ui::Button* ClaimButton() const;
};
