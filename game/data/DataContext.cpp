/*
 * Fills the content tables on demand; empty troop or formation tables are read again next call,
 * stages are not.
 */
#include "game/data/DataContext.h"

#include "game/data/GlobalDefine.h"

void DataContext::EnsureTables() {
    if (mArmy.GetTroops().empty()) mArmy.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (mArmy.GetForms().empty()) mArmy.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    if (!mBattles.IsInitDone()) mBattles.InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
}
