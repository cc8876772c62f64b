#pragma once
// The victory menu of a won Infinity level: the level's coins and Infinity gems, tripled once by a
// watched rewarded video, claimed into the profile; then the next level or home.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/infinity/InfinityDisplay.h"

namespace engine::ui {
class Text;
}

class InfinityVictoryMenu : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "InfinitiVictoryMenu";
    static constexpr float CLAIM_DELAY = 1.f;
    static constexpr int ADS_MULTIPLIER = 3;

    // --- scene
    engine::Ref<engine::Entity> mRewardMenu;  // the reward group
    engine::Ref<engine::Entity> mOptionMenu;  // the next-level and home buttons
    engine::Ref<engine::ui::Text> mRewardText, mInfinityGemRewardTxt;
    engine::Ref<engine::Entity> mClaimBtn, mClaimx3Btn;
    engine::Ref<engine::Entity> mCoinIcon, mGemIcon;  // where the collect icons fly from
    InfinityDisplay mDisplay;

    // --- run-time
    int mNumOfCoin = 0;
    int mNumOfInfinityGem = 0;
    bool mClaimed = false;

    void OnEnter();
    void SetReward(int numOfCoin, int infinityGem);
    void OnClaim();
    void PlayX3Ads();
    void Hide() { entity().set_active(false); }

    bool IsOpen() const { return entity().active_self(); }
    bool IsOptionShown() const { return mOptionMenu && mOptionMenu->active_self(); }

private:
    void PayReward();
    void ShowAmounts();
};
