/*
 * Offers the chest of an Infinity battle, which is opened by watching a video or skipped. OnEnter
 * fixes the reward and resets the buttons; OnOpen plays the video, ShowReward reveals the amounts,
 * and OnClaim leads after a delay to PayReward, the only step that adds them to the inventory.
 * Skipping, an unfinished video and a paid reward all end in Close, which calls mOnExit.
 */
#include "game/infinity/InfinityBattleChestMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "game/battle/units/BattleTrace.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/services/AdsMng.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/Popups.h"

#include <algorithm>
#include <string>

namespace {
void SetActive(const engine::Ref<engine::Entity>& e, bool on) {
    if (e) e->set_active(on);
}
}  // namespace

// Finds a label by its object names under mRewardCanvas. A missing canvas, group or label gives
// nullptr, so callers test the result.
engine::ui::Text* InfinityBattleChestMenu::RewardText(const char* group, const char* text) const {
    if (!mRewardCanvas) return nullptr;
    engine::Transform* g = mRewardCanvas->transform().find(group);
    engine::Transform* t = g ? g->find(text) : nullptr;
    return t ? t->entity().get_component<engine::ui::Text>() : nullptr;
}

bool InfinityBattleChestMenu::IsRewardShown() const { return mRewardCanvas && mRewardCanvas->active_self(); }

void InfinityBattleChestMenu::OnEnter(int level, int chestType) {
    // The type indexes ListChestImg and TITLES, so it is forced into 0 to 2: 5 becomes 2 and -1
    // becomes 0.
    mChestType = std::clamp(chestType, 0, 2);
    const auto type = static_cast<std::size_t>(mChestType);
    entity().set_active(true);
    if (mChestImage) {
        mChestImage->entity().set_active(true);
        mChestImage->sprite = ListChestImg[type];
    }
    SetActive(mRewardCanvas, false);
    SetActive(mClaimBtn, false);
    SetActive(mOpenBtn, true);
    SetActive(mSkipBtn, true);
    // Drawn once on entry and kept in the fields, so the amounts shown, traced and paid are the
    // same. mConfig has to be set before this call.
    const InfinityRules::ChestReward r = InfinityRules::ChestRewardFor(*mConfig, level, mChestType, mDraw);
    mCoinReward = r.coins;
    mCashReward = r.cash;
    if (mTextTitle) mTextTitle->set_text(TITLES[type]);
    if (engine::ui::Text* t = RewardText("Coin", "CoinTxt")) t->set_text(std::to_string(mCoinReward));
    if (engine::ui::Text* t = RewardText("Cash", "CashTxt")) t->set_text(std::to_string(mCashReward));
}

void InfinityBattleChestMenu::OnOpen() {
    GameFeatures::AdsMng* ads = GameFeatures::AdsMng::Instance();
    // Without a ready video the menu stays as it is, so the player can try again or skip.
    if (!ads || !ads->IsRewardAdsReady()) {
        Popups::Show("No Ads available.", POPUP_CONFIRM);
        return;
    }
    // Nothing to press twice while the video plays.
    SetActive(mOpenBtn, false);
    SetActive(mSkipBtn, false);
    // The menu may be gone when the video ends; the callback tests this Ref before touching it.
    engine::Ref<InfinityBattleChestMenu> self(this);
    ads->ShowRewardVideo([self](bool watched, int) {
        if (!self) return;
        if (watched)
            self->call_after(&InfinityBattleChestMenu::ShowReward, REWARD_SHOW_DELAY);
        else
            self->Close();
    });
}

// Only reveals the reward; nothing is paid until it is claimed.
void InfinityBattleChestMenu::ShowReward() {
    AnalyticsMng::Instance().LogEvent("InfinityOpenChest", "ChestType", mChestType);
    BattleTrace::Emit("chest_opened", {{"type", mChestType}, {"coins", mCoinReward}, {"cash", mCashReward}});
    if (mChestImage) mChestImage->entity().set_active(false);
    SetActive(mOpenBtn, false);
    SetActive(mSkipBtn, false);
    SetActive(mRewardCanvas, true);
    SetActive(mClaimBtn, true);
}

void InfinityBattleChestMenu::OnClaim() {
    if (engine::ui::Text* t = RewardText("Coin", "CoinTxt")) mDisplay.PlayCollect(ITEM_COIND, &t->entity());
    if (engine::ui::Text* t = RewardText("Cash", "CashTxt")) mDisplay.PlayCollect(ITEM_CASH, &t->entity());
    // Hidden for the length of CLAIM_DELAY, so a second press cannot schedule another payment.
    SetActive(mClaimBtn, false);
    call_after(&InfinityBattleChestMenu::PayReward, CLAIM_DELAY);
}

void InfinityBattleChestMenu::PayReward() {
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    inv.AddItem(ITEM_COIND, mCoinReward);
    inv.AddItem(ITEM_CASH, mCashReward);
    // Saved after both items are added, so one write holds the coins and the cash together.
    profile.SaveProfile();
    mDisplay.ShowGain(ITEM_COIND, mCoinReward);
    mDisplay.ShowGain(ITEM_CASH, mCashReward);
    BattleTrace::Emit("chest_claimed", {{"type", mChestType}, {"coins", mCoinReward}, {"cash", mCashReward}});
    Close();
}

void InfinityBattleChestMenu::OnSkip() { Close(); }

void InfinityBattleChestMenu::Close() {
    // Deactivated before the callback: if mOnExit entered this menu again, the reverse order would
    // hide it straight away.
    entity().set_active(false);
    if (mOnExit) mOnExit();
}
