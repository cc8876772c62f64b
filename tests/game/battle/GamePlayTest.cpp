/*
 * Checks the battle's rules for stars, cash, bonuses and texts, then how a running battle applies
 * them to the profile, the analytics log and the interface. The GamePlayRules tests call functions
 * of GamePlay with tables of inputs and need no open stage. The GamePlayTest ones open a stage and
 * follow the path from the commanders' loss counters through OnGameEnded, which sets stars and
 * session cash, to OnPlayerClaimReward, which pays into the inventory. Profile and analytics are
 * shared instances, so payments and events are measured against what was there just before.
 */
#include "GamePlayFixture.h"

#include "engine/core/DevOverlay.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/GamePlayUICtrl.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/RewardConfig.h"
#include "game/data/eITEM_ID.h"

namespace {

// Stars depend on losses divided by kills: 3/20 = 0.15 still gives three, 4/20 = 0.2 and 12/20 =
// 0.6 give two, 13/20 = 0.65 gives one. With no kills the result is one star, even when nothing
// was lost, so the division by zero never decides it.
TEST(GamePlayRules, StarsFromLossesAgainstKills) {
    const struct {
        int lost, killed, stars;
    } cases[] = {
        {3, 20, 3}, {4, 20, 2}, {12, 20, 2}, {13, 20, 1}, {0, 20, 3}, {0, 0, 1}, {5, 0, 1}, {40, 20, 1},
    };
    for (auto c : cases) EXPECT_EQ(GamePlay::ComputeStars(c.lost, c.killed), c.stars) << c.lost << "/" << c.killed;
}

TEST(GamePlayRules, FirstWinCashIsTheStageIdDoubledOnEveryTenthStage) {
    // Stage 25 shows that only multiples of ten are doubled, not those of five.
    const struct { int stage, cash; } cases[] = {{1, 1}, {7, 7}, {9, 9}, {10, 20}, {20, 40}, {25, 25}, {100, 200}};
    for (auto c : cases) EXPECT_EQ(GamePlay::FirstWinCash(c.stage), c.cash) << c.stage;
}

TEST(GamePlayRules, BonusTextInShortestFormWithColourByValue) {
    // Whole values lose their decimals, fractions keep them, and zero still carries the plus sign.
    // The flag adds the percent sign.
    EXPECT_EQ(GamePlay::BonusText(10.f, true), "+10%");
    EXPECT_EQ(GamePlay::BonusText(1.5f, false), "+1.5");
    EXPECT_EQ(GamePlay::BonusText(0.f, true), "+0%");
    engine::ui::Text red, white;
    GamePlay::SetBonusText(&red, 25.f, true);
    GamePlay::SetBonusText(&white, 0.f, false);
    // A bonus above zero is red and a zero one is white, so an active bonus stands out.
    EXPECT_EQ(red.color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(white.color, glm::vec4(1.f));
    EXPECT_EQ(white.text, "+0");
}

TEST(GamePlayRules, FrostDamageGrowsFromCentreToRim) {
    EXPECT_EQ(GamePlay::FrozenDamage(0.f, 5.f), 1000);
    // Half the range adds half of the extra 1000: 1000 + 1000 * 2.5 / 5 = 1500.
    EXPECT_EQ(GamePlay::FrozenDamage(2.5f, 5.f), 1500);
    EXPECT_EQ(GamePlay::FrozenDamage(5.f, 5.f), 2000);
}

// The stat panel adds the booster's share to the formation's bonus, for the stats the booster
// raises for the whole army; an archers-only or a walking booster has no row to show.
TEST(GamePlayRules, StatPanelAddsTheBoostersShareToTheFormation) {
    // The arguments after the first are attack, defence, attack speed and range, in the order of
    // the columns below. The first one, 50 or 150, reaches no row: the hp bonus is expected to be
    // 0 in every case.
    const FormAttribute wedge(50, 10, 0, 0, 0.f), phalanx(150, 6, 6, 4, 0.1f);
    const struct {
        const FormAttribute* form;
        eBoosterType type;
        float value;
        float atk, def, atkSpd, range;
    } cases[] = {
        {nullptr, BOOST_ATK, 0.25f, 25.f, 0.f, 0.f, 0.f},       {&wedge, BOOST_ATK, 0.25f, 35.f, 0.f, 0.f, 0.f},
        {nullptr, BOOST_DEF, 0.1f, 0.f, 10.f, 0.f, 0.f},        {&phalanx, BOOST_ATK_SPD, 0.3f, 6.f, 6.f, 34.f, 0.1f},
        {nullptr, BOOST_ARCHER_RANGE, 1.f, 0.f, 0.f, 0.f, 1.f}, {&phalanx, BOOST_MOVE_SPD, 0.3f, 6.f, 6.f, 4.f, 0.1f},
        {nullptr, BOOST_ARCHER_ATK, 0.15f, 0.f, 0.f, 0.f, 0.f}, {&wedge, BOOST_NONE, 0.f, 10.f, 0.f, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        // Boosters hold fractions while the attack, defence and speed rows hold percent points:
        // 0.25 on the wedge's 10 gives 25 + 10 = 35, and 0.3 on the phalanx's 4 gives 34. Range is
        // a plain distance and is added as it is, so 1 stays 1.
        const GamePlay::StatBonus b = GamePlay::PanelBonus(c.form, TroopBoost{c.type, c.value});
        EXPECT_FLOAT_EQ(b.hp, 0.f);
        EXPECT_FLOAT_EQ(b.atk, c.atk) << c.type;
        EXPECT_FLOAT_EQ(b.def, c.def) << c.type;
        EXPECT_FLOAT_EQ(b.atkSpd, c.atkSpd) << c.type;
        EXPECT_FLOAT_EQ(b.range, c.range) << c.type;
    }
    // Without a booster the formation's own bonus comes through unchanged.
    EXPECT_FLOAT_EQ(GamePlay::PanelBonus(&wedge, std::nullopt).atk, 10.f);
}

TEST(GamePlayRules, DefeatFiguresReadAsThePopupShowsThem) {
    EXPECT_EQ(GamePlay::TroopsLostText(12), "Troops lost: 12");
    EXPECT_EQ(GamePlay::EnemiesKilledText(0), "Enemies killed: 0");
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0.0, "Battle time: 0:00"},
                 {5.9, "Battle time: 0:05"},
                 {65.0, "Battle time: 1:05"},
                 {600.0, "Battle time: 10:00"},
                 {-3.0, "Battle time: 0:00"}};
    for (auto c : cases) EXPECT_EQ(GamePlay::BattleTimeText(c.seconds), c.text) << c.seconds;
}

// Adds the two steps at the end of a battle that the victory tests share: working out the expected
// payment and ending the battle with chosen losses.
class GamePlayTest : public GamePlayFixture {
protected:
    // The stage's reward as the claim pays it, with the multiplier.
    static int Paid(int item, int base, int x) { return x * RewardConfig::ShownAmount(item, base); }
    // Ends the battle as a victory with the given counters and runs the end steps.
    void Win(int lost, int killed) {
        // The counters must be in place before OnGameEnded, which works out the stars from them.
        // Writing over them also removes whatever the running battle had counted.
        Commander(CELL).mTotalTroopDead = lost;
        Commander(VIRUS).mTotalTroopDead = killed;
        gp->OnGameEnded(true);
    }
};

TEST_F(GamePlayTest, VictoryRecordsStarsAndFirstWinCashOnlyOnce) {
    Open(10);
    gp->StartBattle();
    Win(3, 20);
    // 3 lost against 20 killed is a ratio of 0.15, so three stars; stage 10 is a tenth stage, so
    // its first win is worth 2 * 10 = 20 cash.
    EXPECT_EQ(gp->mCurrentBtlStar, 3);
    EXPECT_EQ(gp->mGameSessionRewardCash, 20);
    ASSERT_NE(PlayerProfile::Instance().GetBattleSaveByID(10), nullptr);
    EXPECT_EQ(PlayerProfile::Instance().GetBattleSaveByID(10)->mNumOfStar, 3);

    // Read after the victory and before the claim, so the difference is what the claim alone pays:
    // the cash among the stage's rewards plus the 20 for the first win.
    const int cash0 = PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH);
    gp->OnPlayerClaimReward();
    const int rewardCash = BattleConfigMng::Instance().GetBattleById(10)->GetReward().GetBase(ITEM_CASH);
    EXPECT_EQ(PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(ITEM_CASH) - cash0, rewardCash + 20);
    // The claim empties the pending cash, so it cannot be paid a second time.
    EXPECT_EQ(gp->mGameSessionRewardCash, 0);

    // A second victory of the same stage: items again, no cash.
    Win(13, 20);
    EXPECT_EQ(gp->mCurrentBtlStar, 1);
    EXPECT_EQ(gp->mGameSessionRewardCash, 0);
}

TEST_F(GamePlayTest, ClaimPaysCoinsTimesFiveAndAHalfAndTheAdvertisementDoubles) {
    Open(7);
    const BattleConfig* cfg = BattleConfigMng::Instance().GetBattleById(7);
    ASSERT_NE(cfg, nullptr);
    // The profile is not renewed between the two rounds, so the amounts held are read again in
    // each.
    for (int x : {1, 2}) {
        Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
        int before[9];
        // Indexed by item id, covering ids 0 to 8; the rewards of this stage are looked up in it
        // below.
        for (int i = 0; i < 9; ++i) before[i] = inv.GetQuantityById(static_cast<eITEM_ID>(i));
        // Sets up a pending first-win payment without fighting the battle. The multiplier applies
        // to it as well, so the doubled claim pays 14.
        gp->mGameSessionRewardCash = 7;
        gp->X_RewardValue = x;
        gp->OnPlayerClaimReward();
        Inventory& after = PlayerProfile::Instance().GetInventoryProfile();
        for (const auto& [item, base] : cfg->GetReward().GetRewards()) {
            const int expected = Paid(item, base, x) + (item == ITEM_CASH ? x * 7 : 0);
            EXPECT_EQ(after.GetQuantityById(static_cast<eITEM_ID>(item)) - before[item], expected) << "item " << item << " x" << x;
        }
        // The multiplier holds for one claim only and goes back to 1, or the next reward would be
        // doubled too.
        EXPECT_EQ(gp->X_RewardValue, 1);
    }
    // The rounding the rule gives: 10 coins pay 55 (110 doubled), 3 pay 16 (32).
    EXPECT_EQ(Paid(ITEM_COIND, 10, 1), 55);
    EXPECT_EQ(Paid(ITEM_COIND, 10, 2), 110);
    EXPECT_EQ(Paid(ITEM_COIND, 3, 1), 16);
    // The amount is cut to a whole number before it is multiplied: 3 * 5.5 = 16.5 becomes 16, and
    // twice that is 32, not 33.
    EXPECT_EQ(Paid(ITEM_COIND, 3, 2), 32);
}

TEST_F(GamePlayTest, ReachEventsAreSentOnceEachAndOnlyForTheirStages) {
    const struct {
        int stage;
        const char* event;
        const char* param;
    } cases[] = {
        {2, "UserReachPoint_2", "Lvl"},
        {4, "UserReachPoint_4", "Lvl10"},
        {50, "UserReachPoint_50", "Lvl10"},
        {5, nullptr, nullptr},
    };
    Open(1);
    for (auto c : cases) {
        // The log keeps growing through the cases, so its length is noted here and only the events
        // added after it are looked at.
        const std::size_t before = AnalyticsMng::Instance().GetSentEvents().size();
        mng->SetLevelID(c.stage);
        gp->StartBattle();
        // Starting, restarting and starting again enters the same stage twice, yet its event may
        // be sent only once.
        gp->RestartBattle();
        gp->StartBattle();
        int reach = 0;
        const auto& sent = AnalyticsMng::Instance().GetSentEvents();
        for (const auto& e : std::vector<AnalyticsMng::Event>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()))
            if (e.name.rfind("UserReachPoint", 0) == 0) {
                ++reach;
                EXPECT_EQ(e.name, c.event);
                EXPECT_EQ(e.param, c.param);
                EXPECT_EQ(e.value, 1);
            }
        // Stage 5 has no event of its own, so none may appear for it.
        EXPECT_EQ(reach, c.event ? 1 : 0) << c.stage;
        gp->RestartBattle();
    }
}

TEST_F(GamePlayTest, FormationButtonsFollowTheFormationsOwned) {
    Open(1, [](PlayerProfile& p) { p.GetArmyProfile().UnlockForm(2); });
    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    ASSERT_NE(army.GetFormDefineById(2), nullptr);
    ASSERT_EQ(army.GetFormDefineById(1), nullptr);
    gp->StartBattle();
    auto& bar = gp->mBottomLayer->transform();
    // Child 0 is the attack button, so the formations begin at child 1 and formation n sits at
    // child n + 1. The Panel child covers a formation that the player does not own.
    for (int i = 1; i < bar.child_count(); ++i) {
        const bool owned = army.GetFormDefineById(i - 1) != nullptr;
        EXPECT_EQ(bar.child(i)->find("Panel")->entity().active_self(), !owned) << i;
    }
    gp->ActiveDefend(2);
    // Formation 2 is child 3 by the same shift. Only the order in force is highlighted, so the
    // attack button must lose its mark.
    EXPECT_TRUE(bar.child(3)->find("highlight")->entity().active_self());
    EXPECT_FALSE(bar.child(0)->find("highlight")->entity().active_self());
    EXPECT_EQ(gp->mAtkSpdBonus->text, "+8%");  // formation 2 at level 1
    EXPECT_EQ(gp->mAtkRangeBonus->text, "+0.3");
    gp->ActiveAtack();
    EXPECT_TRUE(bar.child(0)->find("highlight")->entity().active_self());
    EXPECT_FALSE(bar.child(3)->find("highlight")->entity().active_self());
    EXPECT_EQ(gp->mAtkSpdBonus->text, "+0%");  // the commander's attack order reset the labels
    EXPECT_EQ(gp->mAtkRangeBonus->text, "+0");
    // A formation not owned: the commander forms up, the labels stay.
    gp->ActiveDefend(1);
    EXPECT_EQ(gp->mAtkBonus->text, "+0%");
    EXPECT_TRUE(Commander(CELL).mIsActiveForm);
}

TEST_F(GamePlayTest, BannersShowTheirTextForOneSecond) {
    Open(1, [](PlayerProfile& p) {
        // Unlocks the formation only when the starting profile lacks it, so the test does not
        // depend on what a new player owns.
        if (!p.GetArmyProfile().GetFormDefineById(0)) p.GetArmyProfile().UnlockForm(0);
    });
    gp->StartBattle();
    Step(1);
    auto banners = [&] {
        std::vector<std::string> out;
        // A banner being destroyed can still be among the children, so it is left out and only
        // those still showing count.
        for (engine::Transform* c : gp->mMainUI->transform().children())
            if (c->entity().name() == "Banner" && !c->entity().is_destroying())
                out.push_back(c->entity().get_component<engine::ui::Text>()->text);
        return out;
    };
    auto bannerRects = [&] {
        std::vector<const engine::ui::RectTransform*> out;
        for (engine::Transform* c : gp->mMainUI->transform().children())
            if (c->entity().name() == "Banner" && !c->entity().is_destroying()) out.push_back(engine::ui::RectTransform::of(c->entity()));
        return out;
    };
    // No frame is stepped before the check: the banner must exist as soon as the order is given.
    gp->ActiveDefend(0);
    EXPECT_EQ(banners(), std::vector<std::string>{GamePlay::FORM_UP_TEXT});
    ASSERT_EQ(bannerRects().size(), 1u);
    ASSERT_TRUE(bannerRects()[0]);
    const glm::vec2 firstLine = bannerRects()[0]->anchored_position();
    StepSeconds(1.1);
    EXPECT_TRUE(banners().empty());
    gp->ActiveSpawnSpd();
    gp->ActiveAtack();
    EXPECT_EQ(banners(), (std::vector<std::string>{"SPAWN SPD +100%", GamePlay::ATTACK_TEXT}));
    // Shown together, the second stands clear under the first instead of printing over it.
    const auto rects = bannerRects();
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_TRUE(rects[0] && rects[1]);
    // The y positions grow upwards, so the first minus the second is how far the second hangs
    // below. It must be at least one banner height for the two texts not to overlap.
    EXPECT_GE(rects[0]->anchored_position().y - rects[1]->anchored_position().y, rects[0]->size_delta().y);
    // Once they are gone, the next banner takes the first line again.
    StepSeconds(1.1);
    gp->ActiveDefend(0);
    ASSERT_EQ(bannerRects().size(), 1u);
    EXPECT_EQ(bannerRects()[0]->anchored_position(), firstLine);

    // Restarted within their second, the banners go with the battle instead of staying for good,
    // and the next battle's banners keep their one second.
    StepSeconds(0.5);
    gp->RestartBattle();
    // Steps on well past the banner's time, since a banner whose removal was lost with the old
    // battle would still be there.
    StepSeconds(GamePlay::BANNER_TIME + 0.5);
    EXPECT_TRUE(banners().empty());
    gp->StartBattle();
    gp->ActiveAtack();
    EXPECT_EQ(banners(), std::vector<std::string>{GamePlay::ATTACK_TEXT});
    StepSeconds(GamePlay::BANNER_TIME + 0.1);
    EXPECT_TRUE(banners().empty());
}

TEST_F(GamePlayTest, TheFrameCounterShowsOnlyWithTheDeveloperOverlay) {
    Open(1);
    // The counter's visibility is settled while the game runs, so time is stepped before each look
    // at it.
    StepSeconds(0.2);
    ASSERT_TRUE(gp->mFpsTxt);
    EXPECT_FALSE(gp->mFpsTxt->entity().active_self());
    eng->service<engine::DevOverlay>().shown = true;
    StepSeconds(0.2);
    EXPECT_TRUE(gp->mFpsTxt->entity().active_self());
    EXPECT_NE(gp->mFpsTxt->text, "");
}

TEST_F(GamePlayTest, PanelsSlideInFromTheirStartPositions) {
    Open(1);
    gp->StartBattle();
    auto* top = gp->mGPUICtrl->mTopUI.get();
    // Read before the first frame, while the panel has not yet moved from its start.
    EXPECT_EQ(top->anchored_position(), GamePlayUICtrl::TOP.start);
    StepSeconds(0.6);
    EXPECT_NEAR(top->anchored_position().y, GamePlayUICtrl::TOP.end.y, 1e-3f);
    EXPECT_NEAR(gp->mGPUICtrl->mLeftUI->anchored_position().x, GamePlayUICtrl::LEFT.end.x, 1e-3f);
}

// A +25 % attack booster shows in the ATK row from the moment it is chosen, on top of the
// formation's bonus while the troops stand in one, and stays when they attack.
TEST_F(GamePlayTest, StatPanelShowsTheChosenBoostersShare) {
    Open(5, [](PlayerProfile& p) { p.GetArmyProfile().UnlockForm(1); });
    engine::Entity* card = nullptr;
    eng->build([&] { card = eng->instantiate(BoosterItemCtrl::TemplatePath(BOOST_ATK, BOOST_LEVEL_HIGH)); });
    auto* booster = card->get_component<BoosterItemCtrl>();
    // The texts below rest on this value, so a change to the card's template stops the test here
    // instead of showing up as a wrong label.
    ASSERT_FLOAT_EQ(booster->mBoostValue, 0.25f);
    EXPECT_EQ(gp->mAtkBonus->text, "+0%");
    // The label must follow the choice at once, before the battle starts and without a frame in
    // between.
    gp->SetBooster(booster);
    EXPECT_EQ(gp->mAtkBonus->text, "+25%");
    EXPECT_EQ(gp->mDefBonus->text, "+0%");
    gp->StartBattle();
    gp->ActiveDefend(1);  // the wedge: +10 % attack at level 1
    EXPECT_EQ(gp->mAtkBonus->text, "+35%");
    gp->ActiveAtack();
    EXPECT_EQ(gp->mAtkBonus->text, "+25%");
    gp->RestartBattle();  // the booster goes with the battle
    EXPECT_EQ(gp->mAtkBonus->text, "+0%");
}

// The defeat popup tells what the battle came to: the troops lost and the enemies killed, and the
// time from the start to the fall of the last portal (not to the popup, which comes later).
TEST_F(GamePlayTest, DefeatPopupShowsTheBattlesFigures) {
    Open(5);
    gp->StartBattle();
    // 5.5 s sits in the middle of the sixth second, so a frame more or less still reads as 0:05.
    StepSeconds(5.5);
    // Written after the wait, so that losses from the fighting itself do not change the expected
    // figures.
    Commander(CELL).mTotalTroopDead = 7;
    Commander(VIRUS).mTotalTroopDead = 12;
    const auto& portals = mng->GetPlayerSpawners();
    // Every portal but the last is marked dead directly; the last one's fall is then reported to
    // the battlefield, which finds none left and ends the stage.
    for (std::size_t i = 0; i + 1 < portals.size(); ++i) portals[i]->SetDead();
    mng->OnSpawnerDie(portals.back().get());
    ASSERT_TRUE(mng->IsStageEnded());
    // The popup comes END_DELAY after the end. The battle time must not include that wait, so it
    // still reads 0:05 below.
    StepSeconds(BattlefieldMng::END_DELAY + 0.1);
    engine::Transform* popup = eng->find_any("MainUI")->transform().find("BattleDefeatPopup");
    ASSERT_TRUE(popup && popup->entity().active_self());
    const auto text = [&](const char* path) { return popup->find(path)->entity().get_component<engine::ui::Text>()->text; };
    EXPECT_EQ(text("Panel/Figures/TroopsLost"), "Troops lost: 7");
    EXPECT_EQ(text("Panel/Figures/EnemiesKilled"), "Enemies killed: 12");
    EXPECT_EQ(text("Panel/Figures/BattleTime"), "Battle time: 0:05");
    // And where to go from here.
    EXPECT_NE(text("Panel/Advice/Line1").find("main map"), std::string::npos);
}

}  // namespace
