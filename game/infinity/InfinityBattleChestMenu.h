#pragma once
// The chest a won Infinity level dropped: offered with its picture, opened by watching a rewarded
// video (or skipped), its coins and cash shown and then claimed. However it goes, closing it hands
// back to the controller, which opens the victory menu.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinityDisplay.h"
#include "game/infinity/InfinityRules.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class InfinityBattleChestMenu : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "InfinitiBattleChestMenu";
    static constexpr float REWARD_SHOW_DELAY = 0.2f;
    static constexpr float CLAIM_DELAY = 1.f;
    static constexpr std::array<const char*, 3> TITLES{"You get a chest. Open it?", "You get a rare chest. Open it?",
                                                       "You get a epic chest. Open it?"};

    // --- scene
    engine::Ref<engine::ui::Image> mChestImage;
    engine::Ref<engine::Entity> mOpenBtn, mSkipBtn, mClaimBtn;
    engine::Ref<engine::Entity> mRewardCanvas;  // children "Coin" -> "CoinTxt" and "Cash" -> "CashTxt"
    engine::Ref<engine::ui::Text> mTextTitle;
    std::array<std::string, 3> ListChestImg;  // the chest pictures by type
    std::shared_ptr<const InfinityConfig> mConfig = std::make_shared<InfinityConfig>();
    InfinityDisplay mDisplay;
    std::function<void()> mOnExit;  // the controller's OnChestMenuExit
    InfinityRules::Draw mDraw = InfinityRules::EngineDraw();

    // --- run-time
    int mCoinReward = 0;
    int mCashReward = 0;
    int mChestType = 0;

    void OnEnter(int level, int chestType);
    void OnOpen();
    void OnSkip();
    void OnClaim();

    bool IsOpen() const { return entity().active_self(); }
    bool IsRewardShown() const;

private:
    void ShowReward();
    void PayReward();
    void Close();
    engine::ui::Text* RewardText(const char* group, const char* text) const;
};
