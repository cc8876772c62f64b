// What the renderer receives: draw order, rects in both spaces, and the looks widgets impose.
#include "UiFixture.h"

using namespace uitest;

namespace {
// Returns the first match in draw order, or null when nothing drawn uses the texture. The pointer
// refers into the list's own items, so it must not be used after the list is cleared or filled
// again.
const UiDrawItem* find_texture(const UiDrawList& l, const std::string& tex) {
    for (auto& it : l.items)
        if (it.texture == tex) return &it;
    return nullptr;
}
// The index is the item's place in the draw order, so a smaller one is painted earlier and lies
// underneath. A texture that is missing gives -1, which compares as less than any real index.
int index_of(const UiDrawList& l, const std::string& tex) {
    for (std::size_t i = 0; i < l.items.size(); ++i)
        if (l.items[i].texture == tex) return static_cast<int>(i);
    return -1;
}
}  // namespace

// Canvases come first by sort order, then each tree is walked depth first with a parent before its
// children. Z (-1) leads although its canvas is made last, A is followed by its child A1 before
// its sibling B, and P (10) ends the list.
TEST(DrawList, OrderFollowsSortOrderThenHierarchy) {
    UiFixture f(540, 960);
    Entity* a = f.node("A", f.root(), {});
    a->add_component<Image>("A");
    f.node("A1", &a->transform(), {})->add_component<Image>("A1");
    f.node("B", f.root(), {})->add_component<Image>("B");
    Entity* top = make_canvas(f.engine, "Popups", 10);
    Entity* back = make_canvas(f.engine, "Back", -1);
    f.node("P", &top->transform(), {})->add_component<Image>("P");
    f.node("Z", &back->transform(), {})->add_component<Image>("Z");
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    std::vector<std::string> order;
    for (auto& it : l.items) order.push_back(it.texture);
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "A", "A1", "B", "P"}));
}

TEST(DrawList, RectsAreTopLeftInCanvasUnitsAndPixels) {
    UiFixture f(540, 960);
    // Anchor and pivot both sit at the parent's top-left corner, and the offset is measured with y
    // pointing up, so -60 means 60 units down.
    f.node("N", f.root(), {{0, 1}, {0, 1}, {0, 1}, {300, 100}, {40, -60}})->add_component<Image>("N");
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    const UiDrawItem* it = find_texture(l, "N");
    ASSERT_NE(it, nullptr);
    // Draw rects have y pointing down: the offset (40, -60) becomes the corner (40, 60). The
    // 540-pixel screen shows a 1080-unit canvas, so the scale is 0.5 and the pixel rect is (20,
    // 30) with size 150 by 50.
    EXPECT_EQ(it->rect, (UiRect{{40.f, 60.f}, {300.f, 100.f}}));
    EXPECT_EQ(it->screen, (UiRect{{20.f, 30.f}, {150.f, 50.f}}));
    EXPECT_EQ(l.canvas_scale, 0.5f);
    EXPECT_EQ(l.canvas_size, glm::vec2(1080.f, 1920.f));
}

TEST(DrawList, LooksCombineColourTintGroupAlphaAndGreyLevel) {
    UiFixture f;
    Entity* panel = f.node("Panel", f.root(), NodeSpec::stretch());
    // The group sits on a node that draws nothing itself; its alpha reaches the button and the
    // label through the hierarchy.
    panel->add_component<CanvasGroup>()->alpha = 0.5f;
    Entity* b = f.node("Upgrade", &panel->transform(), {});
    auto* img = b->add_component<Image>("Btn");
    img->color = {1.f, 0.5f, 1.f, 1.f};
    auto* btn = b->add_component<Button>();
    btn->set_grey_level(0.2f);
    auto* label = f.node("Label", &b->transform(), {})->add_component<Text>("Level 1");
    label->color = glm::vec4(1.f);
    // This is the last node in the hierarchy, so the label can be the last item below only if an
    // image with zero alpha adds no item at all.
    Entity* hidden = f.node("Gone", &panel->transform(), {});
    hidden->add_component<Image>("Gone")->color.a = 0.f;
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    const UiDrawItem* it = find_texture(l, "Btn");
    ASSERT_NE(it, nullptr);
    // Each channel is a product: red 1 * 0.2, green 0.5 * 0.2 = 0.1. Alpha is the group's 0.5
    // alone, because the grey level darkens the colour without fading it.
    EXPECT_NEAR(it->color.r, 0.2f, 1e-5f);
    EXPECT_NEAR(it->color.g, 0.1f, 1e-5f);
    EXPECT_NEAR(it->color.a, 0.5f, 1e-5f);
    // The label on the button is dimmed with it.
    const UiDrawItem& text = l.items.back();
    EXPECT_EQ(text.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(text.text, "Level 1");
    EXPECT_NEAR(text.color.r, 0.2f, 1e-5f);
    EXPECT_EQ(find_texture(l, "Gone"), nullptr);
    // A disabled button shows the disabled tint on top of its grey level.
    btn->set_interactable(false);
    // Both `it` and `text` refer into the list and are dead after this, which is why the button is
    // looked up again. No frame runs in between, so the disabled tint has to show as soon as the
    // button is switched.
    l.clear();
    collect_draw_items(f.engine, l);
    EXPECT_NEAR(find_texture(l, "Btn")->color.a, 0.5f * btn->colors.disabled.a, 1e-5f);
}

TEST(DrawList, FillsRawImagesAndNestedSortedCanvases) {
    UiFixture f;
    Entity* cd = f.node("Skill", f.root(), {});
    auto* img = cd->add_component<Image>("Skill");
    img->type = ImageType::Filled;
    img->fill_method = FillMethod::Radial360;
    img->set_fill_amount(0.3f);
    auto* raw = f.node("Viewer", f.root(), {})->add_component<RawImage>();
    raw->render_texture = "TroopViewer";
    raw->uv_rect = {0.f, 0.f, 0.5f, 1.f};
    // Floating texts: a canvas under the main one that draws above a later popup canvas.
    Entity* vfx = make_canvas(f.engine, "TextVFXCanvas", 0, f.root());
    auto* vfxCanvas = vfx->get_component<Canvas>();
    // With its own sorting, the nested canvas leaves its parent's place in the order and competes
    // with the root canvases: 20 puts it above the popups' 10, while the rest of the main canvas
    // stays below them.
    vfxCanvas->override_sorting = true;
    vfxCanvas->sort_order = 20;
    f.node("T", &vfx->transform(), {})->add_component<Image>("T");
    Entity* popups = make_canvas(f.engine, "Popups", 10);
    f.node("P", &popups->transform(), {})->add_component<Image>("P");
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    const UiDrawItem* fill = find_texture(l, "Skill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->image_type, ImageType::Filled);
    EXPECT_EQ(fill->fill_method, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill->fill, 0.3f);
    // An image fed from a render texture is listed under that texture's name with a "view:"
    // prefix, which keeps it apart from ordinary textures.
    const UiDrawItem* view = find_texture(l, "view:TroopViewer");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->uv, glm::vec4(0.f, 0.f, 0.5f, 1.f));
    EXPECT_LT(index_of(l, "P"), index_of(l, "T"));
    EXPECT_LT(index_of(l, "Skill"), index_of(l, "P"));
}

TEST(DrawList, BestFitShrinksTextToItsBox) {
    UiFixture f;
    auto* t = f.node("Title", f.root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}})
                  ->add_component<Text>("A long stage title", 60.f);
    // Best fit of one line: the largest size whose line fits the box.
    t->wrap = false;
    // With both ways of fitting off, the requested size must come back untouched; this gives the
    // baseline of 60 that the fitted size is compared with.
    t->shrink_to_fit = false;
    EXPECT_EQ(t->resolved_font_size(), 60.f);
    t->best_fit = true;
    t->best_fit_min = 10.f;
    t->best_fit_max = 60.f;
    float s = t->resolved_font_size();
    EXPECT_LT(s, 60.f);
    auto& ui = f.engine.service<UiSystem>();
    // The two measurements bracket the answer: the line fits the 200-unit box at size s and no
    // longer fits one unit larger, so a size that is merely small enough would fail.
    EXPECT_LE(ui.measure_text(t->text, s, false).x, 200.f);
    EXPECT_GT(ui.measure_text(t->text, s + 1.f, false).x, 200.f);
}

// The walk works each node's rect out from its parent's on the way down; every drawn rect and every
// hit must be the one the node itself reports, through stretched parents, a plain object without a
// rect, a nested canvas, a masked view and a batch of its own.
TEST(DrawList, WalkedRectsMatchEachNodesOwnRect) {
    UiFixture f(540, 960);
    Entity* panel = f.node("Panel", f.root(), NodeSpec::stretch(40.f));
    panel->add_component<Image>("Panel");
    // The anchors span the parent, so the size is a difference from that span: the row is the
    // panel's width less 20, and 40% of its height plus 10.
    Entity* row = f.node("Row", &panel->transform(), {{0.f, 0.2f}, {1.f, 0.6f}, {0.f, 0.5f}, {-20.f, 10.f}, {10.f, 0.f}});
    row->add_component<Image>("Row");
    row->add_component<RectMask>();
    f.node("Cell", &row->transform(), {{0.25f, 0.f}, {0.75f, 1.f}, {0.5f, 0.5f}, {-8.f, -8.f}, {3.f, 0.f}})->add_component<Image>("Cell");
    // This object has no rect of its own, so the walk has to carry on through it to the node
    // below. The test fixes no numbers for that node, only that both ways of working out its rect
    // agree.
    Entity* plain = f.engine.create("Plain");
    plain->transform().set_parent(&row->transform(), false);
    f.node("UnderPlain", &plain->transform(), {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {60.f, 30.f}, {0.f, 0.f}})
        ->add_component<Image>("UnderPlain");
    Entity* inner = f.node("Inner", &panel->transform(), {{0.1f, 0.7f}, {0.9f, 0.95f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}});
    // This canvas does not override sorting, unlike the one on OwnBatch, so the two cover both
    // ways a nested canvas can be walked.
    inner->add_component<Canvas>();
    f.node("InInner", &inner->transform(), NodeSpec::stretch(5.f))->add_component<Image>("InInner");
    Entity* own = f.node("OwnBatch", &panel->transform(), {{0.5f, 0.f}, {1.f, 0.15f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}});
    own->add_component<Canvas>()->override_sorting = true;
    f.node("InOwn", &own->transform(), NodeSpec::stretch(2.f))->add_component<Image>("InOwn");
    f.runner.step();

    UiDrawList l;
    collect_draw_items(f.engine, l);
    auto& ui = f.engine.service<UiSystem>();
    for (const char* name : {"Panel", "Row", "Cell", "UnderPlain", "InInner", "InOwn"}) {
        SCOPED_TRACE(name);
        const UiDrawItem* it = find_texture(l, name);
        ASSERT_NE(it, nullptr);
        Transform* t = f.root()->find_deep(name);
        ASSERT_NE(t, nullptr);
        const RectTransform* rt = RectTransform::of(t->entity());
        // Sizes in canvas units must match exactly, while pixel values are allowed a small
        // rounding difference.
        EXPECT_EQ(it->rect.size, rt->local_rect().size);
        const UiRect s = rt->screen_rect();
        EXPECT_NEAR(it->screen.min.x, s.min.x, 1e-3f);
        EXPECT_NEAR(it->screen.size.y, s.size.y, 1e-3f);
    }
    // The hit test reads the same rects: just inside the cell's corner is the cell, just outside
    // is the row under it.
    const UiRect cell = RectTransform::of(f.root()->find_deep("Cell")->entity())->screen_rect();
    // Takes screen pixels, the same space as screen_rect, and gives "none" when the ray meets no
    // graphic, so a miss fails as a readable name.
    auto hit_name = [&](glm::vec2 px) {
        RaycastHit h = ui.raycast(px);
        return h.graphic ? h.graphic->entity().name() : std::string("none");
    };
    // Half a pixel either way decides the hit. The cell's anchors cover the middle half of the
    // row, so stepping out past its left or right edge still lands on the row.
    EXPECT_EQ(hit_name(cell.min + glm::vec2(0.5f)), "Cell");
    EXPECT_EQ(hit_name({cell.min.x - 0.5f, cell.min.y + 0.5f}), "Row");
    EXPECT_EQ(hit_name({cell.max().x + 0.5f, cell.max().y - 0.5f}), "Row");
}

// A sliced frame on a scaled node keeps its borders in proportion to the node.
TEST(DrawList, SliceBordersScaleWithTheirNode) {
    UiFixture f;
    Entity* column = f.node("Column", f.root(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0}});
    // The two axes get different scales so that mixing them up would show.
    column->transform().set_local_scale({0.5f, 0.25f, 1.f});
    auto* framed = f.node("Frame", &column->transform(), NodeSpec::stretch())->add_component<Image>("Frame");
    framed->type = ImageType::Sliced;
    framed->slice_border = {24.f, 16.f, 24.f, 8.f};
    // The same border under an unscaled parent is the control: its slice scale must stay 1.
    auto* plain = f.node("Plain", f.root(), {})->add_component<Image>("Plain");
    plain->type = ImageType::Sliced;
    plain->slice_border = {24.f, 16.f, 24.f, 8.f};
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    ASSERT_NE(find_texture(l, "Frame"), nullptr);
    // The frame fills the 600 by 600 column, so its drawn size is 600 * 0.5 by 600 * 0.25. The
    // border stays in texture pixels and the scale travels beside it: a side of 24 is drawn 12
    // wide.
    EXPECT_EQ(find_texture(l, "Frame")->rect.size, glm::vec2(300.f, 150.f));
    EXPECT_EQ(find_texture(l, "Frame")->slice_border, glm::vec4(24.f, 16.f, 24.f, 8.f));  // cut from the same pixels
    EXPECT_EQ(find_texture(l, "Frame")->slice_scale, glm::vec2(0.5f, 0.25f));             // drawn that much smaller
    EXPECT_EQ(find_texture(l, "Plain")->slice_scale, glm::vec2(1.f));
}
