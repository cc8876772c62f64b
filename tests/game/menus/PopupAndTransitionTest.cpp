// The message popup's buttons and callbacks, and the menu slide's start and end points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/menus/MenuMng.h"
#include "game/menus/PopupMng.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// Each test gets its own engine and popup. Callbacks made by Log() append their name to calls, so
// comparing the whole vector checks which callbacks ran, how often and in what order.
struct PopupFixture : ::testing::Test {
    engine::Engine engine;
    // Must stay declared above runner, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    engine::headless::Runner runner{engine};
    PopupMng* popup = nullptr;
    std::vector<std::string> calls;

    PopupFixture() {
        popup = PopupMng::Create(engine);
        runner.run_frames(1);
    }
    PopupMng::ButtonClickCallback Log(std::string name) {
        // The name is captured by value because the parameter is gone by the time a button runs
        // the callback.
        return [this, name] { calls.push_back(name); };
    }
    bool CancelShown() const { return popup->mCancleBtn->active_self(); }
};

TEST_F(PopupFixture, StartsHiddenAndASecondCallReplacesTextButtonsAndCallbacks) {
    EXPECT_FALSE(popup->IsPopupShown());
    popup->ShowPopup("Do you confirm purchasing?", POPUP_OPTION, Log("ok1"), Log("cancel1"));
    EXPECT_TRUE(popup->IsPopupShown());
    EXPECT_TRUE(CancelShown());

    popup->ShowPopup("No Ads available.", POPUP_CONFIRM, Log("ok2"), nullptr);
    EXPECT_EQ(popup->mTextInfo->text, "No Ads available.");
    EXPECT_FALSE(CancelShown());  // the confirm type hides Cancel again
    // The list must hold ok2 alone: a leftover ok1 would show that the second ShowPopup added to
    // the first popup's callbacks instead of replacing them.
    popup->OnOkClick();
    EXPECT_FALSE(popup->IsPopupShown());
    EXPECT_EQ(calls, (std::vector<std::string>{"ok2"}));

    // An empty cancel callback replaced the first one: Cancel runs nothing.
    popup->OnCancleClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok2"}));
}

TEST_F(PopupFixture, EachButtonRunsOnlyItsOwnCallbackAfterHiding) {
    // The callback looks at the popup while it runs and would log "ok-shown" if it were still
    // visible, so the final comparison checks the order of hiding and calling too.
    popup->ShowPopup(
        "Sure?", POPUP_OPTION, [this] { calls.push_back(popup->IsPopupShown() ? "ok-shown" : "ok"); }, Log("cancel"));
    popup->OnOkClick();
    popup->ShowPopup("Sure?", POPUP_OPTION, Log("ok"), [this] { calls.push_back(popup->IsPopupShown() ? "cancel-shown" : "cancel"); });
    popup->OnCancleClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(PopupFixture, TappingTheButtonsOnScreenReachesTheCallbacks) {
    popup->ShowPopup("Sure?", POPUP_OPTION, Log("ok"), Log("cancel"));
    runner.run_frames(1);
    const auto centre = [](engine::Entity& e) { return engine::ui::RectTransform::of(e)->screen_rect().center(); };
    // The tap is set for the frame after the current count, so it still lies ahead when the two
    // frames run. It goes through the screen position, not through OnCancleClick().
    runner.tap(engine.clock().frame_count() + 1, centre(*popup->mCancleBtn));
    runner.run_frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"cancel"}));
    EXPECT_FALSE(popup->IsPopupShown());
}

TEST_F(PopupFixture, ALaterManagerRemovesItself) {
    // A second Create() hands back the first manager. The frame gives the extra one time to go
    // before the managers are counted.
    EXPECT_EQ(PopupMng::Create(engine), popup);
    runner.run_frames(1);
    EXPECT_EQ(engine.find_objects_of_type<PopupMng>(true).size(), 1u);
}

// --- transitions ---

struct TransitionFixture : ::testing::Test {
    engine::Engine engine;
    engine::headless::Runner runner{engine};
    engine::Entity* page = nullptr;
    TransitionFixture() {
        engine::Entity* canvas = engine::ui::make_canvas(engine, "MainCanVas");
        page = engine::ui::make_node(engine, "Page", &canvas->transform(), engine::ui::NodeSpec::stretch());
    }
    glm::vec2 Pos() const { return engine::ui::RectTransform::of(*page)->anchored_position(); }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a
    // product just under a whole number, such as 17.9999, still gives 18.
    int Frames(float seconds) const { return static_cast<int>(seconds * 60.f + 0.5f); }
};

TEST_F(TransitionFixture, StartAndEndPointsByDirectionAndType) {
    struct Case {
        E_MENU_TRANSITION_DIR dir;
        int type;
        glm::vec2 start, end;
    };
    // Despite their names the two vertical directions move along x: LTR parks the page at -1080,
    // RTL at 1080. JUMP_IN ends at zero and JUMP_OUT starts there. The last three rows do not move
    // the page at all, yet their callback must still come at the end of the full duration.
    const Case cases[] = {
        {E_ANIM_VERTICAL_LTR, E_JUMP_IN, {-1080, 0}, {0, 0}},
        {E_ANIM_VERTICAL_LTR, E_JUMP_OUT, {0, 0}, {-1080, 0}},
        {E_ANIM_VERTICAL_RTL, E_JUMP_IN, {1080, 0}, {0, 0}},
        {E_ANIM_VERTICAL_RTL, E_JUMP_OUT, {0, 0}, {1080, 0}},
        {E_ANIM_VERTICAL_LTR, 7, {0, 0}, {0, 0}},
        {E_ANIM_HORIZONTAL, E_JUMP_IN, {0, 0}, {0, 0}},
        {E_ANIM_NONE, E_JUMP_OUT, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " type " << c.type);
        // A position that no row expects, so a transition that fails to place the page at its
        // start is caught, and nothing carries over from the row before.
        engine::ui::RectTransform::of(*page)->set_anchored_position({333.f, 44.f});
        int done = 0;
        MenuMng::PlayMenuTransition(page, c.dir, static_cast<E_MENU_TRANSITION_TYPE>(c.type), [&] { ++done; });
        EXPECT_EQ(Pos(), c.start);  // placed at once
        // Stopping one frame short pins the callback to the last frame: done is 0 here and exactly
        // 1 a frame later.
        runner.run_frames(Frames(MenuMng::ANIM_DURATION) - 1);
        EXPECT_EQ(done, 0);
        runner.run_frames(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Pos(), c.end);
        EXPECT_TRUE(page->active_self());  // hiding is the callback's job
    }
}

TEST_F(TransitionFixture, SlideInOvershootsItsHomeAndRunsWhileTheBattleIsPaused) {
    // With a time scale of zero, scaled time stands still, so the slide can only finish if it runs
    // on unscaled time.
    engine.clock().set_time_scale(0.f);  // a settings panel opened over a paused battle
    MenuMng::PlayMenuTransition(page, E_ANIM_VERTICAL_LTR, E_JUMP_IN, nullptr);
    // Starts left of the slide's first position, -1080, so the first x read replaces it.
    float maxX = -2000.f;
    for (int i = 0; i < Frames(MenuMng::ANIM_DURATION); ++i) {
        runner.run_frames(1);
        maxX = std::max(maxX, Pos().x);
    }
    EXPECT_GT(maxX, 0.f);  // out-back goes past zero before settling
    EXPECT_EQ(Pos(), glm::vec2(0.f));
}

TEST_F(TransitionFixture, ANewSlideOfTheSameElementDropsTheOldCallback) {
    int closed = 0;
    MenuMng::PlayMenuTransition(page, E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [&] { ++closed; });
    runner.run_frames(5);
    MenuMng::PlayMenuTransition(page, E_ANIM_VERTICAL_RTL, E_JUMP_IN, nullptr);  // reopened while closing
    // Runs the full duration and two frames more, long enough for the first slide's callback to
    // have fired had it survived. In a menu that callback would hide the page the player has just
    // reopened.
    runner.run_frames(Frames(MenuMng::ANIM_DURATION) + 2);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(Pos(), glm::vec2(0.f));
}

}  // namespace
