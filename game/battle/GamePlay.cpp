#include "game/battle/GamePlay.h"

#include "game/battle/BattlefieldMng.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/PlayerProfile.h"
#include "game/data/RewardConfig.h"
#include "game/data/eITEM_ID.h"

void GamePlay::OnPlayerClaimReward() {
    const BattlefieldMng* field = BattlefieldMng::Instance();
    const int stage = field ? field->GetLevelID() : 0;
    PlayerProfile& profile = PlayerProfile::Instance();
    Inventory& inv = profile.GetInventoryProfile();
    if (const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(stage))
        for (const auto& [item, base] : cfg->GetReward().GetRewards())
            inv.AddItem(item, X_RewardValue * RewardConfig::ShownAmount(item, base));
    if (mGameSessionRewardCash > 0) inv.AddItem(ITEM_CASH, X_RewardValue * mGameSessionRewardCash);
    profile.SaveProfile();
    // A doubled reward never carries over to the next battle.
    X_RewardValue = 1;
    mGameSessionRewardCash = 0;
}
