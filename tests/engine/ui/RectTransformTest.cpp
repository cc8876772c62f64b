// Rects of anchored nodes on the two phone shapes we lay out for, and the canvas scale rule.
#include "UiFixture.h"

#include <bit>
#include <cstdint>

using namespace uitest;

namespace {

struct RectCase {
    const char* what;
    NodeSpec nodeSpec;
    // Expected canvas rect as a function of the canvas height H: min.x, min.y = a + b * H, w, h.
    float minX, minYConst, minYPerH, w, h;
};

const RectCase kRects[] = {
    {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}, 440, -50, 0.5f, 200, 100},
    {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {300, 120}, {20, -30}}, 20, -150, 1.f, 300, 120},
    {"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {50, 40}, {-10, 10}}, 1020, 10, 0.f, 50, 40},
    {"stretched with a margin", NodeSpec::stretch(30), 30, 30, 0.f, 1020, -60},
    {"top strip, full width", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}}, 0, -200, 1.f, 1080, 200},
    {"pivot off-centre moves the rect, not the point", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}}, 540, 0, 0.5f, 100, 100},
};

}  // namespace

class RectOnScreen : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(RectOnScreen, AnchorsPivotsAndSizesGiveTheCanvasRect) {
    glm::ivec2 screen = GetParam();
    UiFixture f(screen.x, screen.y);
    const float H = Canvas::canvas_size_for(screen).y;
    const float scale = Canvas::scale_factor_for(screen);
    const float left = Canvas::left_for(screen);
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.what);
        Entity* e = f.node(c.what, f.root(), c.nodeSpec);
        UiRect r = RectTransform::of(*e)->canvas_rect();
        float h = c.h < 0 ? H + c.h : c.h;  // negative: relative to the canvas height
        EXPECT_NEAR(r.min.x, c.minX, 1e-3f);
        EXPECT_NEAR(r.min.y, c.minYConst + c.minYPerH * H, 1e-3f);
        EXPECT_NEAR(r.size.x, c.w, 1e-3f);
        EXPECT_NEAR(r.size.y, h, 1e-3f);
        // Pixels: the same rect scaled, measured down from the top of the screen (and across from
        // the canvas's own left edge on a wide screen).
        UiRect px = RectTransform::of(*e)->screen_rect();
        EXPECT_NEAR(px.min.x, left + r.min.x * scale, 1e-2f);
        EXPECT_NEAR(px.min.y, static_cast<float>(screen.y) - r.max().y * scale, 1e-2f);
        EXPECT_NEAR(px.size.y, r.size.y * scale, 1e-2f);
        // The anchored position reads back as set.
        EXPECT_NEAR(RectTransform::of(*e)->anchored_position().x, c.nodeSpec.pos.x, 1e-3f);
        EXPECT_NEAR(RectTransform::of(*e)->anchored_position().y, c.nodeSpec.pos.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, RectOnScreen, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2340), glm::ivec2(1920, 1080)));

TEST(CanvasScale, FollowsTheScreenWidthAndShowsMoreCanvasOnTallerPhones) {
    struct Case {
        glm::ivec2 screen;
        float scale, height;
    } cases[] = {
        {{540, 960}, 0.5f, 1920.f}, {{1080, 2340}, 1.f, 2340.f}, {{720, 1280}, 2.f / 3.f, 1920.f}, {{1440, 3200}, 4.f / 3.f, 2400.f}};
    for (auto& c : cases) {
        UiFixture f(c.screen.x, c.screen.y);
        EXPECT_NEAR(f.canvas->canvas_scale(), c.scale, 1e-5f);
        EXPECT_NEAR(f.canvas->canvas_size().x, 1080.f, 1e-3f);
        EXPECT_NEAR(f.canvas->canvas_size().y, c.height, 1e-2f);
    }
}

TEST(CanvasScale, AScreenWiderThanAPhoneShowsTheWholeLayoutInACentredColumn) {
    // A desktop window on its side and a tablet: the height decides, so the 1920-unit layout is
    // never squashed; the canvas stands centred and taps reach it through the same offset.
    struct Case {
        glm::ivec2 screen;
        float scale, left;
    } cases[] = {
        {{1920, 1080}, 0.5625f, 656.25f}, {{1536, 2048}, 2048.f / 1920.f, 192.f}, {{540, 960}, 0.5f, 0.f}, {{1080, 2340}, 1.f, 0.f}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UiFixture f(c.screen.x, c.screen.y);
        EXPECT_NEAR(f.canvas->canvas_scale(), c.scale, 1e-5f);
        EXPECT_NEAR(Canvas::left_for(c.screen), c.left, 1e-2f);
        EXPECT_NEAR(f.canvas->canvas_size().x, 1080.f, 1e-3f);
        EXPECT_GE(f.canvas->canvas_size().y, 1920.f - 1e-2f);
        const glm::vec2 centre = f.canvas->canvas_to_screen(f.canvas->canvas_size() * 0.5f);
        EXPECT_NEAR(centre.x, 0.5f * static_cast<float>(c.screen.x), 1e-2f);
        const glm::vec2 back = f.canvas->screen_to_canvas({c.left + 10.f, 20.f});
        EXPECT_NEAR(back.x, 10.f / c.scale, 1e-2f);
    }
}

TEST(RectTransform, NestedRectsFollowTheParentAndItsScale) {
    UiFixture f(1080, 1920);
    Entity* panel = f.node("Panel", f.root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {100, 0}});
    Entity* child = f.node("Child", &panel->transform(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 10}});
    UiRect r = RectTransform::of(*child)->canvas_rect();
    EXPECT_NEAR(r.min.x, 440.f, 1e-3f);  // panel spans 440..840
    EXPECT_NEAR(r.min.y, 770.f, 1e-3f);  // panel bottom 760, +10
    EXPECT_NEAR(r.size.x, 400.f, 1e-3f);
    // Scaling the panel about its centre scales the child's rect with it.
    panel->transform().set_local_scale({0.5f, 0.5f, 1.f});
    r = RectTransform::of(*child)->canvas_rect();
    EXPECT_NEAR(r.min.x, 540.f, 1e-3f);
    EXPECT_NEAR(r.size.x, 200.f, 1e-3f);
    EXPECT_NEAR(r.min.y, 960.f - 100.f + 5.f, 1e-3f);
    // Widget world positions under a screen canvas are canvas points.
    f.runner.step();
    glm::vec3 wp = panel->transform().position();
    EXPECT_NEAR(wp.x, 640.f, 1e-3f);
    EXPECT_NEAR(wp.y, 960.f, 1e-3f);
}

TEST(RectTransform, AnchoredPositionSurvivesAScreenChange) {
    // A counter pinned 40 units below the top stays there when the phone is taller.
    UiFixture f(1080, 1920);
    Entity* counter = f.node("TxGold", f.root(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 80}, {0, -40}});
    f.runner.step();
    f.engine.set_screen_size(1080, 2340);
    f.runner.step();
    auto* rt = RectTransform::of(*counter);
    EXPECT_NEAR(rt->anchored_position().y, -40.f, 1e-3f);
    EXPECT_NEAR(rt->canvas_rect().max().y, 2340.f - 40.f, 1e-3f);
}

TEST(RectTransform, ChangingAnchorsKeepsTheAnchoredPosition) {
    UiFixture f(1080, 1920);
    auto* rt = RectTransform::of(*f.node("N", f.root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {30, 40}}));
    rt->set_anchors({0, 0}, {0, 0});
    EXPECT_NEAR(rt->anchored_position().x, 30.f, 1e-4f);
    EXPECT_NEAR(rt->canvas_rect().center().x, 30.f, 1e-4f);
    EXPECT_NEAR(rt->canvas_rect().center().y, 40.f, 1e-4f);
}

TEST(RectTransform, MenuSlideTweensTheAnchoredPosition) {
    UiFixture f(540, 960);
    auto* page = RectTransform::of(*f.node("Page", f.root(), NodeSpec::stretch()));
    page->set_anchored_position({-1080.f, 0.f});
    bool done = false;
    tween_anchor_pos(*page, {0.f, 0.f}, 0.3f).ease(Ease::OutBack).on_complete([&] { done = true; });
    f.runner.run_frames(17);
    EXPECT_FALSE(done);
    f.runner.step();  // 18 frames at 60 fps = 0.3 s
    EXPECT_TRUE(done);
    EXPECT_EQ(page->anchored_position(), glm::vec2(0.f));
    EXPECT_NEAR(page->canvas_rect().min.x, 0.f, 1e-4f);
}

TEST(RectTransform, FillTweenRunsWhilePausedWhenUnscaled) {
    UiFixture f;
    auto* img = f.node("Cooldown", f.root(), {})->add_component<Image>();
    img->type = ImageType::Filled;
    img->set_fill_amount(0.f);
    f.engine.clock().set_time_scale(0.f);
    tween_fill(*img, 1.f, 0.5f).ease(Ease::Linear).unscaled();
    f.runner.run_frames(15);
    EXPECT_NEAR(img->fill_amount(), 0.5f, 1e-4f);
    img->set_fill_amount(7.f);
    EXPECT_EQ(img->fill_amount(), 1.f);
}

namespace {

// Walks a tree from its top, each frame from its parent's, and checks every node against what it
// answers when asked alone: the same bits, or a walk would place labels off by a rounding.
void ExpectWalkMatches(const Transform& t, const NodeFrame& frame, int& nodes) {
    ++nodes;
    const glm::mat4 asked = canvas_matrix_of(t);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::bit_cast<std::uint32_t>(frame.matrix[c][r]) == std::bit_cast<std::uint32_t>(asked[c][r])) << t.entity().name();
    if (const RectTransform* rt = RectTransform::of(t.entity())) {
        const UiRect lr = rt->local_rect();
        EXPECT_TRUE(Transform::same_bits(frame.rect.min, lr.min) && Transform::same_bits(frame.rect.size, lr.size)) << t.entity().name();
    }
    for (const Transform* c : t.children()) ExpectWalkMatches(*c, node_frame(*c, frame), nodes);
}

}  // namespace

TEST(RectTransform, FramesCarriedDownAWalkAreWhatEachNodeAnswers) {
    UiFixture f(1080, 1920);
    // A screen tree with a plain object between nodes, and a world canvas on a moved object.
    Entity* panel = f.node("Panel", f.root(), {{0.2f, 0.3f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {-40, 25}, {17, -9}});
    panel->transform().set_local_scale({0.7f, 1.3f, 1.f});
    panel->transform().set_local_euler_angles({0.f, 0.f, 12.f});
    Entity* plain = f.engine.create("Plain");
    plain->transform().set_parent(&panel->transform(), false);
    plain->transform().set_local_position({3.5f, -7.25f, 0.f});
    f.node("UnderPlain", &plain->transform(), {{0.1f, 0.1f}, {0.6f, 0.4f}, {0.5f, 0.5f}, {11, 13}, {1, 2}});
    f.node("Leaf", &panel->transform(), NodeSpec::stretch(7));

    Entity* holder = f.engine.create("Spawner");
    holder->transform().set_position({4.f, 1.5f, -2.f});
    Entity* world = make_canvas(f.engine, "WorldCanvas");
    world->get_component<Canvas>()->render_mode = RenderMode::WorldSpace;
    world->transform().set_parent(&holder->transform(), false);
    world->transform().set_local_scale(glm::vec3(0.01f));
    Entity* bar = f.node("Bar", &world->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {120, 16}, {0, 40}});
    f.node("Fill", &bar->transform(), {{0.f, 0.f}, {0.35f, 1.f}, {0.f, 0.5f}, {0, 0}, {0, 0}});
    f.runner.step();

    int nodes = 0;
    ExpectWalkMatches(f.canvasEntity->transform(), node_frame(f.canvasEntity->transform()), nodes);
    ExpectWalkMatches(world->transform(), node_frame(world->transform()), nodes);
    EXPECT_EQ(nodes, 8);
}
