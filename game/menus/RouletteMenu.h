#pragma once
// The lucky wheel over the main map: eight sectors of coins or cash whose amounts grow with the
// player's stars, one free spin a day and one more for each rewarded video (up to the day's
// count). A spin turns the wheel for four seconds with a smooth start and stop and shows the
// sector under the pointer; its reward is paid when the player collects it.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/features/RouletteWheel.h"
#include "game/menus/MenuPage.h"

class Fx_Collect;
class Popup_Reward;

class RouletteMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "RouletteMenu";
    static constexpr float COLLECT_HIDE_DELAY = 0.3f;
    static constexpr float AD_REWARD_DELAY = 0.15f;
    // The sectors' base amounts (before the stars' growth), in sector order.
    static constexpr std::array<int, RouletteWheel::SECTOR_COUNT> BASE_AMOUNTS{5, 400, 20, 100, 10, 250, 150, 60};

    engine::Ref<engine::Entity> mCircle;  // the wheel that turns
    std::array<engine::Ref<engine::ui::Text>, RouletteWheel::SECTOR_COUNT> mSectorTexts;
    std::array<std::string, RouletteWheel::SECTOR_COUNT> mSectorIcons;
    engine::Ref<engine::Entity> mRewardPopup;
    engine::Ref<Popup_Reward> mRewardTile;
    engine::Ref<engine::ui::Button> mSpinButton, mAdsButton, mCollectButton;
    engine::Ref<engine::ui::Text> mSpinText, mAdsCountText;
    engine::Ref<engine::Entity> mAlarmIcon;
    engine::Ref<engine::ui::Text> mAlarmText;
    engine::Ref<engine::Entity> mPopupNode;  // the sliding panel
    engine::Ref<Fx_Collect> Fx_Gold_collect, Fx_Gem_collect;

    void OnEnter() override;
    void OnExit() override;
    // The spin button: uses a spin (saved at once) and starts the wheel; ignored while it turns.
    void Spin();
    // The video button: a watched video banks one more spin.
    void WatchAds();
    // The reward popup's collect button.
    void ExitPopupRW();

    bool IsSpinning() const { return mIsStarted; }
    bool IsRewardShown() const;
    int GetSectorAmount(int sector) const { return mAmounts[static_cast<std::size_t>(sector)]; }
    // The sector the last spin chose (-1 before any).
    int GetChosenSector() const { return mChosen; }
    float GetWheelAngle() const { return mAngle; }

    static RouletteMenu* Create(engine::Engine& e, engine::Transform* canvas);

protected:
    void on_start() override;
    void tick() override;

private:
    void SetUpAmounts();
    void RefreshButtons();
    void ShowReward();
    void SetWheelAngle(float degrees);
    void OnAdsEnded();
    void HideRewardPopup();

    std::array<int, RouletteWheel::SECTOR_COUNT> mAmounts{};
    bool mAmountsSet = false;
    bool mIsStarted = false;
    float mStartAngle = 0.f, mFinalAngle = 0.f, mAngle = 0.f;
    float mRotationTime = 0.f;
    int mChosen = -1;
    int mRewardItem = 0, mRewardAmount = 0;
    bool mRewardPending = false;
    bool mIsAdsRewarded = false;
};
