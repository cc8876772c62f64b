// The energy bar's arithmetic and upgrade, the map's energy levels and their prices, and the troop
// buttons' price, reload and lock.
#include <gtest/gtest.h>

#include "game/castle/CastleCoins.h"
#include "game/castle/EnergyCtrl.h"
#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/TroopBtnCtrl.h"
#include "tests/game/castle/CastleSceneFixture.h"

namespace {

// Gives each test its own engine and headless runner, so time moves by the frames a test runs. The
// content root is set before the engine is built, and EnergyMenuTest below builds on the same
// fixture.
class EnergyTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::resources::set_content_root(Shipped());
        mEngine = std::make_unique<engine::Engine>();
        mRunner = std::make_unique<engine::headless::Runner>(*mEngine);
    }
    // The runner was built over the engine, so it goes first.
    void TearDown() override {
        mRunner.reset();
        mEngine.reset();
        DataFixture::TearDown();
    }
    // caps and prices are indexed by upgrade level: entry 0 is the starting cap and the price of
    // leaving level 0. The SetActiveEnergy call is what puts the initial energy into the bar, so
    // it has to follow the assignment. Tests that need filling set mActiveEnergy directly
    // afterwards, which leaves the energy where it is.
    EnergyCtrl* Bar(std::vector<int> caps, std::vector<int> prices, int initial, float spd) {
        EnergyCtrl* bar = nullptr;
        mEngine->build([&] {
            bar = mEngine->create("EnegyCtrl")->add_component<EnergyCtrl>();
            bar->mListMaxlvlValue = std::move(caps);
            bar->mListRequireUpdateValue = std::move(prices);
            bar->mEnergySpd = spd;
            bar->mCurrentEnTxt = mEngine->create("Current")->add_component<engine::ui::Text>();
            bar->mMaxEnTxt = mEngine->create("Max")->add_component<engine::ui::Text>();
            bar->mUpdateCost = mEngine->create("Cost")->add_component<engine::ui::Text>();
            bar->mSpdTxt = mEngine->create("Spd")->add_component<engine::ui::Text>();
        });
        mRunner->run_frames(1);
        bar->mInitialEnergy = initial;
        bar->SetActiveEnergy(false);  // frozen: the test decides the energy
        return bar;
    }
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::headless::Runner> mRunner;
};

TEST_F(EnergyTest, AnUpgradeRaisesTheCapAndTheRateAndIsPaidFromTheBar) {
    EnergyCtrl* bar = Bar({100, 150, 200}, {50, 80, 120}, 60, 5.f);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 60.f);
    EXPECT_EQ(bar->mUpdateCost->text, "50");
    EXPECT_EQ(bar->mMaxEnTxt->text, "MAX: 100");
    bar->UpdateEnergySpawner();
    EXPECT_EQ(bar->mLevel, 1);
    EXPECT_FLOAT_EQ(bar->Cap(), 150.f);
    EXPECT_FLOAT_EQ(bar->mEnergySpd, 6.f);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 10.f);
    EXPECT_EQ(bar->mMaxEnTxt->text, "MAX: 150");
    EXPECT_EQ(bar->mSpdTxt->text, "Spd: 6.0");
    bar->UpdateEnergySpawner();  // 10 is short of 80: nothing
    EXPECT_EQ(bar->mLevel, 1);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 10.f);
}

TEST_F(EnergyTest, TheTopLevelReadsMaxAndSellsNothing) {
    // The first upgrade pays 50 out of 100. A second at a rate of at least 100 makes up the
    // missing 100, so the bar reaches 150 and can pay 80 for the last level, leaving 70. The third
    // price, 120, is not asked: the label reads MAX instead.
    EnergyCtrl* bar = Bar({100, 150, 200}, {50, 80, 120}, 100, 100.f);
    bar->UpdateEnergySpawner();
    bar->mActiveEnergy = true;
    mRunner->run_frames(60);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 150.f);  // filled to the new cap, not past it
    bar->UpdateEnergySpawner();
    EXPECT_EQ(bar->mLevel, 2);
    EXPECT_TRUE(bar->AtTopLevel());
    EXPECT_EQ(bar->mUpdateCost->text, "MAX");
    bar->mActiveEnergy = false;
    const float left = bar->GetCurrentEnergy();
    bar->UpdateEnergySpawner();
    EXPECT_EQ(bar->mLevel, 2);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), left);
}

TEST_F(EnergyTest, FillsAtItsRateUpToTheCapAndPaysOnlyWhatItHolds) {
    EnergyCtrl* bar = Bar({100}, {0}, 50, 6.f);
    bar->mActiveEnergy = true;
    // One frame adds 6 / 60 = 0.1, so 61 frames take 50 to 56.1. After exactly 60 the float sum
    // could sit just under 56 and the label would read 55.
    mRunner->run_frames(61);  // a frame past the second: the label shows whole units
    EXPECT_NEAR(bar->GetCurrentEnergy(), 56.1f, 0.01f);
    EXPECT_EQ(bar->mCurrentEnTxt->text, "56");
    mRunner->run_frames(60 * 20);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 100.f);
    // A charge above what the bar holds is dropped whole, not taken in part, while the 30 after it
    // is paid.
    bar->UseEnergy(100.5f);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 100.f);
    bar->UseEnergy(30.f);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 70.f);
}

TEST_F(EnergyTest, ABattleStartsFromTheMapsLevels) {
    EnergyMenuCtrl* menu = nullptr;
    mEngine->build([&] { menu = mEngine->create("EnergyMenu")->add_component<EnergyMenuCtrl>(); });
    menu->mListInitValue = {10, 50, 70, 90};
    menu->mListSpdValue = {1.f, 4.f, 4.5f, 5.f};
    // Both preferences are positions in the menu's lists, counted from 0: 3 picks the initial
    // energy 90, and 99 is brought back to the last entry, 5.0.
    engine::prefs().set_int(GlobalDefine::PREF_ENE_INIT_LVL, 3);
    engine::prefs().set_int(GlobalDefine::PREF_ENE_SPD_LVL, 99);  // damaged: the last level, never past it
    EnergyCtrl* bar = Bar({100, 150}, {50, 0}, 0, 1.f);
    // Bar has already started the energy once without a menu, so the second SetActiveEnergy is
    // what replaces the bar's own 0 and 1.0 with the menu's values.
    bar->mEneMenu = menu;
    bar->SetActiveEnergy(true);
    EXPECT_FLOAT_EQ(bar->GetCurrentEnergy(), 90.f);
    EXPECT_FLOAT_EQ(bar->mEnergySpd, 5.f);
    EXPECT_EQ(bar->mLevel, 0);
}

class EnergyMenuTest : public EnergyTest {
protected:
    // The child order matters: Content is the button's first child, and Caption stands in front so
    // that the price text lands at index 1. Price below walks that same path, so the two must
    // change together. Tests call OnEnter themselves to fill in values and prices.
    EnergyMenuCtrl* Menu() {
        EnergyMenuCtrl* menu = nullptr;
        mEngine->build([&] {
            menu = mEngine->create("EnergyMenu")->add_component<EnergyMenuCtrl>();
            menu->mListInitValue = {30, 50, 70, 90};
            menu->mListSpdValue = {3.f, 4.f, 4.5f, 5.f};
            for (engine::Ref<engine::ui::Button>* slot : {&menu->mInitBtn, &menu->mSpdBtn}) {
                engine::Entity* b = mEngine->create("Btn");
                engine::Entity* content = mEngine->create("Content", &b->transform());
                mEngine->create("Caption", &content->transform());
                mEngine->create("Price", &content->transform())->add_component<engine::ui::Text>();
                *slot = b->add_component<engine::ui::Button>();
            }
            menu->mEnInitValueTxt = mEngine->create("Init")->add_component<engine::ui::Text>();
            menu->mEnSpdTxt = mEngine->create("Spd")->add_component<engine::ui::Text>();
        });
        mRunner->run_frames(1);
        return menu;
    }
    static std::string Price(engine::ui::Button* b) {
        return b->transform().child(0)->child(1)->entity().get_component<engine::ui::Text>()->text;
    }
};

// With no stored level the menu starts at 1: value 50, price 50 x 1. Buying takes 120 coins to 70
// and the level to 2: value 70, price 50 x 2 = 100. The speed button still asks 50, so it stays
// usable.
TEST_F(EnergyMenuTest, EachLevelCostsFiftyCoinsTimesTheLevelItIsBoughtFrom) {
    PlayerProfile::Instance().LoadData();
    CastleCoins::Set(120);
    EnergyMenuCtrl* menu = Menu();
    menu->OnEnter();
    EXPECT_EQ(Price(menu->mInitBtn.get()), "50");
    EXPECT_EQ(menu->mEnInitValueTxt->text, "50");
    menu->OnUpdateInit();
    EXPECT_EQ(CastleCoins::Get(), 70);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_ENE_INIT_LVL, 1), 2);
    EXPECT_EQ(menu->mEnInitValueTxt->text, "70");
    EXPECT_EQ(Price(menu->mInitBtn.get()), "100");
    EXPECT_FALSE(menu->mInitBtn->interactable());  // 70 coins, 100 asked
    EXPECT_TRUE(menu->mSpdBtn->interactable());
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back(), (AnalyticsMng::Event{"EneInitUpdate", "lvl", 2}));
    menu->OnUpdateInit();  // refused: nothing paid, nothing bought
    EXPECT_EQ(CastleCoins::Get(), 70);
    EXPECT_EQ(menu->mCurrentInitLvl, 2);
    ReloadProfile();
    EXPECT_EQ(CastleCoins::Get(), 70);  // saved with the purchase
}

TEST_F(EnergyMenuTest, TheLastLevelHidesItsButtonAndIsNeverSoldPast) {
    PlayerProfile::Instance().LoadData();
    CastleCoins::Set(10000);
    EnergyMenuCtrl* menu = Menu();
    menu->OnEnter();
    // Two presses go from level 1 to 3 for 50 and 100 coins; the other three cost nothing. The
    // handler is called directly, so the hidden button is not what stops them.
    for (int i = 0; i < 5; ++i) menu->OnUpdateSpd();
    EXPECT_EQ(menu->mCurrentSpdLvl, 3);  // the list's last entry
    EXPECT_FALSE(menu->mSpdBtn->entity().active_self());
    EXPECT_EQ(CastleCoins::Get(), 10000 - 50 - 100);
    EXPECT_EQ(menu->mEnSpdTxt->text, "5.0");
    EXPECT_EQ(AnalyticsMng::Instance().GetSentEvents().back(), (AnalyticsMng::Event{"EneSpdUpdate", "lvl", 3}));
}

class TroopButtonTest : public CastleSceneFixture {
protected:
    TroopBtnCtrl* Button(CastleDefenceMng& gp, int troop) {
        for (engine::Transform* t : gp.mListCharBtn->transform().children())
            if (auto* b = t->entity().get_component<TroopBtnCtrl>(); b && b->mTroopId == troop) return b;
        return nullptr;
    }
    // The bar frozen at `energy`.
    static void Hold(float energy) {
        // Filling stops first, so the amount stays put in later frames. The difference is negative
        // when the bar holds less than asked: from 30, Hold(100) passes -70 to UseEnergy.
        EnergyCtrl* bar = EnergyCtrl::Instance();
        bar->mActiveEnergy = false;
        bar->UseEnergy(bar->GetCurrentEnergy() - energy);
    }
};

TEST_F(TroopButtonTest, ShortOfThePriceByATenthSendsNobody) {
    CastleDefenceMng* gp = Open(1);
    gp->mMainMenu->OnPlaybattle();
    mRunner->run_frames(1);
    TroopBtnCtrl* b = Button(*gp, 0);
    ASSERT_NE(b, nullptr);
    // A tenth short is enough to expose rounding: for a price of 10 the bar holds 9.9, which a
    // rounded comparison would let through.
    Hold(static_cast<float>(b->mEnergyRequire) - 0.1f);
    mRunner->run_frames(1);
    EXPECT_TRUE(b->mEnergyPanel->entity().active_self());
    // The click goes straight to the handler, so the refusal has to come from there and not from a
    // disabled button.
    b->OnClick();
    Seconds(2.f);
    EXPECT_EQ(Count(CELL_TAG), 0);
}

TEST_F(TroopButtonTest, TwoPressesWithinTheReloadSendOnce) {
    CastleDefenceMng* gp = Open(1);
    gp->mMainMenu->OnPlaybattle();
    mRunner->run_frames(1);
    TroopBtnCtrl* b = Button(*gp, 0);
    ASSERT_NE(b, nullptr);
    Hold(100.f);
    mRunner->run_frames(1);
    b->OnClick();
    Seconds(b->mReloadTime * 0.5f);
    EXPECT_TRUE(b->IsReloading());
    b->OnClick();
    // One press sends its troops one after another, TROOP_GAP apart, so they get time to come out
    // before the count. A second press let through would show as extra troops or a second price
    // taken from the frozen bar.
    Seconds(static_cast<float>(b->mNumOfTroop) * CastleDefenceMng::TROOP_GAP + 0.5f);
    EXPECT_EQ(Count(CELL_TAG), b->mNumOfTroop);
    EXPECT_FLOAT_EQ(EnergyCtrl::Instance()->GetCurrentEnergy(), 100.f - static_cast<float>(b->mEnergyRequire));
    Seconds(b->mReloadTime);
    EXPECT_FALSE(b->IsReloading());
}

TEST_F(TroopButtonTest, ATroopNotOwnedIsLocked) {
    CastleDefenceMng* gp = Open(1);
    gp->mMainMenu->OnPlaybattle();
    mRunner->run_frames(1);
    // The fresh profile has the spearman (0) at level 1 and one archer card (1) at level 0; the
    // swordsman (2) has no row at all.
    struct Case {
        int troop;
        bool unlocked;
    };
    // The lock panel and the usable button are opposites, so one of the two is shown for each
    // troop. Holding a card is not enough to unlock the archer while its level is 0.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.troop);
        TroopBtnCtrl* b = Button(*gp, c.troop);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mIsUnlocked, c.unlocked);
        EXPECT_EQ(b->mLockPanel->entity().active_self(), !c.unlocked);
        EXPECT_EQ(b->mButtonObj->active_self(), c.unlocked);
    }
    Hold(200.f);
    Button(*gp, 1)->OnClick();
    Seconds(2.f);
    EXPECT_EQ(Count(CELL_TAG), 0);
}

}  // namespace
