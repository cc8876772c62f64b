// Touches go to the top-most widget: nothing is clicked through a panel.
#include "UiFixture.h"

using namespace uitest;

namespace {

struct Routing : UiFixture, ::testing::Test {
    int below = 0, above = 0;
    Button* under = nullptr;
    NodeSpec spot{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 0}};

    Routing() { under = button("Under", root(), spot, &below); }
    glm::vec2 at() { return center_px(under->entity()); }
    // A plain panel (an image, no button) over the whole screen, after the button in sibling order.
    Entity* panel_on_top() {
        Entity* p = node("Panel", root(), NodeSpec::stretch());
        p->add_component<Image>();
        return p;
    }
};

}  // namespace

TEST_F(Routing, ButtonAloneIsClickedOncePerTap) {
    tap(at());
    tap(at());
    EXPECT_EQ(below, 2);
}

TEST_F(Routing, ButtonUnderAPanelIsNotClickedThrough) {
    panel_on_top();
    tap(at());
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(engine.service<UiSystem>().is_point_over_ui(at()));
}

TEST_F(Routing, ButtonOnAPanelIsClickedAndTheOneBelowIsNot) {
    Entity* p = panel_on_top();
    button("Over", &p->transform(), spot, &above);
    tap(at());
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(Routing, LaterSiblingWinsOverEarlierOne) {
    Button* over = button("Over", root(), spot, &above);
    tap(at());
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Moved to the front, the first button takes the touches again.
    under->transform().set_as_last_sibling();
    tap(at());
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    (void)over;
}

TEST_F(Routing, HigherSortOrderCanvasWinsThoughCreatedEarlier) {
    // `under` lives on a canvas of sort order 0 made first; a later canvas below it in sort order
    // must not take its touches, one above it must.
    Entity* low = make_canvas(engine, "Low", -5);
    button("LowBtn", &low->transform(), spot, &above);
    tap(at());
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
    low->get_component<Canvas>()->sort_order = 5;
    tap(at());
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(Routing, NonInteractableButtonGetsNoClickAndStillShieldsWhatIsBelow) {
    Entity* p = panel_on_top();
    p->get_component<Image>()->raycast_target = false;  // the panel itself lets touches through
    Button* over = button("Over", &p->transform(), spot, &above);
    over->set_interactable(false);
    tap(at());
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0);
    over->set_interactable(true);
    tap(at());
    EXPECT_EQ(above, 1);
}

TEST_F(Routing, CanvasGroupDecidesBlockingAndInteractable) {
    Entity* p = panel_on_top();
    auto* group = p->add_component<CanvasGroup>();
    button("Over", &p->transform(), spot, &above);

    struct Case {
        bool blocks, interactable;
        int above, below;
    } cases[] = {
        {true, true, 1, 0},   // ordinary panel: its button
        {true, false, 0, 0},  // locked panel: blocks, clicks nothing
        {false, true, 0, 1},  // see-through panel: the button underneath
        {false, false, 0, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blocks " << c.blocks << " interactable " << c.interactable);
        above = below = 0;
        group->blocks_raycasts = c.blocks;
        group->interactable = c.interactable;
        tap(at());
        EXPECT_EQ(above, c.above);
        EXPECT_EQ(below, c.below);
    }
}

TEST_F(Routing, HiddenPanelDoesNotBlock) {
    Entity* p = panel_on_top();
    p->set_active(false);
    tap(at());
    EXPECT_EQ(below, 1);
}

TEST_F(Routing, PressAndReleaseOnDifferentButtonsIsNoClick) {
    Button* other = button("Other", root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 400}}, &above);
    std::int64_t f0 = next();
    runner.script({f0, {PointerEvent::Type::Down, at(), 0}});
    runner.script({f0 + 1, {PointerEvent::Type::Move, center_px(other->entity()), 0}});
    runner.script({f0 + 2, {PointerEvent::Type::Up, center_px(other->entity()), 0}});
    runner.run_frames(3);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 0);
}

TEST_F(Routing, ClicksWorkAtTimeScaleZero) {
    engine.clock().set_time_scale(0.f);
    tap(at());
    EXPECT_EQ(below, 1);
}

TEST_F(Routing, ClickRunsBeforeTheFramesBehavioursTick) {
    // A menu button pressed this frame is seen by game code in the same frame.
    struct Watcher : Behaviour {
        int* clicks = nullptr;
        int seen = -1;
        void tick() override {
            if (seen < 0 && *clicks > 0) seen = static_cast<int>(engine().clock().frame_count());
        }
    };
    auto* w = engine.create("W")->add_component<Watcher>();
    w->clicks = &below;
    std::int64_t f0 = next();
    runner.tap(f0, at());
    runner.run_frames(3);
    EXPECT_EQ(w->seen, static_cast<int>(f0 + 1));  // the frame of the release
}

TEST_F(Routing, PointerOverUiIsReportedForTheBattleCamera) {
    auto& ui = engine.service<UiSystem>();
    runner.script({next(), {PointerEvent::Type::Down, {5.f, 5.f}, 0}});  // empty corner
    runner.step();
    EXPECT_FALSE(ui.is_pointer_over_ui());
    EXPECT_FALSE(ui.press_began_over_ui());
    runner.script({next(), {PointerEvent::Type::Up, {5.f, 5.f}, 0}});
    runner.script({next() + 1, {PointerEvent::Type::Down, at(), 0}});
    runner.run_frames(2);
    EXPECT_TRUE(ui.is_pointer_over_ui());
    EXPECT_TRUE(ui.press_began_over_ui());
    // Dragging off the button: no longer over the UI, but the press still belongs to it.
    runner.script({next(), {PointerEvent::Type::Move, {5.f, 5.f}, 0}});
    runner.step();
    EXPECT_FALSE(ui.is_pointer_over_ui());
    EXPECT_TRUE(ui.press_began_over_ui());
}

TEST_F(Routing, ClickCallbacksCanBeRemovedAndCleared) {
    int extra = 0;
    int id = under->on_click.add([&] { ++extra; });
    tap(at());
    EXPECT_EQ(extra, 1);
    EXPECT_TRUE(under->on_click.remove(id));
    EXPECT_FALSE(under->on_click.remove(id));
    tap(at());
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(below, 2);
    under->on_click.clear();
    tap(at());
    EXPECT_EQ(below, 2);
}

TEST_F(Routing, ButtonDestroyedByItsOwnClickIsSafe) {
    glm::vec2 p = at();
    under->on_click.add([this] { under->entity().destroy(); });
    tap(p);
    runner.run_frames(2);
    EXPECT_EQ(below, 1);
    tap(p);
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(engine.service<UiSystem>().is_point_over_ui(p));
}

TEST_F(Routing, TintFollowsTheState) {
    auto* img = under->entity().get_component<Image>();
    runner.script({next(), {PointerEvent::Type::Down, at(), 0}});
    runner.step();
    EXPECT_EQ(under->state(), SelectionState::Pressed);
    EXPECT_EQ(img->tint(), under->colors.pressed);
    runner.script({next(), {PointerEvent::Type::Up, at(), 0}});
    runner.step();
    EXPECT_EQ(img->tint(), under->colors.normal);
    under->set_interactable(false);
    EXPECT_EQ(img->tint(), under->colors.disabled);
}
