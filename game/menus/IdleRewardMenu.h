#pragma once
// The idle chest's panel: coins and cash gathered since the last claim at a rate set by the
// player's stars, growing while the panel is open, claimed as they are or doubled by a rewarded
// video. The clock starts the first time the panel opens and restarts at every claim.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/features/IdleReward.h"
#include "game/menus/MenuPage.h"

class Fx_Collect;

class IdleRewardMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "IdleRewardMenu";
    static constexpr float LIVE_UPDATE_DELAY = 5.f;
    static constexpr float LIVE_UPDATE_REPEAT = 10.f;
    static constexpr float ADD_TO_COUNTERS_DELAY = 1.f;
    static constexpr float CLOSE_AFTER_CLAIM = 2.f;

    engine::Ref<engine::Entity> mPopupNode;
    engine::Ref<engine::ui::Text> mTotalStar, mCoinRewar, mCashRewar, mCoinEarnTxt, mCashEarnTxt;
    engine::Ref<engine::ui::Button> mClaimBtn, mx4Btn;
    engine::Ref<Fx_Collect> mFx_Coin, mFx_Cash;

    void OnEnter() override;
    void OnExit() override;
    void ClaimReward(bool isAdsReward);
    void ClaimByPlayAds();

    // The amounts gathered up to now, from the stored claim time.
    GameFeatures::IdleAmounts Current() const;
    int GetTotalCoin() const { return mTotalCoin; }
    int GetTotalCash() const { return mTotalCash; }

    static IdleRewardMenu* Create(engine::Engine& e, engine::Transform* canvas);

private:
    void LiveUpdate();
    void ShowAmounts(const GameFeatures::IdleAmounts& a);
    void CloseAfterClaim();
    void OnAdsEnded();

    std::string mPreviousTime;
    int mTotalCoin = 0, mTotalCash = 0;
    bool mAdsWatched = false;
    bool mClaiming = false;
};
