// Sliders, toggles, layouts, scroll views and floating texts over world points.
#include "UiFixture.h"

#include "engine/core/Camera.h"

#include <vector>

using namespace uitest;

// --- slider ---

namespace {
// A slider 1000 units wide in the middle of a 1080-unit canvas, so it spans x 40 to 1040. The
// screen is 1080 px wide too, which makes canvas units and pixels the same size here. The listener
// writes down the values it is told, in order, so a test can check both what was announced and how
// often.
struct SliderFixture : UiFixture, ::testing::Test {
    Slider* slider = nullptr;
    std::vector<float> changes;
    SliderFixture() : UiFixture(1080, 1920) {
        Entity* s = node("Slider", root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 40}, {0, 0}});
        s->add_component<Image>();
        Entity* area = node("Fill Area", &s->transform(), NodeSpec::stretch());
        Entity* fill = node("Fill", &area->transform(), NodeSpec::stretch());
        fill->add_component<Image>();
        slider = s->add_component<Slider>();
        slider->fill_rect = RectTransform::of(*fill);
        slider->on_value_changed.add([this](float v) { changes.push_back(v); });
    }
};
}  // namespace

// The range is applied before the comparison with the old value: 150 becomes 100 and is announced,
// the second 150 becomes 100 again and is not, -5 becomes 0 and is announced. The 30 is stored but
// missing from the list. Raising the maximum at the start leaves the value at 0 and so adds no
// entry either.
TEST_F(SliderFixture, ValueIsClampedAndEachChangeNotifiesOnce) {
    slider->set_max_value(100.f);
    slider->set_value(150.f);
    slider->set_value(150.f);  // still 100: no second call
    slider->set_value(-5.f);
    slider->set_value_without_notify(30.f);
    EXPECT_EQ(changes, (std::vector<float>{100.f, 0.f}));
    EXPECT_EQ(slider->value(), 30.f);
    // Lowering the maximum below the value pulls it down and says so.
    slider->set_max_value(20.f);
    EXPECT_EQ(slider->value(), 20.f);
    EXPECT_EQ(changes.back(), 20.f);
    EXPECT_FLOAT_EQ(slider->normalized_value(), 1.f);
}

TEST_F(SliderFixture, WholeNumbersRound) {
    slider->set_max_value(10.f);
    slider->set_whole_numbers(true);
    slider->set_value(3.4f);
    // The rounded number is what gets stored and what listeners receive, not the 3.4 that was
    // passed in.
    EXPECT_EQ(slider->value(), 3.f);
    slider->set_value(3.2f);  // rounds to the same: no call
    EXPECT_EQ(changes, (std::vector<float>{3.f}));
}

TEST_F(SliderFixture, FillFollowsTheValue) {
    slider->set_max_value(4.f);
    slider->set_value(1.f);
    // No frame runs between the setter and this read, so the fill has to be up to date as soon as
    // it is asked for. 1 of 4 is a quarter of 1000 units, 250, starting at the slider's left edge
    // at 40.
    UiRect fill = slider->fill_rect->canvas_rect();
    EXPECT_NEAR(fill.size.x, 250.f, 1e-3f);
    EXPECT_NEAR(fill.min.x, 40.f, 1e-3f);
}

TEST_F(SliderFixture, DragSetsTheValueFromThePointer) {
    slider->set_max_value(100.f);
    UiRect px = RectTransform::of(slider->entity())->screen_rect();
    // The slider covers 40 to 1040 px, so the drag goes from 290 to 790, which stands for 25 and
    // 75 on a scale of 100.
    glm::vec2 from{px.min.x + px.size.x * 0.25f, px.center().y};
    glm::vec2 to{px.min.x + px.size.x * 0.75f, px.center().y};
    drag(from, to, 4);
    EXPECT_NEAR(slider->value(), 75.f, 1e-3f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.front(), 25.f, 1e-3f);  // the press itself sets the value
    slider->set_interactable(false);
    // This press would set 25 on a live slider; the value staying at 75 shows that the press was
    // ignored.
    drag(from, from, 1);
    EXPECT_NEAR(slider->value(), 75.f, 1e-3f);
}

TEST(Toggle, ClickFlipsAndShowsTheCheckMark) {
    UiFixture f;
    Entity* t = f.node("Toggle", f.root(), {});
    t->add_component<Image>();
    Entity* check = f.node("Check", &t->transform(), NodeSpec::stretch());
    auto* mark = check->add_component<Image>();
    auto* toggle = t->add_component<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->on_value_changed.add([&](bool on) { seen.push_back(on); });
    f.tap(f.center_px(*t));
    // A new toggle starts switched on, so the first tap turns it off and hides the mark, and the
    // second brings it back. That is why the list below reads false, true.
    EXPECT_FALSE(toggle->is_on());
    EXPECT_FALSE(mark->enabled());
    f.tap(f.center_px(*t));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// --- layout ---

TEST(Layout, HorizontalRowPlacesChildrenWithPaddingSpacingAndAlignment) {
    UiFixture f(1080, 1920);
    Entity* row = f.node("Row", f.root(), {{0, 1}, {0, 1}, {0, 1}, {1000, 200}, {0, 0}});
    auto* h = row->add_component<HorizontalLayoutGroup>();
    // The first number is the left padding and the third the top one: the row of children starts
    // at x 20 and hangs 10 below the row's top edge.
    h->padding = {20, 0, 10, 0};
    h->spacing = 10;
    float widths[] = {100, 200, 100};
    std::vector<RectTransform*> kids;
    for (float w : widths)
        kids.push_back(RectTransform::of(*f.node("C", &row->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w, 50}, {0, 0}})));
    // Laying out by hand lets the rects be read without running a frame. It has to be repeated
    // after the later changes to the alignment and the active children.
    f.engine.service<UiSystem>().update_layout();
    const float top = 1920.f;
    // Each start is the previous start plus that child's width plus the spacing: 20, then 20 + 100
    // + 10 = 130, then 130 + 200 + 10 = 340.
    float expectX[] = {20, 130, 340};
    for (std::size_t i = 0; i < kids.size(); ++i) {
        UiRect r = kids[i]->canvas_rect();
        EXPECT_NEAR(r.min.x, expectX[i], 1e-3f) << i;
        EXPECT_NEAR(r.max().y, top - 10.f, 1e-3f) << i;
        EXPECT_NEAR(r.size.x, widths[i], 1e-3f) << i;
    }
    // Centred: the 420-wide block sits in the middle of the 980 left after padding.
    h->child_alignment = static_cast<int>(TextAnchor::MiddleCenter);
    f.engine.service<UiSystem>().update_layout();
    // The block is 100 + 200 + 100 plus two gaps of 10, which is 420. Half of the 560 left over
    // puts the first child at 20 + 280 = 300.
    EXPECT_NEAR(kids[0]->canvas_rect().min.x, 20.f + (980.f - 420.f) / 2.f, 1e-3f);
    // Below the top padding 190 of the row's 200 units remain, and their middle is 95 further
    // down.
    EXPECT_NEAR(kids[0]->canvas_rect().center().y, top - 10.f - 95.f, 1e-3f);
    // An inactive child leaves no gap.
    kids[1]->entity().set_active(false);
    f.engine.service<UiSystem>().update_layout();
    // Were the hidden child still counted, the distance would be its 200 units plus a gap on both
    // sides, 220.
    EXPECT_NEAR(kids[2]->canvas_rect().min.x - kids[0]->canvas_rect().max().x, 10.f, 1e-3f);
}

TEST(Layout, VerticalColumnControlsWidthsAndAFitterSizesTheContent) {
    UiFixture f(1080, 1920);
    Entity* col = f.node("Rows", f.root(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 10}, {0, 0}});
    auto* v = col->add_component<VerticalLayoutGroup>();
    v->spacing = 5;
    v->padding = {10, 10, 10, 10};
    v->control_child_width = true;
    v->child_force_expand_width = true;
    col->add_component<ContentSizeFitter>()->vertical_fit = ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 4; ++i) {
        Entity* r = f.node("Row", &col->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 100}, {0, 0}});
        // The last row's rect is 100 high like the others, but the preferred height of 40 is what
        // enters the column's total.
        if (i == 3) r->add_component<LayoutElement>()->preferred_height = 40;
    }
    f.engine.service<UiSystem>().update_layout();
    auto* rt = RectTransform::of(*col);
    // The fitter replaces the starting height of 10: 300 for three rows, 40 for the last, 15 for
    // three gaps and 20 for the padding make 375.
    EXPECT_NEAR(rt->size().y, 10 + 100 * 3 + 40 + 5 * 3 + 10, 1e-3f);
    auto kids = layout_children(*col);
    ASSERT_EQ(kids.size(), 4u);
    // The rows were made 50 wide; stretching them over the column leaves 600 less 10 of padding on
    // either side.
    EXPECT_NEAR(kids[0]->size().x, 580.f, 1e-3f);
    EXPECT_NEAR(kids[1]->canvas_rect().max().y, 1920.f - 10.f - 100.f - 5.f, 1e-3f);
    // The pivot at the top: the column grows downwards and its top stays put.
    EXPECT_NEAR(rt->canvas_rect().max().y, 1920.f, 1e-3f);
}

TEST(Layout, GridFillsRowsOfFixedColumns) {
    UiFixture f(1080, 1920);
    Entity* g = f.node("Grid", f.root(), {{0, 1}, {0, 1}, {0, 1}, {1000, 1000}, {0, 0}});
    auto* grid = g->add_component<GridLayoutGroup>();
    grid->cell_size = {200, 100};
    grid->spacing = {10, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraint_count = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(RectTransform::of(*f.node("Cell", &g->transform(), {})));
    f.engine.service<UiSystem>().update_layout();
    // Three columns are fixed, so seven cells need a third row, holding just one cell.
    EXPECT_EQ(grid->grid_shape(7), glm::ivec2(3, 3));
    UiRect c5 = cells[5]->canvas_rect();  // row 1, column 2
    // Two cells and two gaps lie to the left, 2 * (200 + 10) = 420, and one row with its gap lies
    // above, 100 + 20 = 120. The cells were made without a size, so the 200 comes from the grid.
    EXPECT_NEAR(c5.min.x, 420.f, 1e-3f);
    EXPECT_NEAR(c5.max().y, 1920.f - 120.f, 1e-3f);
    EXPECT_NEAR(c5.size.x, 200.f, 1e-3f);
    // Gaps count between cells but not after the last: 3 * 200 + 2 * 10 wide and 3 * 100 + 2 * 20
    // high.
    EXPECT_EQ(grid->preferred_size(), glm::vec2(620.f, 340.f));
}

// --- scroll view ---

namespace {
// The screen is 540 px wide for a canvas of 1080 units, so one pixel is two units. The content's
// anchor and pivot are both on the left, so its anchored x is the distance from the view's left
// edge to its own: 0 shows the start, and 1000 - 3000 = -2000 shows the end.
struct ScrollFixture : UiFixture, ::testing::Test {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    ScrollFixture() : UiFixture(540, 960) {
        // A 1000-wide strip view over content 3000 wide, anchored at its left edge.
        Entity* view = node("Scroll", root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 300}, {0, 0}});
        view->add_component<Image>();
        view->add_component<RectMask>();
        Entity* c = node("Content", &view->transform(), {{0, 0}, {0, 1}, {0, 0.5f}, {3000, 0}, {0, 0}});
        content = RectTransform::of(*c);
        scroll = view->add_component<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->movement_type = ScrollRect::Movement::Clamped;
    }
};
}  // namespace

TEST_F(ScrollFixture, ClampedContentIsPulledBackInsideTheView) {
    struct Case {
        float set, expect;
    } cases[] = {{-500, -500}, {300, 0}, {-2500, -2000}, {-20300, -2000}};
    for (auto& c : cases) {
        content->set_anchored_x(c.set);
        // The setter takes an out-of-range position as it is; the frame pulls it back, so the step
        // must come before the check.
        runner.step();
        EXPECT_NEAR(content->anchored_position().x, c.expect, 1e-3f) << c.set;
    }
    // The last case left the content at -2000, its far end, which is 1. A quarter of the 2000
    // units of travel is then -500, in place at once without a frame.
    EXPECT_NEAR(scroll->horizontal_normalized_position(), 1.f, 1e-4f);
    scroll->set_horizontal_normalized_position(0.25f);
    EXPECT_NEAR(content->anchored_position().x, -500.f, 1e-3f);
}

TEST_F(ScrollFixture, DragMovesTheContentAndAButtonUnderTheFingerIsNotClicked) {
    int clicks = 0;
    button("Stage", &content->transform(), {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {200, 200}, {400, 0}}, &clicks);
    // With inertia the content could glide on after the release, and the exact distance below
    // would not hold.
    scroll->inertia = false;
    glm::vec2 from = center_px(content->transform().child(0)->entity());
    // Five moves of 20 px: the drag takes over on the first (past the 10 px threshold) and follows
    // the finger from there, 80 px = 160 canvas units at this scale.
    drag(from, from + glm::vec2(-100.f, 0.f), 5);
    EXPECT_NEAR(content->anchored_position().x, -160.f, 1e-3f);
    EXPECT_EQ(clicks, 0);
    // A still tap on it is a click.
    tap(center_px(content->transform().child(0)->entity()));
    // The tap aimed at a freshly read centre, since the drag had carried the button 80 px to the
    // left.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, FlickGlidesInUnscaledTimeAndStops) {
    // Game time stands still for the whole test, so movement after the release has to come from
    // unscaled time.
    engine.clock().set_time_scale(0.f);
    glm::vec2 c = RectTransform::of(scroll->entity())->screen_rect().center();
    drag(c, c + glm::vec2(-60.f, 0.f), 3);
    float released = content->anchored_position().x;
    runner.run_frames(10);
    float later = content->anchored_position().x;
    EXPECT_LT(later, released);  // kept moving left after the finger lifted
    runner.run_frames(600);
    float rest = content->anchored_position().x;
    runner.run_frames(10);
    // Compared exactly, as the glide has to end in a full stop and not in ever smaller steps.
    EXPECT_EQ(content->anchored_position().x, rest);
    EXPECT_GE(rest, -2000.f);
}

TEST_F(ScrollFixture, ViewportClipsDrawingAndTouches) {
    int clicks = 0;
    // Far right of the content: outside the 1000-wide view until scrolled.
    Button* far = button("Far", &content->transform(), {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {200, 200}, {2500, 0}}, &clicks);
    // The button spans 2400 to 2600 in the content while the view shows 0 to 1000. Scrolled by
    // -2000 it lies at 400 to 600, well inside.
    runner.step();
    UiDrawList list;
    collect_draw_items(engine, list);
    bool farDrawn = false;
    for (auto& it : list.items) {
        // The width picks out the button: it is 200 units wide, the view's own image 1000.
        if (it.has_clip && it.rect.size.x == 200.f) farDrawn = true;
    }
    EXPECT_FALSE(farDrawn);
    EXPECT_FALSE(engine.service<UiSystem>().raycast(center_px(far->entity())).graphic == far->entity().get_component<Graphic>());
    content->set_anchored_x(-2000.f);
    runner.step();
    list.clear();
    collect_draw_items(engine, list);
    ASSERT_FALSE(list.items.empty());
    const UiDrawItem& last = list.items.back();
    EXPECT_TRUE(last.has_clip);
    // The same clip in two measures: 1000 canvas units, and 500 px at this screen's scale of 0.5.
    EXPECT_NEAR(last.clip.size.x, 1000.f, 1e-3f);
    EXPECT_NEAR(last.screen_clip.size.x, 500.f, 1e-3f);
    tap(center_px(far->entity()));
    EXPECT_EQ(clicks, 1);
}

// --- floating text over a world point ---

TEST(WorldToCanvas, FloatingTextLandsOverTheWorldPoint) {
    UiFixture f(1080, 2340);
    Entity* camE = f.engine.create("Main Camera");
    camE->set_tag("MainCamera");
    auto* cam = camE->add_component<Camera>();
    camE->transform().set_position({0.f, 10.f, -10.f});
    camE->transform().look_at({0.f, 0.f, 0.f});
    f.runner.step();

    glm::vec3 hitPoint{2.f, 0.f, 3.f};
    glm::vec3 px = cam->world_to_screen(hitPoint);
    auto cp = f.canvas->world_to_canvas(hitPoint);
    // Stops the test when empty, because the point is dereferenced below.
    ASSERT_TRUE(cp.has_value());
    // The text canvas the damage numbers live on, anchors at the bottom-left.
    Entity* text = f.node("Dmg", f.root(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 60}, *cp + glm::vec2(0.f, 100.f)});
    text->add_component<Text>("-25", 30.f);
    UiRect r = RectTransform::of(*text)->screen_rect();
    // With both anchors at the bottom-left corner and the pivot in the middle, the anchored
    // position is the canvas point of the text's centre, so x has to agree with the camera's own
    // projection. Pixel y runs downwards, so the 100 units upwards are subtracted.
    EXPECT_NEAR(r.center().x, px.x, 1e-2f);
    // 100 canvas units above the point, which is 100 px at this screen's scale of 1.
    EXPECT_NEAR(r.center().y, px.y - 100.f * f.canvas->canvas_scale(), 1e-2f);
    // Behind the camera: nothing to show.
    EXPECT_FALSE(f.canvas->world_to_canvas({0.f, 20.f, -30.f}).has_value());
}

TEST(WorldCanvas, HealthBarFacesTheCameraAndItsButtonsTakeTaps) {
    UiFixture f(540, 960);
    Entity* camE = f.engine.create("Main Camera");
    camE->set_tag("MainCamera");
    auto* cam = camE->add_component<Camera>();
    camE->transform().set_position({0.f, 5.f, -10.f});
    camE->transform().look_at({0.f, 0.f, 0.f});

    Entity* spawner = f.engine.create("Spawner");
    spawner->transform().set_position({1.f, 0.f, 2.f});
    // 200 by 100 canvas units at 100 per world unit make a panel 2 by 1 in the world. It hangs 2
    // above its parent, at (1, 2, 2).
    Entity* wc = make_world_canvas(f.engine, "Canvas", &spawner->transform(), {200, 100}, 100.f);
    wc->transform().set_local_position({0.f, 2.f, 0.f});
    wc->add_component<FaceCamera>();
    int clicks = 0;
    f.button("Choice", &wc->transform(), NodeSpec::stretch(), &clicks);
    // The turn towards the camera happens during a frame, so one has to run before the direction
    // is checked and the tap aimed.
    f.runner.step();
    // The absolute value accepts a canvas facing along the camera's view or straight against it;
    // either way the two are parallel.
    EXPECT_NEAR(glm::abs(glm::dot(wc->transform().forward(), camE->transform().forward())), 1.f, 1e-4f);

    glm::vec3 centre = wc->transform().position();
    glm::vec3 px = cam->world_to_screen(centre);
    f.tap(glm::vec2(px));
    EXPECT_EQ(clicks, 1);
    // Health bars are not meant to catch touches.
    wc->get_component<Canvas>()->raycasts = false;
    f.tap(glm::vec2(px));
    EXPECT_EQ(clicks, 1);

    UiDrawList list;
    collect_draw_items(f.engine, list, {false, true});
    // The button's image is the one graphic in this scene; the screen canvas is empty.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].world_space);
    // 200 canvas units at 100 per world unit: two world units wide.
    EXPECT_NEAR(glm::length(list.items[0].world_corners[1] - list.items[0].world_corners[0]), 2.f, 1e-4f);
}

// A selectable without a graphic of its own is passed over each frame until one is added; then the
// next pass tints it (the interactable state shows at once, with no other change on the object).
TEST(SelectableTint, AGraphicAddedAfterAFrameWithoutOneIsTinted) {
    UiFixture ui(1080, 1920);
    Entity* b = ui.node("Button", ui.root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, {0, 0}});
    auto* button = b->add_component<Button>();
    button->set_interactable(false);
    // The disabled state is set before these frames, so they pass with no graphic to show it on.
    // It must not count as shown, or the image added next would stay white.
    ui.runner.run_frames(2);
    auto* img = b->add_component<Image>();
    // Adding the image does not tint it; that is left to the following frame, and a single one has
    // to be enough.
    EXPECT_EQ(img->tint(), glm::vec4(1.f));
    ui.runner.run_frames(1);
    EXPECT_EQ(img->tint(), button->colors.disabled);
}
