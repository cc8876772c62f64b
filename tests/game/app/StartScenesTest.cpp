// The scenes the game starts in: the intro's story steps and buttons, the loading screen, and the
// held-back load both end with.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Ui.h"
#include "game/app/AppScenes.h"
#include "game/app/CharIntroCtrl.h"
#include "game/app/GameCtrl.h"
#include "game/app/IntroVidCtrl.h"
#include "game/data/GlobalDefine.h"
#include "tests/game/app/AppShellFixture.h"

namespace {

// Drives the intro and loading controllers directly and checks what they show as simulated seconds
// pass. Both are built straight into the engine rather than loaded as scenes, so the active
// scene's name stays empty until the main scene comes up. That main scene is replaced by a bare
// camera that records its start time, which keeps the timing checks free of the real map.
class StartScenesTest : public AppShellFixture {
protected:
    // Not reset by SetUp, so read it only once RunUntilScene has confirmed the load.
    double mMainActivatedAt = -1.0;

    void SetUp() override {
        // Must come first: it creates the engine and registers the full main scene under the name
        // that is registered again below.
        AppShellFixture::SetUp();
        // The main scene only notes when it came up.
        mEngine->scenes().register_scene(std::string(GameMng::MAIN_SCENE), [this](engine::Engine& e) {
            mMainActivatedAt = e.clock().real_time();
            MakeCamera(e);
        });
    }

    // The single frame after the build lets the intro start up before a test touches it.
    IntroVidCtrl* StartIntro() {
        IntroVidCtrl* intro = nullptr;
        mEngine->build([&] { intro = AppScenes::BuildIntro(*mEngine, ""); });
        mRunner->step();
        return intro;
    }
    static std::string State(engine::Entity& soldier) { return soldier.get_component<engine::anim::Animator>()->current_state_name(); }
    // An army without soldiers gives false, so an empty one cannot pass by having nobody in the
    // wrong state.
    static bool AllIn(engine::Entity* army, const std::string& state) {
        for (engine::Transform* c : army->transform().children())
            if (State(c->entity()) != state) return false;
        return army->transform().child_count() > 0;
    }
};

TEST_F(StartScenesTest, MainSceneNeverComesUpBeforeTheMinimumTime) {
    struct Case {
        const char* name;
        int asyncFrames;  // how long the engine takes to load
        double minSeconds;
        bool intro;
    };
    // In the slow case the load itself sets the time: 300 frames at 60 a second are 5.0 s.
    const Case cases[] = {
        {"loading scene, fast load", 3, GameCtrl::MIN_LOADING_TIME, false},
        {"intro, fast load", 3, IntroVidCtrl::MIN_LOADING_TIME, true},
        {"loading scene, slow load", 300, 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh process and data folder for each case
        // Set after SetUp, because the setting belongs to the engine that SetUp has just replaced.
        mEngine->scenes().set_async_frames(c.asyncFrames);
        // The loading scene is built before any frame has run, so it is timed from 0; the intro
        // has already run a frame and is timed from the tap on its battle button.
        double start = 0.0;
        if (c.intro) {
            IntroVidCtrl* intro = StartIntro();
            start = mEngine->clock().real_time();
            intro->OnBattleClick();
        } else {
            mEngine->build([&] { AppScenes::BuildLoading(*mEngine, ""); });
        }
        ASSERT_TRUE(RunUntilScene(GameMng::MAIN_SCENE, 1000));
        const double shown = mMainActivatedAt - start;
        EXPECT_GE(shown, c.minSeconds);
        EXPECT_LE(shown, c.minSeconds + 0.1);  // and no longer than it must
    }
}

TEST_F(StartScenesTest, LoadingScreenShowsTheProgressWhileHeldBack) {
    GameCtrl* ctrl = nullptr;
    mEngine->build([&] { ctrl = AppScenes::BuildLoading(*mEngine, ""); });
    EXPECT_EQ(ctrl->mNextSceneName, GameMng::MAIN_SCENE);
    RunSeconds(1.0);
    // One second is still inside the minimum time, so the main scene must not be active although
    // its load has finished.
    EXPECT_EQ(mEngine->scenes().active_scene(), "");
    EXPECT_EQ(ctrl->mLoadingText->text, SceneLoading::LOADING_LABEL);
    // Loaded but held back: the bar stands just below full.
    EXPECT_GT(ctrl->mLoadingSlider->value(), 0.5f);
    EXPECT_LT(ctrl->mLoadingSlider->value(), 1.f);
}

TEST_F(StartScenesTest, StartSceneIsTheIntroUntilItWasLeft) {
    EXPECT_EQ(AppScenes::StartScene(), AppScenes::INTRO_SCENE);
    // A value of 2 still opens the intro, so a check for merely non-zero would be wrong here.
    engine::prefs().set_int(GlobalDefine::PREF_IS_DONE_INTRO, 2);
    EXPECT_EQ(AppScenes::StartScene(), AppScenes::INTRO_SCENE);
    IntroVidCtrl* intro = StartIntro();
    intro->OnSkipIntro();
    // No frame runs after the skip, so the skip itself has to record that the intro was left.
    EXPECT_EQ(AppScenes::StartScene(), AppScenes::LOADING_SCENE);
}

TEST_F(StartScenesTest, StoryLinesAlternateBetweenTheTwoPortraits) {
    IntroVidCtrl* intro = StartIntro();
    // Step 0 is already on screen after the build, so only the later steps need a tap. The loop
    // stops at 7 because step 8 closes the text panel for the battle.
    for (int step = 0; step <= 7; ++step) {
        SCOPED_TRACE(step);
        if (step > 0) intro->OnNextStep();
        EXPECT_EQ(intro->mText->text, IntroVidCtrl::STORY[step].line);
        EXPECT_EQ(intro->mImage->sprite, IntroVidCtrl::STORY[step].troopSpeaks ? intro->TroopSprite : intro->CommanderSprite);
        RunSeconds(3.1);  // the marches of steps 3 and 5 end
        EXPECT_TRUE(intro->mPanel->active_self());
    }
}

TEST_F(StartScenesTest, DeadArmyAndJungleForceMarchInWhileTheCameraFollows) {
    IntroVidCtrl* intro = StartIntro();
    engine::Entity* cam = intro->mVideoCam.get();
    // Taken before the first march, to show later that the camera moved sideways without changing
    // height.
    const float camY = cam->transform().position().y;
    for (int i = 0; i < 3; ++i) intro->OnNextStep();  // step 3
    EXPECT_FALSE(intro->mPanel->active_self());
    // The soldiers' animators need a frame to take up the new state.
    mRunner->step();
    EXPECT_TRUE(AllIn(intro->mDeadArmy.get(), "Run"));
    RunSeconds(1.6);
    const glm::vec3 dead = intro->mDeadArmy->transform().local_position();
    EXPECT_FLOAT_EQ(dead.x, -5.13f);
    EXPECT_FLOAT_EQ(dead.z, 14.2f);
    EXPECT_FLOAT_EQ(cam->transform().position().x, -3.f);
    EXPECT_FLOAT_EQ(cam->transform().position().y, camY);
    EXPECT_TRUE(intro->mPanel->active_self());
    mRunner->step();
    EXPECT_TRUE(AllIn(intro->mDeadArmy.get(), "Idle"));

    // The intro stands at step 3, so two taps reach step 5; step 4 is passed without waiting.
    intro->OnNextStep();
    intro->OnNextStep();  // step 5
    RunSeconds(2.6);
    // The jungle force has already arrived, so the panel waits for the slower of the two
    // movements. The next half second brings the total to 3.1 s, just past the swing.
    EXPECT_FALSE(intro->mPanel->active_self());  // the camera's swing takes 3 s
    EXPECT_FLOAT_EQ(intro->mJungleForce->transform().local_position().x, 2.6f);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 3.f);
    EXPECT_TRUE(intro->mPanel->active_self());

    intro->OnNextStep();  // step 6: back to the middle
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 0.f);
}

TEST_F(StartScenesTest, BattleStepAssemblesTheArmiesThenOffersTheBattleButton) {
    IntroVidCtrl* intro = StartIntro();
    for (int i = 0; i < 8; ++i) intro->OnNextStep();
    EXPECT_FALSE(intro->mPanel->active_self());
    RunSeconds(CharIntroCtrl::CHARGE_TIME + 0.1);
    engine::Transform& humans = intro->mHumandArmy->transform();
    for (int i = 0; i < humans.child_count(); ++i) {
        const glm::vec3 at = humans.child(i)->position();
        // Soldier and mark are paired by child index, so both lists must keep the same order.
        // World positions are compared because the two have different parents.
        const glm::vec3 mark = intro->mHumanForm->transform().child(i)->position();
        EXPECT_NEAR(glm::distance(at, mark), 0.f, 1e-4f) << i;
    }
    // The enemies stand at their charge targets, swinging.
    for (engine::Transform* c : intro->mOrcArmy->transform().children()) {
        auto* soldier = c->entity().get_component<CharIntroCtrl>();
        // Unlike the humans' marks, the target is in the army's local space.
        EXPECT_NEAR(glm::distance(c->local_position(), soldier->mTarget), 0.f, 1e-4f);
        // A pending call shows that the swing goes on repeating rather than having played once.
        EXPECT_TRUE(soldier->is_call_pending(&CharIntroCtrl::AttackLoop));
    }
    RunSeconds(1.5);
    EXPECT_TRUE(AllIn(intro->mHumandArmy.get(), "Def"));

    EXPECT_FALSE(intro->BattleBtn->active_self());
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_IS_DONE_INTRO, 0), 0);
    // With the 0.1 s and 1.5 s already run, this ends 0.1 s after INTRO_END_DELAY, counted from
    // the tap that began step 8.
    RunSeconds(IntroVidCtrl::INTRO_END_DELAY - CharIntroCtrl::CHARGE_TIME - 1.5);
    EXPECT_TRUE(intro->BattleBtn->active_self());
    // The intro counts as done once the button appears, before anyone presses it.
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_IS_DONE_INTRO, 0), 1);

    // Taps past the end change nothing.
    intro->OnNextStep();  // 9
    // Read after the tap to step 9, so the comparison covers only the taps beyond it.
    const std::string line = intro->mText->text;
    for (int i = 0; i < 3; ++i) intro->OnNextStep();
    EXPECT_EQ(intro->mText->text, line);
    EXPECT_FALSE(intro->mPanel->active_self());
    // Tapping through the story must not start the main load by itself.
    EXPECT_EQ(mEngine->scenes().active_scene(), "");
}

TEST_F(StartScenesTest, SkipReportsItselfAndLeavesOnce) {
    IntroVidCtrl* intro = StartIntro();
    intro->OnSkipIntro();
    // Both buttons lead to the main scene, so without a guard this tap would start a second load.
    intro->OnBattleClick();  // a second tap before the scene switches
    EXPECT_FALSE(intro->mSkipBtn->active_self());
    EXPECT_TRUE(intro->mLoadingScreen->active_self());
    const auto& sent = AnalyticsMng::Instance().GetSentEvents();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), AnalyticsMng::Event{"SkipIntro", "SkipIntro", 1}), 1);
    int builds = 0;
    // Registered again before any frame runs, so the load already requested uses this counting
    // builder. It holds a reference to the local counter, so no main scene may load after the test
    // body ends.
    mEngine->scenes().register_scene(std::string(GameMng::MAIN_SCENE), [&](engine::Engine& e) {
        ++builds;
        MakeCamera(e);
    });
    // Long enough for the held-back load to finish and for a second one to show up in the count.
    RunSeconds(3.0);
    EXPECT_EQ(builds, 1);
}

}  // namespace
