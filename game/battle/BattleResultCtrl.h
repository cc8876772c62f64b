#pragma once
// The victory screen of a campaign battle ("New_BattleResultPopup" under "MainUI"): the battle's
// figures, the stars and the reward list, revealed one after another; a rewarded advertisement
// doubles the rewards once per battle; the doubling and the claim go to the battle controller.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine
namespace GameFeatures {
class AdsMng;
}
class RewardConfig;

// Brings a screen in and calls `done` once it stands in place. The slide every page and popup of the
// game shares belongs to the menus; whoever assembles the battle scene hands it down.
using ScreenSlide = std::function<void(engine::Entity& screen, std::function<void()> done)>;

class BattleResultCtrl : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "New_BattleResultPopup";
    static constexpr float INACTIVE_STAR = 65.f / 255.f;
    static constexpr float ADS_APPLY_DELAY = 0.15f;

    engine::Ref<engine::Entity> m1star, m2star, m3star;  // each with its lit star as first child
    engine::Ref<engine::ui::Text> mBossKillTxt, mTroopDieTxt, mEneyKillTxt;
    engine::Ref<engine::Entity> mRewardContent;
    std::string mItemRewardPrefab;  // row template path; empty or unknown: the built-in row
    engine::Ref<engine::Entity> mAdsBtn;
    engine::Ref<engine::Entity> mStarsObj, mRewardLayer, mButtonLayer;
    engine::Ref<engine::Entity> mDetailLayer;
    engine::Ref<GameFeatures::AdsMng> mAds;
    // The battle controller listens: it pays the claim, doubled after a watched advertisement.
    engine::Event<> mOnRewardDoubled;
    engine::Event<> mOnClaim;
    // The opening slide; without one (a screen built on its own) the reveal starts at once.
    ScreenSlide mSlideIn;

    // The popup with its whole widget tree, hidden, under `mainUI`.
    static BattleResultCtrl* Create(engine::Engine& e, engine::Transform* mainUI);

    void OnEnter();
    void SetDetailInfo(int bosskill, int enemykill, int troopkill);
    void InitReward(const RewardConfig& rewardConfig, int cashReward);
    void SetStar(int num);
    void PlayRewardAds();
    void ClaimReward();
    void OnRewardAdsCallback(bool status, int reward);
    void OnStartAnim();

    // Steps of the reveal finished so far (0 before the opening slide ends, 6 when the buttons are up).
    int RevealStage() const { return mRevealStage; }

protected:
    void on_create() override;

private:
    void FindAds();
    void UpdateRewardValue();
    void ApplyAdsReward();
    void Reveal(int step);
    engine::Entity* MakeRow();

    bool mAdsWatched = false;
    bool mClaimed = false;
    int mRevealStage = 0;
};
