// The castle mode played headless: the built-in player wins the first stages from a fresh
// profile, each try reads the save the last one wrote (the stage is kept across restarts), and the
// same seed plays the same battle.
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "game/app/GameContext.h"
#include "game/data/ArmyConfig.h"
#include "game/data/DataContext.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/sim/CastleRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class CastleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = fs::temp_directory_path() / ("pl_castle_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    int SavedStage() {
        engine::set_data_dir(mDir);
        GameContext next;
        return engine::prefs().get_int(GlobalDefine::PREF_PLAYER_STAGE, 1);
    }
    fs::path mDir;
};

TEST_F(CastleRunTest, TheFirstStagesAreWonInTurnAndTheCounterIsKept) {
    CastleSimOptions o;
    o.dataDir = mDir;
    const std::vector<CastleSimResult> rs = CastleRun::PlayRange(1, 3, 5, o);
    ASSERT_FALSE(rs.empty());
    int stage = 1;
    for (const CastleSimResult& r : rs) {
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.stage, stage);
        if (r.victory) {
            EXPECT_EQ(r.rewards.at("coins"), 50 * stage + 80);
            ++stage;
        }
    }
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(SavedStage(), 4);
    // A play without a stage plays the saved one.
    o.spend = false;
    EXPECT_EQ(CastleRun::Play(o).stage, 4);
}

TEST_F(CastleRunTest, BetweenStagesTheCardsAndCoinsGoOnTroopsAndEnergyByTheirRules) {
    engine::set_data_dir(mDir);
    GameContext run;
    PlayerProfile& p = PlayerProfile::Instance();
    p.LoadData();
    Inventory& inv = p.GetInventoryProfile();
    DataContext::Current().EnsureTables();
    const int levelTwo = ArmyConfig::Instance().GetTroopConfigById(0)->GetConfigBylevel(2)->mUpgradeCost;
    inv.AdjustNumOfItem(ITEM_COIND, levelTwo + 110);
    // One archer card (the fresh profile's) unlocks the archer; the spearman holds 5 cards for
    // level 2 but its price is left for last.
    p.GetArmyProfile().AddTroopCards(0, 5);
    CastleRun::SpendBetweenStages();
    const ArmyDefine* archer = p.GetArmyProfile().GetArmyDefineById(1);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->ArmyLevel, 1);
    EXPECT_EQ(archer->NumOfCards, 0);
    const ArmyDefine* spear = p.GetArmyProfile().GetArmyDefineById(0);
    EXPECT_EQ(spear->ArmyLevel, 2);  // its level's price and 5 cards
    EXPECT_EQ(spear->NumOfCards, 0);
    // 110 coins left: the fill rate from level 1 (50), then the starting energy from level 1 (50).
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_ENE_SPD_LVL, 1), 2);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_ENE_INIT_LVL, 1), 2);
    EXPECT_EQ(inv.GetQuantityById(ITEM_COIND), 10);
    // Nothing it cannot pay for: a second round buys nothing.
    EXPECT_EQ(CastleRun::SpendBetweenStages(), 0);
}

TEST_F(CastleRunTest, OneTryPrintsTheKeysOfItsOutcome) {
    CastleSimOptions o;
    o.dataDir = mDir;
    o.stage = 2;
    const nlohmann::ordered_json j = CastleRun::Play(o).ToJson();
    for (const char* key : {"victory", "stage", "rewards", "game_time", "wall_time"}) EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["stage"], 2);
}

TEST_F(CastleRunTest, TheSameSeedPlaysTheSameBattle) {
    const auto once = [&](const char* sub) {
        const fs::path dir = mDir / sub;
        fs::create_directories(dir);
        CastleSimOptions o;
        o.dataDir = dir;
        o.stage = 4;
        o.seed = 11;
        return CastleRun::Play(o).trace;
    };
    const std::vector<std::string> a = once("a"), b = once("b");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
