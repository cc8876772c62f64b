// The main scene's loading steps: the one-time move of legacy coins and the damaged-save notice,
// across main-scene loads and program starts.
#include <gtest/gtest.h>

#include "game/data/GlobalDefine.h"
#include "tests/game/app/AppShellFixture.h"

namespace {

class StartUpTest : public AppShellFixture {
protected:
    void SetUp() override {
        AppShellFixture::SetUp();
        mWithModeController = true;
    }
    void StartMain() {
        LoadMain();
        mRunner->step();
    }
    static int Coins() { return PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_COIND); }
    // What the save file holds, read as the next start reads it.
    int SavedCoins() {
        ReloadProfile();
        return Coins();
    }
};

TEST_F(StartUpTest, LegacyCoinsMoveIntoTheSaveOnce) {
    StartMain();
    const int initial = Coins();
    engine::prefs().set_int(GlobalDefine::PREF_USER_COIN, 250);

    NewProcess();
    StartMain();
    EXPECT_EQ(Coins(), initial + 250);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_USER_COIN, 0), -1);
    EXPECT_EQ(SavedCoins(), initial + 250);

    // Every later main-scene load and start runs the step again and finds nothing to move.
    StartMain();
    NewProcess();
    StartMain();
    EXPECT_EQ(Coins(), initial + 250);
}

TEST_F(StartUpTest, LegacyCoinsStayInTheOldStoreWhenTheSaveFails) {
    StartMain();
    const int initial = Coins();
    engine::prefs().set_int(GlobalDefine::PREF_USER_COIN, 250);
    engine::storage().simulate_write_failure_after(0);
    EXPECT_EQ(CastleDefenceMng::MigrateLegacyCoins(), 0);
    engine::storage().simulate_write_failure_after(std::nullopt);
    EXPECT_EQ(Coins(), initial);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_USER_COIN, 0), 250);
    // The next start moves them.
    NewProcess();
    StartMain();
    EXPECT_EQ(Coins(), initial + 250);
}

TEST_F(StartUpTest, NoLegacyBalanceMovesNothing) {
    for (int legacy : {0, -1, -40}) {
        SCOPED_TRACE(legacy);
        engine::prefs().set_int(GlobalDefine::PREF_USER_COIN, legacy);
        NewProcess();
        StartMain();
        const int coins = Coins();
        EXPECT_EQ(CastleDefenceMng::MigrateLegacyCoins(), 0);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_USER_COIN, 99), legacy);
    }
}

TEST_F(StartUpTest, LoadingStepsFillTheTablesBeforeTheSceneStarts) {
    LoadMain();  // built, not stepped: no object has started yet
    EXPECT_TRUE(BattleConfigMng::Instance().IsInitDone());
    EXPECT_NE(ArmyConfig::Instance().GetTroopConfigById(0), nullptr);
    EXPECT_FALSE(PlayerProfile::Instance().GetArmyProfile().GetListPortal().empty());
}

TEST_F(StartUpTest, DamagedSaveIsToldOnceInTheMessagePopup) {
    StartMain();
    ASSERT_TRUE(PlayerProfile::Instance().SaveProfile());
    engine::storage().write(std::string(GlobalDefine::PROFILE_SAVE_FILE), "this is not a save");

    NewProcess();
    StartMain();
    PopupMng* popups = PopupMng::Instance();
    ASSERT_TRUE(popups->IsPopupShown());
    EXPECT_FALSE(popups->mTextInfo->text.empty());
    EXPECT_FALSE(popups->mCancleBtn->active_self());
    popups->OnOkClick();

    StartMain();  // back from a battle
    EXPECT_FALSE(PopupMng::Instance()->IsPopupShown());
}

TEST_F(StartUpTest, NoticeWaitsForAPopupToShowItIn) {
    StartMain();
    ASSERT_TRUE(PlayerProfile::Instance().SaveProfile());
    engine::storage().write(std::string(GlobalDefine::PROFILE_SAVE_FILE), "garbage");
    NewProcess();
    PlayerProfile::Instance().LoadData();              // loaded by something before the main scene
    EXPECT_FALSE(CastleDefenceMng::ShowLoadNotice());  // no popup manager yet: kept
    StartMain();
    EXPECT_TRUE(PopupMng::Instance()->IsPopupShown());
}

}  // namespace
