// The click-through tutorial: which instruction each highlight shows, the pauses between taps,
// completion with its preference key and analytics event, the forced end of the first battle's
// tutorial, taps while nothing is highlighted, the replay, and where the frame lands.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/features/TutMng.h"
#include "game/services/AnalyticsMng.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

namespace ui = engine::ui;

// Builds a small screen with a tutorial over a row of buttons and drives it by taps and frames.
// Build must run before the other helpers, which all work on the tutorial it returns or on events
// it caused.
class TutMngTest : public DataFixture {
protected:
    // A tutorial of `type` over `n` buttons, each counting its presses.
    TutMng* Build(eTutorialType type, int n) {
        // Sized before the buttons exist, since each handler writes to its own index. A second
        // Build in the same test starts again from zero.
        mPresses.assign(static_cast<std::size_t>(n), 0);
        TutMng* t = nullptr;
        // The component is added first and its fields are filled in afterwards; all of them are
        // set before the frame at the end of Build runs.
        mEngine.build([&] {
            engine::Entity* canvas = ui::make_canvas(mEngine, "MainUI");
            engine::Entity* hud =
                ui::make_node(mEngine, "Hud", &canvas->transform(), {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {1000.f, 200.f}, {0.f, 0.f}});
            engine::Entity* root = ui::make_node(mEngine, "Tutorial", &canvas->transform(), ui::NodeSpec::stretch());
            t = root->add_component<TutMng>();
            t->mType = type;
            engine::Entity* menu = ui::make_node(mEngine, "TutMenu", &root->transform(), ui::NodeSpec::stretch());
            auto* tap = menu->add_component<ui::Button>();
            // The handler holds a Ref, which tests false once the tutorial is destroyed, where a
            // plain pointer would dangle.
            engine::Ref<TutMng> ref = t;
            tap->on_click.add([ref] {
                if (ref) ref->OnUserClick();
            });
            t->mTapArea = tap;
            t->mTutMenu = menu;
            t->mHighLighUI = ui::make_node(mEngine, "HighLight", &menu->transform());
            t->mPointerUI = ui::make_node(mEngine, "Pointer", &menu->transform());
            engine::Entity* panel = ui::make_node(mEngine, "TextPanel", &menu->transform());
            t->mText = ui::make_node(mEngine, "Text", &panel->transform())->add_component<ui::Text>("");
            // Hangs under the HUD and not under the tutorial menu, so hiding the menu does not
            // hide it. The tutorial has to switch it off separately.
            t->mFormBonusHLight = ui::make_node(mEngine, "BonusHighlight", &hud->transform());
            t->mFormBonusHLight->set_active(false);
            // Buttons are 100 wide and stand 120 apart from x = -400, so they do not overlap; the
            // seventh sits at 320, inside the 1000 wide HUD. The order in which they are added is
            // the order of the tutorial's steps.
            for (int i = 0; i < n; ++i) {
                engine::Entity* b =
                    ui::make_node(mEngine, "Step" + std::to_string(i), &hud->transform(),
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 80.f}, {-400.f + 120.f * static_cast<float>(i), 0.f}});
                b->add_component<ui::Button>()->on_click.add([this, i] { ++mPresses[static_cast<std::size_t>(i)]; });
                t->mListUIObjStep.emplace_back(b);
            }
        });
        // One frame lets the tutorial start, so tests find the first element already highlighted,
        // or the menu hidden if it was done before.
        mRunner.run_frames(1);
        return t;
    }
    // Looks only at the panel's own flag. A hidden menu above it does not make this false, so
    // tests check the menu separately.
    static bool PanelShown(TutMng* t) { return t->mText->entity().parent()->active_self(); }
    static std::optional<std::string> ShownText(TutMng* t) {
        // The text component may still hold words while its panel is hidden, so a hidden panel
        // counts as showing nothing.
        if (!PanelShown(t)) return std::nullopt;
        return t->mText->text;
    }
    // Taps the overlay the way the player does.
    static void Tap(TutMng* t) { t->mTapArea->press(); }
    // Seconds until the next element is highlighted (-1 when none comes within `limit`).
    double SecondsToNextHighlight(TutMng* t, double limit = 5.0) {
        const double start = mEngine.clock().time();
        while (mEngine.clock().time() - start < limit) {
            // A frame runs before each look, so the result can exceed the true pause by up to one
            // frame, and the callers' tolerance of 1/60 s allows for that. Call it only while
            // nothing is highlighted; otherwise it returns after a single frame.
            mRunner.run_frames(1);
            if (t->mCurrentObjectUI) return mEngine.clock().time() - start;
        }
        return -1.0;
    }
    // Besides counting, it fails the test if a matching event has the wrong parameter or value.
    int Events(std::string_view name) {
        int n = 0;
        for (const auto& e : AnalyticsMng::Instance().GetSentEvents())
            if (e.name == name) {
                EXPECT_EQ(e.param, "TUT");
                EXPECT_EQ(e.value, 1);
                ++n;
            }
        return n;
    }

    engine::Engine mEngine;
    // Declared after the engine because it is built from it, and so it is also destroyed first.
    engine::headless::Runner mRunner{mEngine};
    std::vector<int> mPresses;
};

TEST_F(TutMngTest, FirstBattleWalksSevenElementsWithItsTextsAndPauses) {
    TutMng* t = Build(TUT_FIRST_BATTLE, 7);
    ASSERT_TRUE(t->mTutMenu->active_self());
    // An empty entry means the step is highlighted without words, its panel hidden.
    const std::optional<std::string> texts[7] = {"Choose your booster",
                                                 "Choose your troops",
                                                 std::nullopt,
                                                 std::nullopt,
                                                 "Speed up your portal to spawn troops faster",
                                                 "Troops are stronger in formation",
                                                 "Attack when your troops have the advantage"};
    // pauses[i] is the wait after tapping element i, so seven elements have six pauses.
    const double pauses[6] = {0.3, 0.3, 0.3, 2.2, 3.3, 3.5};
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(t->mStep, step);
        EXPECT_EQ(t->mCurrentObjectUI.get(), t->mListUIObjStep[static_cast<std::size_t>(step)].get());
        EXPECT_TRUE(t->mHighLighUI->active_self());
        EXPECT_TRUE(t->mPointerUI->active_self());
        EXPECT_EQ(ShownText(t), texts[step]);
        // The preference must stay 0 until the last tap, so a tutorial broken off midway does not
        // count as done.
        EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, 0), 0);
        // The tap goes to the overlay, and the tutorial passes it on to the highlighted button;
        // the press count below proves that.
        Tap(t);
        EXPECT_EQ(mPresses[static_cast<std::size_t>(step)], 1);
        EXPECT_FALSE(t->mHighLighUI->active_self());
        EXPECT_FALSE(PanelShown(t));
        // The bonus highlight appears with the tap on element 5 and is gone again after the tap on
        // element 6.
        EXPECT_EQ(t->mFormBonusHLight->active_self(), step == 5);
        if (step < 6) {
            EXPECT_NEAR(SecondsToNextHighlight(t), pauses[step], 1.0 / 60.0 + 1e-6);
        }
    }
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, 0), 1);
    EXPECT_EQ(Events("TUT_FirstBattle"), 1);
    EXPECT_EQ(mPresses, std::vector<int>(7, 1));
    // 1.3 s after the last tap the closing words, and 1 s later the overlay is gone.
    mRunner.run_frames(77);
    EXPECT_FALSE(PanelShown(t));
    // 77 frames are about 1.28 s, just short of the 1.3 s; these two more reach 1.32 s. The 61
    // frames further down then cover the last second with one frame to spare.
    mRunner.run_frames(2);
    EXPECT_EQ(ShownText(t), std::optional<std::string>(TutMng::BATTLE_DONE_TEXT));
    EXPECT_TRUE(t->mTutMenu->active_self());
    mRunner.run_frames(61);
    EXPECT_FALSE(t->mTutMenu->active_self());
}

TEST_F(TutMngTest, TapWithNothingHighlightedOnlyCountsAStep) {
    TutMng* t = Build(TUT_FIRST_BATTLE, 7);
    Tap(t);
    ASSERT_EQ(t->mStep, 1);
    // During the pause the overlay takes no taps; a tap that reaches the tutorial anyway counts.
    EXPECT_FALSE(t->mTapArea->is_interactable());
    // Called directly, because the overlay is switched off during the pause.
    t->OnUserClick();
    EXPECT_EQ(t->mStep, 2);
    // Only the first tap took an element out of the working list, so 6 of 7 remain although two
    // steps were counted. From here on the step number runs one ahead of the element shown.
    EXPECT_EQ(t->mListUIObjStepClone.size(), 6u);
    EXPECT_EQ(mPresses, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    // Half a second, longer than the 0.3 s pause.
    mRunner.run_frames(30);
    EXPECT_EQ(t->mCurrentObjectUI.get(), t->mListUIObjStep[1].get());
    EXPECT_TRUE(t->mTapArea->is_interactable());
    EXPECT_FALSE(PanelShown(t));  // step 2 has no words, though this is the troop choice
}

TEST_F(TutMngTest, ForcedEndStopsTheBattleTutorialWhereverItIs) {
    TutMng* t = Build(TUT_FIRST_BATTLE, 7);
    // Five taps lead to element 5, and each wait makes sure the next tap meets a highlight instead
    // of falling into a pause.
    for (int i = 0; i < 5; ++i) {
        Tap(t);
        ASSERT_GT(SecondsToNextHighlight(t), 0.0);
    }
    Tap(t);  // step 5 pressed: the bonus highlight is up, the next step 3.5 s away
    ASSERT_TRUE(t->mFormBonusHLight->active_self());
    t->ForceFinishBattleTut();
    EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_BATTLE, 0), 1);
    EXPECT_FALSE(t->mTutMenu->active_self());
    EXPECT_FALSE(t->mFormBonusHLight->active_self());
    EXPECT_EQ(t->mStep, 0);
    // 5 s, well past the 3.5 s after which the next step would have come. Nothing may appear, so
    // the pending step must have been cancelled.
    mRunner.run_frames(300);
    EXPECT_FALSE(t->mCurrentObjectUI);
    EXPECT_FALSE(t->mTutMenu->active_self());
    EXPECT_EQ(Events("TUT_FirstBattle"), 0);  // forced, not completed
}

TEST_F(TutMngTest, DoneTutorialStaysHiddenAndAReplayRunsItAgain) {
    // Set before Build, because the tutorial decides at its start whether to show itself.
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 1);
    TutMng* done = Build(TUT_FIRST_BATTLE, 7);
    EXPECT_FALSE(done->mTutMenu->active_self());
    EXPECT_FALSE(done->mCurrentObjectUI);
    done->entity().destroy();
    // Lets the destruction finish before a second tutorial is built.
    mRunner.run_frames(1);

    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 0);  // the settings' replay
    TutMng* again = Build(TUT_FIRST_BATTLE, 7);
    EXPECT_TRUE(again->mTutMenu->active_self());
    EXPECT_EQ(again->mCurrentObjectUI.get(), again->mListUIObjStep[0].get());
    EXPECT_EQ(ShownText(again), std::optional<std::string>("Choose your booster"));
}

TEST_F(TutMngTest, FrameAndPointerSitAtTheElementsUpperLeftCornerOnScreen) {
    TutMng* t = Build(TUT_FIRST_BATTLE, 3);
    mRunner.run_frames(1);
    const ui::UiRect el = ui::RectTransform::of(*t->mListUIObjStep[0])->canvas_rect();
    const ui::UiRect frame = ui::RectTransform::of(*t->mHighLighUI)->canvas_rect();
    EXPECT_NEAR(frame.min.x, el.min.x, 0.01f);
    // Y grows upwards on the canvas, so the upper edge is the maximum.
    EXPECT_NEAR(frame.max().y, el.max().y, 0.01f);
    EXPECT_NEAR(frame.size.x, el.size.x, 0.01f);
    EXPECT_NEAR(frame.size.y, el.size.y, 0.01f);
    auto* pointer = ui::RectTransform::of(*t->mPointerUI);
    // Sends the pointer's own origin through its matrix, which gives the place of its pivot on the
    // canvas. That point is compared, not a corner of its rectangle.
    const glm::vec2 at = glm::vec2(pointer->canvas_matrix() * glm::vec4(0.f, 0.f, 0.f, 1.f));
    EXPECT_NEAR(at.x, el.min.x, 0.01f);
    EXPECT_NEAR(at.y, el.max().y, 0.01f);
}

TEST_F(TutMngTest, FirstOpenAndInfinityTutorialsCloseTheirOwnWay) {
    {
        TutMng* t = Build(TUT_FIRST_OPEN, 5);
        EXPECT_EQ(ShownText(t), std::optional<std::string>("My Commander, fight your first battle"));
        Tap(t);
        // Read from the component itself, since ShownText would give nothing if the panel were
        // hidden.
        EXPECT_EQ(t->mText->text, TutMng::FIRST_OPEN_STEP1_TEXT);
        for (int i = 1; i < 5; ++i) {
            EXPECT_NEAR(SecondsToNextHighlight(t), 0.3, 1.0 / 60.0 + 1e-6) << i;
            EXPECT_FALSE(PanelShown(t)) << i;
            Tap(t);
            if (i == 3) {
                EXPECT_EQ(t->mText->text, TutMng::FIRST_OPEN_STEP4_TEXT);
            }
        }
        // Unlike the battle tutorial, no closing words and no delay follow the last tap.
        EXPECT_FALSE(t->mTutMenu->active_self());  // at once
        EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_OPEN, 0), 1);
        EXPECT_EQ(Events("TUT_FirstOpen"), 1);
        // Removed so that only the next tutorial remains on the engine both blocks share.
        t->entity().destroy();
    }
    {
        TutMng* t = Build(TUT_INFINITY_BATTLE, 3);
        const char* texts[3] = {"Choose your initial troops for the battle", "Roll to get new troops.",
                                "Start the battle. Keep your army alive as long as possible."};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ShownText(t), std::optional<std::string>(texts[i])) << i;
            Tap(t);
            if (i < 2) {
                // Only checks that a next step comes; the length of the pause is not tested for
                // this tutorial.
                EXPECT_GT(SecondsToNextHighlight(t), 0.0);
            }
        }
        EXPECT_EQ(engine::prefs().get_int(GlobalDefine::PREF_FIRST_INFINITY_BATTLE, 0), 1);
        EXPECT_EQ(Events("TUT_Infinity"), 1);
        mRunner.run_frames(20);
        EXPECT_EQ(ShownText(t), std::optional<std::string>(TutMng::INFINITY_DONE_TEXT));
        // For the closing words the panel's anchored position is back at zero.
        EXPECT_EQ(ui::RectTransform::of(*t->mText->entity().parent())->anchored_position(), glm::vec2(0.f));
        // With the 20 frames before, this makes 190 since the last tap, about 3.17 s, and the
        // overlay must still be up. 15 more reach 3.42 s, by which time it must be gone.
        mRunner.run_frames(170);
        EXPECT_TRUE(t->mTutMenu->active_self());
        mRunner.run_frames(15);
        EXPECT_FALSE(t->mTutMenu->active_self());
    }
}

}  // namespace
