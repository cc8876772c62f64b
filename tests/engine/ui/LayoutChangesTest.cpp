// The UI pass lays out a tree only when something in it changed: each kind of change is seen once,
// a still tree costs nothing, and a change in one tree leaves the others alone.
#include "UiFixture.h"

#include "engine/ui/Layout.h"

#include <functional>
#include <string>

using namespace uitest;

namespace {

// A screen canvas with a column that sizes itself to a label and a second row of two cells, and a
// second canvas that nothing here touches.
struct Trees : UiFixture {
    Trees() : UiFixture(1080, 1920) {
        column = node("Column", root(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 10}, {0, 0}});
        auto* v = column->add_component<VerticalLayoutGroup>();
        v->spacing = 5;
        group = v;
        column->add_component<ContentSizeFitter>()->vertical_fit = ContentSizeFitter::Fit::PreferredSize;
        Entity* labelNode = node("Label", &column->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 40}, {0, 0}});
        label = labelNode->add_component<Text>("one", 40.f);
        labelNode->add_component<ContentSizeFitter>()->vertical_fit = ContentSizeFitter::Fit::PreferredSize;
        cell = node("Cell", &column->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
        other = make_canvas(engine, "Other", 1);
        node("Still", &other->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
        runner.run_frames(3);  // laid out and settled
    }
    std::uint64_t layouts() { return engine.service<UiSystem>().layouts_done(); }
    float column_height() { return RectTransform::of(*column)->size().y; }

    Entity* column = nullptr;
    VerticalLayoutGroup* group = nullptr;
    Text* label = nullptr;
    Entity* cell = nullptr;
    Entity* other = nullptr;
};

}  // namespace

TEST(LayoutChanges, AStillTreeIsNeverLaidOutAgain) {
    Trees t;
    const std::uint64_t before = t.layouts();
    t.runner.run_frames(10);
    EXPECT_EQ(t.layouts(), before);
    // Writing what a node already holds is no change either.
    RectTransform::of(*t.cell)->set_size_delta({100, 100});
    t.cell->transform().set_local_position(t.cell->transform().local_position());
    t.label->set_text("one");
    t.cell->set_active(true);
    t.runner.run_frames(2);
    EXPECT_EQ(t.layouts(), before);
}

// Every change the layout reads lays its tree out again, and only its tree; a pass that moves
// nothing more leaves it still.
TEST(LayoutChanges, EachKindOfChangeLaysOutItsOwnTreeUntilItIsStill) {
    struct Case {
        const char* what;
        std::function<void(Trees&)> change;
        std::function<void(Trees&)> check;  // what the new layout shows
        int frames = 1;                     // until it shows (a removal happens at the frame's end)
    };
    // The column holds the label's line, the spacing and the 100-high cell.
    const float tall = Trees().column_height();
    ASSERT_GT(tall, 105.f);
    const std::vector<Case> cases = {
        {"size delta",
         [](Trees& t) {
             RectTransform::of(*t.cell)->set_size_delta({100, 300});
         },
         [&](Trees& t) { EXPECT_NEAR(t.column_height(), tall + 200.f, 1e-3f); }},
        {"anchors",
         [](Trees& t) {
             RectTransform::of(*t.cell)->set_anchors({0, 0}, {1, 1});
         },
         nullptr},
        {"moved by hand",
         [](Trees& t) {
             t.cell->transform().set_local_position({7, 7, 0});
         },
         [](Trees& t) { EXPECT_NE(t.cell->transform().local_position().x, 7.f); }},  // the group puts it back
        {"hidden", [](Trees& t) { t.cell->set_active(false); }, [&](Trees& t) { EXPECT_NEAR(t.column_height(), tall - 105.f, 1e-3f); }},
        {"added",
         [](Trees& t) {
             t.node("More", &t.column->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 200}, {0, 0}});
         },
         [&](Trees& t) { EXPECT_NEAR(t.column_height(), tall + 205.f, 1e-3f); }},
        {"removed", [](Trees& t) { t.cell->destroy(); }, [&](Trees& t) { EXPECT_NEAR(t.column_height(), tall - 105.f, 1e-3f); }, 2},
        {"sibling order", [](Trees& t) { t.cell->transform().set_as_first_sibling(); },
         [](Trees& t) {
             EXPECT_GT(RectTransform::of(*t.cell)->canvas_rect().center().y, t.label->rect_transform()->canvas_rect().center().y);
         }},
        {"text", [](Trees& t) { t.label->set_text("one\ntwo"); }, [&](Trees& t) { EXPECT_GT(t.column_height(), tall + 40.f); }},
        {"text field written directly", [](Trees& t) { t.label->text = "one\ntwo\nthree"; },
         [&](Trees& t) { EXPECT_GT(t.column_height(), tall + 80.f); }},
        {"font size", [](Trees& t) { t.label->set_font_size(80.f); }, [&](Trees& t) { EXPECT_GT(t.column_height(), tall + 40.f); }},
        {"group field written directly", [](Trees& t) { t.group->spacing = 50.f; },
         [&](Trees& t) { EXPECT_NEAR(t.column_height(), tall + 45.f, 1e-3f); }},
        {"component switched off", [](Trees& t) { t.group->set_enabled(false); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trees t;
        ASSERT_EQ(t.column_height(), tall);
        const std::uint64_t before = t.layouts();
        c.change(t);
        t.runner.run_frames(c.frames);
        EXPECT_GE(t.layouts(), before + 1);
        if (c.check) c.check(t);
        t.runner.run_frames(2);
        const std::uint64_t settled = t.layouts();
        // Only the changed tree was laid out, and a couple of passes settle it.
        EXPECT_LE(settled - before, 3u);
        t.runner.run_frames(5);
        EXPECT_EQ(t.layouts(), settled);
    }
}

TEST(LayoutChanges, ANewScreenSizeLaysOutEveryScreenCanvasOnce) {
    Trees t;
    const std::uint64_t before = t.layouts();
    t.engine.set_screen_size(1080, 2400);
    t.runner.run_frames(1);
    EXPECT_GE(t.layouts(), before + 2);  // both canvases
    EXPECT_NEAR(RectTransform::of(*t.column)->canvas_rect().max().y, 2400.f, 1e-3f);
    t.runner.run_frames(3);
    const std::uint64_t settled = t.layouts();
    t.runner.run_frames(5);
    EXPECT_EQ(t.layouts(), settled);
}
