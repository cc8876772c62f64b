#include "game/data/DataContext.h"

#include <stdexcept>

#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"

namespace {
DataContext* gCurrent = nullptr;
}

DataContext::DataContext()
    : mPrevious(gCurrent),
      mProfile(std::make_unique<PlayerProfile>()),
      mArmy(std::make_unique<ArmyConfig>()),
      mBattles(std::make_unique<BattleConfigMng>()),
      mShop(std::make_unique<ShopMng>()) {
    gCurrent = this;
}

DataContext::~DataContext() { gCurrent = mPrevious; }

DataContext& DataContext::Current() {
    if (!gCurrent) throw std::logic_error("no game context: the run (window, harness or test) must make one first");
    return *gCurrent;
}

bool DataContext::Exists() { return gCurrent != nullptr; }

void DataContext::ReplaceProfile(std::unique_ptr<PlayerProfile> fresh) {
    mRetiredProfile = std::move(mProfile);  // may be the caller itself: it lives on until the next load
    mProfile = std::move(fresh);
}

void DataContext::EnsureTables() {
    if (mArmy->GetTroops().empty()) mArmy->InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (mArmy->GetForms().empty()) mArmy->InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    if (!mBattles->IsInitDone()) mBattles->InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
}
