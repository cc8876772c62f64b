// The campaign runner's bookkeeping: one row per stage played, in order, agreeing with the save
// folder it played in; and the spending policy's purchases following the troop menu's rules.
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "game/app/GameContext.h"
#include "game/data/ArmyConfig.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopOffers.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/PortalCtrl.h"
#include "game/sim/BalanceChart.h"
#include "game/sim/Campaign.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_stderr_enabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = fs::temp_directory_path() / ("pl_campaign_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Reads the folder as the next start of the game would.
    void Load() {
        engine::set_data_dir(mDir);
        mContext.emplace();
        PlayerProfile::Instance().LoadData();
    }

    fs::path mDir;
    std::optional<GameContext> mContext;
};

TEST_F(CampaignTest, TwoStagesLeaveTwoRowsThatAgreeWithTheSave) {
    CampaignOptions o;
    o.firstStage = 1;
    o.lastStage = 2;
    o.tries = 3;
    o.dataDir = mDir;
    std::vector<std::string> progress;
    o.onProgress = [&](const std::string& line) { progress.push_back(line); };
    const CampaignReport report = Campaign::Run(o);

    ASSERT_EQ(report.rows.size(), 2u);
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[1].rfind("stage 2/2: won ", 0), 0u) << progress[1];
    Load();
    const PlayerProfile& p = PlayerProfile::Instance();
    for (int i = 0; i < 2; ++i) {
        const CampaignStageRow& r = report.rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE("stage " + std::to_string(r.stage));
        EXPECT_EQ(r.stage, i + 1);
        ASSERT_TRUE(r.won);
        EXPECT_GE(r.tries, 1);
        EXPECT_LE(r.tries, o.tries);
        EXPECT_EQ(r.firstTryLoss, r.tries > 1);
        EXPECT_GT(r.gameTime, 1.0);
        EXPECT_GT(r.playerPower, 0.0);
        EXPECT_GT(r.enemyPower, 0.0);
        const BattleSave* save = p.GetBattleSaveByID(r.stage);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->mNumOfStar, r.stars);
    }
    // The last row's holdings are those of the saved profile after the spending.
    EXPECT_EQ(report.rows.back().coins, p.GetInventoryProfile().GetQuantityById(ITEM_COIND));
    EXPECT_EQ(report.rows.back().cash, p.GetInventoryProfile().GetQuantityById(ITEM_CASH));
    EXPECT_EQ(p.GetCurrentBattleID(), 3);

    std::istringstream csv(report.Csv());
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(csv, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("stage,tries,won,stars,game_time,player_power,enemy_power,coins", 0), 0u);
    EXPECT_EQ(lines[2].rfind("2,", 0), 0u);
    // A report merged from chunks is redrawn from these files: the text reads back to itself.
    EXPECT_EQ(CampaignReport::FromCsv(report.Csv()).Csv(), report.Csv());
    EXPECT_THROW(CampaignReport::FromCsv(lines[0] + "\n1,1,1,x,4,5,6,7,8,0\n"), std::runtime_error);

    const auto px = BalanceChart::Draw(report);
    EXPECT_EQ(px.size(), static_cast<std::size_t>(BalanceChart::WIDTH) * BalanceChart::HEIGHT * 3);
    EXPECT_TRUE(BalanceChart::WritePng(report, mDir / "balance.png"));
    EXPECT_GT(fs::file_size(mDir / "balance.png"), 1000u);
}

TEST_F(CampaignTest, SpendingLevelsUpOnlyWithTheCardsAndTheCoins) {
    Load();
    Campaign::SpendRewards();  // the fresh profile's own purchases (the archer's unlock card)
    const TroopConfig* spear = ArmyConfig::Instance().GetTroopConfigById(0);
    ASSERT_NE(spear, nullptr);
    ASSERT_NE(spear->GetConfigBylevel(2), nullptr);
    const int price = spear->GetConfigBylevel(2)->mUpgradeCost;
    const int chest = ShopOfferPrice("chest_pack_1").value_or(0);
    ASSERT_GT(chest, price) << "the cases below keep the coins under a chest's price";
    struct Case {
        int cards, coins;
        bool levels;
    };
    // Four cards: no level, and too few coins for a chest. Five cards, a coin short: the coins are
    // kept for the level (no chest either way). Seven cards and the price: the level, two cards left.
    for (const Case c : {Case{4, chest - 1, false}, Case{5, price - 1, false}, Case{7, price, true}}) {
        SCOPED_TRACE("cards " + std::to_string(c.cards) + ", coins " + std::to_string(c.coins));
        Load();
        PlayerProfile& p = PlayerProfile::Instance();
        for (ArmyDefine& a : p.GetArmyProfile().GetListArmies()) a.NumOfCards = 0;
        ArmyDefine* a = p.GetArmyProfile().GetArmyDefineById(0);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->ArmyLevel, 1);
        a->NumOfCards = c.cards;
        // The initial troops' price out of reach, so only the level-up can take coins.
        p.SetNextLvlInitTroop(1000000);
        p.GetInventoryProfile().AdjustNumOfItem(ITEM_COIND, c.coins);
        Campaign::SpendRewards();
        const ArmyDefine* after = p.GetArmyProfile().GetArmyDefineById(0);
        EXPECT_EQ(after->ArmyLevel, c.levels ? 2 : 1);
        EXPECT_EQ(after->NumOfCards, c.levels ? c.cards - 5 : c.cards);
        EXPECT_EQ(p.GetInventoryProfile().GetQuantityById(ITEM_COIND), c.levels ? c.coins - price : c.coins);
    }
}

TEST_F(CampaignTest, CoinsWithNothingToLevelBuyChestsWhoseCardsReachTheTroops) {
    Load();
    Campaign::SpendRewards();
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    for (ArmyDefine& a : army.GetListArmies()) a.NumOfCards = 0;
    p.SetNextLvlInitTroop(1000000);
    const int chest = ShopOfferPrice("chest_pack_1").value_or(0);
    ASSERT_GT(chest, 0);
    const auto unlocked = [&] {
        int n = 0;
        for (const ArmyDefine& a : army.GetListArmies()) n += a.ArmyLevel >= 1;
        return n;
    };
    const int unlockedBefore = unlocked();
    // One chest's worth and a little: four cards, too few for any level-up, each either held or
    // spent on unlocking the troop it names.
    p.GetInventoryProfile().AdjustNumOfItem(ITEM_COIND, chest + chest / 2);
    Campaign::SpendRewards(42);
    int cards = 0;
    for (const ArmyDefine& a : army.GetListArmies()) cards += a.NumOfCards;
    EXPECT_EQ(cards + (unlocked() - unlockedBefore), 4);
    EXPECT_EQ(p.GetInventoryProfile().GetQuantityById(ITEM_COIND), chest / 2);
    // The portals and the initial troops field the strongest troop the player has.
    const int fielded = engine::prefs().get_int("PortalSave_0", -1);
    const ArmyDefine* f = army.GetArmyDefineById(fielded);
    ASSERT_NE(f, nullptr);
    EXPECT_GE(f->ArmyLevel, 1);
    EXPECT_EQ(p.GetInitTroopID(), fielded);
}

// The player's choices go through the troop pages' rules: the portals take the strongest troop,
// but the initial troop only from what the chooser offers (the mage is not among them).
TEST_F(CampaignTest, TheInitialTroopComesFromTheChooserAndThePortalsTakeTheStrongest) {
    Load();
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    army.GetListArmies().clear();
    army.GetListArmies().emplace_back(0, 2, 0);
    army.GetListArmies().emplace_back(1, 1, 0);
    army.GetListArmies().emplace_back(4, 9, 0);  // the mage, far ahead
    p.SetNextLvlInitTroop(1000000);
    p.GetInventoryProfile().AdjustNumOfItem(ITEM_COIND, 0);
    p.GetInventoryProfile().AdjustNumOfItem(ITEM_CASH, 0);
    Campaign::SpendRewards();
    ASSERT_FALSE(army.GetListPortal().empty());
    for (const PortalDef& d : army.GetListPortal()) EXPECT_EQ(engine::prefs().get_int("PortalSave_" + std::to_string(d.mID), -1), 4);
    EXPECT_NE(p.GetInitTroopID(), 4);
    EXPECT_TRUE(p.GetInitTroopID() == 0 || p.GetInitTroopID() == 1) << p.GetInitTroopID();
}

// Cash is spent through the formation page and the portal popup: every step gained is paid at the
// price those buttons charge (a portal upgrade at the grown price, not the stored one), a portal the
// campaign has not opened stays shut, the first formation owned leads, and the spending stops only
// when no step left is covered.
TEST_F(CampaignTest, CashBuysFormationAndPortalStepsAtThePagesPrices) {
    Load();
    Campaign::SpendRewards();  // the fresh profile's own purchases and claims
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    const std::vector<PortalDef> portalsBefore = army.GetListPortal();
    std::vector<int> formsBefore;
    formsBefore.reserve(Forms_Menu::FORM_COUNT);
    for (int f = 0; f < Forms_Menu::FORM_COUNT; ++f)
        formsBefore.push_back(army.GetFormDefineById(f) ? army.GetFormDefineById(f)->FormLevel : 0);
    p.SetNextLvlInitTroop(1000000);
    constexpr int kCash = 3000;
    p.GetInventoryProfile().AdjustNumOfItem(ITEM_CASH, kCash);
    Campaign::SpendRewards();

    int charged = 0, cheapestLeft = -1;
    const auto left = [&](int price) {
        if (price >= 0 && (cheapestLeft < 0 || price < cheapestLeft)) cheapestLeft = price;
    };
    for (int f = 0; f < Forms_Menu::FORM_COUNT; ++f) {
        const int after = army.GetFormDefineById(f) ? army.GetFormDefineById(f)->FormLevel : 0;
        for (int l = formsBefore[static_cast<std::size_t>(f)]; l < after; ++l) charged += Forms_Menu::NextStepPrice(f, l);
        left(Forms_Menu::NextStepPrice(f, after));
    }
    int portalSteps = 0;
    for (const PortalDef& before : portalsBefore) {
        const PortalDef* after = nullptr;
        for (const PortalDef& d : army.GetListPortal())
            if (d.mID == before.mID) after = &d;
        ASSERT_NE(after, nullptr);
        SCOPED_TRACE("portal " + std::to_string(before.mID));
        if (p.GetCurrentBattleID() - 1 < before.mUnlockLevel) {
            EXPECT_EQ(after->mLevel, before.mLevel) << "not opened by the campaign yet";
            continue;
        }
        int cost = before.unlockCost;
        for (int l = before.mLevel; l < after->mLevel; ++l) {
            charged += l == 0 ? cost : PortalCtrl::GrownPrice(cost);
            cost = PortalCtrl::GrownPrice(cost);
            ++portalSteps;
        }
        EXPECT_EQ(after->unlockCost, cost);
        if (after->mLevel < 5) left(after->mLevel == 0 ? cost : PortalCtrl::GrownPrice(cost));
    }
    EXPECT_GT(portalSteps, 0) << "the cash should reach the open portal";
    const int cash = p.GetInventoryProfile().GetQuantityById(ITEM_CASH);
    EXPECT_EQ(kCash - cash, charged);
    ASSERT_GE(cheapestLeft, 0);
    EXPECT_LT(cash, cheapestLeft);
    EXPECT_NE(army.GetFormDefineById(army.GetSelectedFormId()), nullptr);
}

}  // namespace
