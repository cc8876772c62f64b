// The app shell of the main scene: the rate prompt, the return from a battle, the tutorial replay,
// the support mail, the once-per-process start of the meta features and the portal buttons.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/GlobalDefine.h"
#include "game/menus/PortalCtrl.h"
#include "game/services/GameLinks.h"
#include "tests/game/app/AppShellFixture.h"

namespace {

class GameMngTest : public AppShellFixture {
protected:
    void SetUp() override {
        AppShellFixture::SetUp();
        LoadMain();
        mRunner->step();
        ASSERT_NE(Shell(), nullptr);
    }
};

TEST_F(GameMngTest, RatePromptComesUpAfterEveryTenthStageUnlessSuppressed) {
    struct Case {
        int stage;
        int ratedNew;  // "PlayerRated_new"
        bool rated;    // the player already chose to rate
        bool prompt;
    };
    const Case cases[] = {
        {10, 0, false, true}, {11, 0, false, false}, {20, 0, true, true}, {30, 1, false, false}, {1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        PopupMng::Instance()->HideRateGame();
        engine::prefs().set_int(GlobalDefine::PREF_PLAYER_RATED_NEW, c.ratedNew);
        if (c.rated) Shell()->RateUs();
        Shell()->OnBackFromBattle(c.stage);
        EXPECT_EQ(Shell()->GetBattleId(), c.stage);
        RunSeconds(GameMng::RATE_PROMPT_DELAY - 0.1);
        EXPECT_FALSE(RatePopupShown());
        RunSeconds(0.2);
        EXPECT_EQ(RatePopupShown(), c.prompt);
    }
}

TEST_F(GameMngTest, RatePromptSurvivesTheLoadOfTheMainScene) {
    Shell()->OnEnterGamePlay();
    Shell()->LoadGamePlayScene(10);
    ASSERT_TRUE(RunUntilScene(GameMng::GAME_PLAY_SCENE));
    // The battle goes home: it tells whoever listens that it was left, then loads the main scene.
    BattleEvents::Of(*mEngine).mOnBattleLeft.invoke({10, true, 2});
    EXPECT_EQ(Shell()->GetBattleId(), 10);
    LoadMain();
    RunSeconds(GameMng::RATE_PROMPT_DELAY + 0.1);
    EXPECT_TRUE(RatePopupShown());
}

TEST_F(GameMngTest, FirstMainLoadOnlyClearsTheFlagAndLaterLoadsRebindTheMainScene) {
    // The first load: the map is left as the scene set it up, with no camera handed to it.
    EXPECT_FALSE(Shell()->IsFirstLoadScene());
    EXPECT_EQ(Shell()->GetBattleId(), -1);
    auto* canvas = Canvas()->get_component<engine::ui::Canvas>();
    EXPECT_FALSE(canvas->world_camera);
    engine::Entity* firstLoading = Shell()->mLoadingScreen.get();

    Shell()->OnEnterGamePlay();
    EXPECT_FALSE(Canvas()->active_self());
    EXPECT_FALSE(Shell()->mMain3DWorld->active_self());
    Shell()->LoadGamePlayScene(7);
    EXPECT_TRUE(firstLoading->active_self());
    EXPECT_EQ(Shell()->GetTargetGameScene(), GameMng::GAME_PLAY_SCENE);
    ASSERT_TRUE(RunUntilScene(GameMng::GAME_PLAY_SCENE));
    EXPECT_EQ(mEngine->scenes().params(), GamePlaySceneBuilder::StageParams(7));
    EXPECT_EQ(Shell()->mLoadingSlider.get(), nullptr);  // went with the main scene

    GameMng* first = Shell();
    first->OnBackFromBattle(7);
    LoadMain();
    mRunner->step();
    // The copy the new scene brought removed itself; the first shell keeps its stage.
    EXPECT_EQ(Shell(), first);
    EXPECT_EQ(mEngine->find_objects_of_type<GameMng>().size(), 1u);
    EXPECT_EQ(Shell()->GetBattleId(), 7);
    EXPECT_TRUE(Canvas()->active_self());
    EXPECT_TRUE(Shell()->mMain3DWorld->active_self());
    ASSERT_TRUE(canvas->world_camera);
    EXPECT_EQ(&canvas->world_camera->entity(), mEngine->find("Main Camera"));
    // The new scene's loading screen, hidden, with its bar.
    ASSERT_TRUE(Shell()->mLoadingScreen);
    EXPECT_NE(Shell()->mLoadingScreen.get(), firstLoading);
    EXPECT_FALSE(Shell()->mLoadingScreen->active_self());
    ASSERT_TRUE(Shell()->mLoadingSlider);
    EXPECT_EQ(Shell()->mLoadingSlider->entity().name(), SceneLoading::LOADING_BAR);
}

TEST_F(GameMngTest, InfinityLoadHidesTheMapAndKeepsTheLastCampaignStage) {
    Shell()->OnBackFromBattle(4);
    Shell()->LoadInfinityGameScene();
    EXPECT_FALSE(Canvas()->active_self());
    EXPECT_TRUE(Shell()->mLoadingScreen->active_self());
    ASSERT_TRUE(RunUntilScene(GameMng::INFINITY_SCENE));
    LoadMain();
    mRunner->step();
    EXPECT_TRUE(Canvas()->active_self());
    EXPECT_EQ(Shell()->GetBattleId(), 4);
}

TEST_F(GameMngTest, TutorialReplayOpensStageOneWithTheTutorialForTwoSeconds) {
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 1);
    BattlefieldMng::Instance()->SetLevelID(12);
    Shell()->PlayBattleTut();
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, -1), 0);
    EXPECT_FALSE(Canvas()->active_self());
    ASSERT_TRUE(RunUntilScene(GameMng::GAME_PLAY_SCENE));
    // The battle scene is loaded with the tutorial's stage, whatever stage the manager held.
    EXPECT_EQ(mEngine->scenes().params(), GamePlaySceneBuilder::StageParams(GameMng::TUT_STAGE));
    RunSeconds(GameMng::TUT_AUTO_FINISH_DELAY - 0.5);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, -1), 0);
    RunSeconds(0.6);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, -1), 1);
}

TEST_F(GameMngTest, SupportMailAndStorePageGoThroughTheUrlOpener) {
    Shell()->SendMailToUs();
    Shell()->RateUs();
    const std::vector<std::string> expected = {
        "mailto:support@portallegions.example?subject=Support%20mail%20from%20Varnhold%20User&body=My%20body",
        GameLinks::Get(GameLinks::KEY_STORE_PAGE),
    };
    EXPECT_EQ(OpenedUrls(), expected);
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_PLAYER_RATED, 0), 1);
}

TEST(GameMngMail, AddressMayBeBareOrAWholeMailLink) {
    const std::string tail = "?subject=Support%20mail%20from%20Varnhold%20User&body=My%20body";
    EXPECT_EQ(GameMng::SupportMailUrl("help@example.org"), "mailto:help@example.org" + tail);
    EXPECT_EQ(GameMng::SupportMailUrl("MAILTO:help@example.org?subject=Old"), "mailto:help@example.org" + tail);
    EXPECT_TRUE(engine::UrlOpener::is_allowed(GameMng::SupportMailUrl("help@example.org")));
}

TEST_F(GameMngTest, MetaFeaturesStartOncePerProcess) {
    EXPECT_TRUE(GameMng::AreFeaturesStarted());
    auto& missions = GameFeatures::DailyMissionSystem::Instance();
    auto& list = missions.GetConfig().mListMission;
    ASSERT_FALSE(list.empty());
    // Progress made in this process (not saved yet) must survive the next main-scene load.
    const int before = list.front().mCurrentProcess;
    missions.UpdateMissionProcess(static_cast<GameFeatures::eDailyMissionType>(list.front().mType), 1);
    ASSERT_EQ(list.front().mCurrentProcess, before + 1);
    LoadMain();
    mRunner->step();
    EXPECT_EQ(missions.GetConfig().mListMission.front().mCurrentProcess, before + 1);
}

TEST_F(GameMngTest, SetupPortalsCopiesTheProfilesPortalsIntoTheButtons) {
    PlayerProfile::Instance().LoadData();
    const auto& portals = PlayerProfile::Instance().GetArmyProfile().GetListPortal();
    ASSERT_FALSE(portals.empty());
    engine::Entity* list = mEngine->create("PortalList");
    std::vector<PortalCtrl*> buttons;
    for (std::size_t i = 0; i < portals.size(); ++i)
        buttons.push_back(mEngine->create("Portal " + std::to_string(i), &list->transform())->add_component<PortalCtrl>());
    mEngine->create("Decoration", &list->transform());  // a child without a portal is left alone
    Shell()->mPortalListObj = list;
    Shell()->SetupPortals();
    for (std::size_t i = 0; i < portals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->mId, portals[i].mID);
        EXPECT_EQ(buttons[i]->mLevel, portals[i].mLevel);
        EXPECT_FLOAT_EQ(buttons[i]->mSpd, portals[i].mSpeed);
        EXPECT_EQ(buttons[i]->mUpgradeCost, portals[i].unlockCost);
    }
}

}  // namespace
