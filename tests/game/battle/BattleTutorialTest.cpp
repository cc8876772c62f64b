// The first battle's tutorial in the battle scene: only in stage 1, followed through the real HUD
// (booster, portal troop choice, start, spawn boost, formation, attack), and ended by the end of
// stage 1 whichever way it goes.
#include "GamePlayFixture.h"

#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"
#include "game/features/TutMng.h"

namespace {

class BattleTutorialTest : public GamePlayFixture {
protected:
    TutMng* Tutorial() {
        engine::Entity* e = eng->find("FistBattleTutorial");
        return e ? e->get_component<TutMng>() : nullptr;
    }
    // A finger on the screen, down and up in one frame.
    void TapAt(glm::vec2 at) {
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Down, at, 0});
        eng->input().queue(engine::PointerEvent{engine::PointerEvent::Type::Up, at, 0});
        Step(1);
    }
    static glm::vec2 Centre(engine::Entity& e) { return engine::ui::RectTransform::of(e)->screen_rect().center(); }
    void WaitForTaps(TutMng* t) {
        for (int i = 0; i < 600 && !t->mTapArea->is_interactable(); ++i) Step(1);
        ASSERT_TRUE(t->mTapArea->is_interactable());
    }
    // The player taps the highlighted element once the tutorial takes taps again.
    void TapWhenReady(TutMng* t) {
        WaitForTaps(t);
        const auto target = t->TargetScreenRect();
        ASSERT_TRUE(target.has_value());
        TapAt(target->center());
    }
    int FirstBattle() { return engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, 0); }
};

TEST_F(BattleTutorialTest, OnlyStageOneCarriesItAndOnlyUntilItIsDone) {
    Fresh();
    Open(2);
    EXPECT_EQ(Tutorial(), nullptr);
    Fresh();
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 1);
    Open(1);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_FALSE(Tutorial()->mTutMenu->active_self());
    Fresh();
    Open(1);  // a new player, or the settings' replay with the key back at 0
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Tutorial()->mTutMenu->active_self());
    EXPECT_TRUE(Tutorial()->mCurrentObjectUI);
}

TEST_F(BattleTutorialTest, FollowingItPlaysTheOpeningOfTheFirstBattle) {
    Open(1);
    TutMng* t = Tutorial();
    ASSERT_TRUE(t && t->mTutMenu->active_self());
    CharSpawner* portal = mng->GetPlayerSpawners().front().get();
    portal->OnPlayerTroopChange(1);  // whatever the portal makes, the tutorial picks troop 0

    TapWhenReady(t);  // the booster
    EXPECT_NE(gp->GetBooster(), nullptr);
    TapWhenReady(t);  // the portal's troop choice opens
    EXPECT_TRUE(portal->mTroopSelectionMenu->active_self());
    TapWhenReady(t);  // its first troop
    EXPECT_EQ(portal->mAttribute.CHAR_ID, 0);
    TapWhenReady(t);  // start
    EXPECT_TRUE(gp->mGameplayUI->active_self());
    EXPECT_FALSE(gp->mBattleBtn->active_self());
    TapWhenReady(t);  // the spawn boost
    EXPECT_FALSE(gp->mRightPanelBtn_01->get_component<CountDownBtnCtrl>()->IsReady());
    TapWhenReady(t);  // the first formation (still locked for a new player), its bonuses highlighted
    EXPECT_TRUE(t->mFormBonusHLight->active_self());
    EXPECT_EQ(FirstBattle(), 0);
    TapWhenReady(t);  // attack
    EXPECT_TRUE(gp->mBottomLayer->transform().child(0)->find("highlight")->entity().active_self());
    EXPECT_EQ(FirstBattle(), 1);
    StepSeconds(2.5);
    EXPECT_FALSE(t->mTutMenu->active_self());
}

// Only the highlighted element acts: a tap on anything else the overlay covers does nothing at
// all, neither the tutorial's step nor what lies under the finger (the re-draw while the booster is
// highlighted, the pause while the spawn boost is).
TEST_F(BattleTutorialTest, TapsBesideTheHighlightedElementDoNothing) {
    Open(1);
    TutMng* t = Tutorial();
    ASSERT_TRUE(t && t->mTutMenu->active_self());
    Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    inv.AddItem(ITEM_COIND, 1000);
    const int coins = inv.GetQuantityById(ITEM_COIND);
    engine::Entity* redraw = eng->find_any("RefreshBtn");
    engine::Entity* pause = eng->find_any("Button_Pause");
    engine::Entity* booster = t->mCurrentObjectUI.get();
    ASSERT_TRUE(redraw && pause && booster);

    WaitForTaps(t);
    for (glm::vec2 at : {Centre(*redraw), Centre(*pause), glm::vec2(5.f, 5.f)}) TapAt(at);
    EXPECT_EQ(gp->GetBooster(), nullptr);
    EXPECT_EQ(inv.GetQuantityById(ITEM_COIND), coins);  // no re-draw either
    EXPECT_EQ(eng->clock().time_scale(), 1.f);          // nor a pause
    EXPECT_EQ(t->mStep, 0);
    EXPECT_EQ(t->mCurrentObjectUI.get(), booster);

    TapWhenReady(t);  // on the booster: chosen
    EXPECT_NE(gp->GetBooster(), nullptr);
    for (int i = 0; i < 3; ++i) TapWhenReady(t);  // the troop choice, its troop, the start
    ASSERT_TRUE(gp->mGameplayUI->active_self());
    WaitForTaps(t);
    ASSERT_EQ(t->mCurrentObjectUI.get(), gp->mRightPanelBtn_01.get());  // the spawn boost
    CountDownBtnCtrl* boost = gp->mRightPanelBtn_01->get_component<CountDownBtnCtrl>();
    TapAt(Centre(*pause));
    EXPECT_EQ(eng->clock().time_scale(), 1.f);
    EXPECT_TRUE(boost->IsReady());
    EXPECT_EQ(t->mStep, 4);
    TapAt(Centre(*gp->mRightPanelBtn_01));
    EXPECT_FALSE(boost->IsReady());
    EXPECT_EQ(t->mStep, 5);
}

class BattleTutorialEndTest : public BattleTutorialTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BattleTutorialEndTest, EndOfStageOneEndsTheTutorial) {
    const bool win = GetParam();
    Open(1);
    TutMng* t = Tutorial();
    ASSERT_TRUE(t);
    for (int i = 0; i < 4; ++i) TapWhenReady(t);  // up to the start
    ASSERT_TRUE(gp->mGameplayUI->active_self());
    if (win) {
        ClearSide(VIRUS_TAG);
        Commander(VIRUS).mTotalEnemyTroop = 0;
        for (auto& s : mng->GetEnemySpawners()) mng->OnSpawnerDie(s.get());
        if (!mng->IsStageEnded()) mng->OnBossDie(0);
        Step();  // the victory is taken at the end of the frame
    } else {
        const auto& p = mng->GetPlayerSpawners();
        for (std::size_t i = 0; i + 1 < p.size(); ++i) p[i]->SetDead();
        mng->OnSpawnerDie(p.back().get());
    }
    ASSERT_TRUE(mng->IsStageEnded());
    EXPECT_EQ(mng->IsPlayerWin(), win);
    StepSeconds(3.6);
    EXPECT_EQ(FirstBattle(), 1);
    EXPECT_FALSE(t->mTutMenu->active_self());
    EXPECT_EQ(t->mStep, 0);
}

INSTANTIATE_TEST_SUITE_P(WinOrLose, BattleTutorialEndTest, ::testing::Bool());

}  // namespace
