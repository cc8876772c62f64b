// Text laid into boxes with the headless fixed measure: a character is 0.55 em wide and a line
// 1.2 em high, so at size 20 a character takes 11 units and a line 24.
#include "UiFixture.h"

#include "engine/ui/TextLayout.h"
#include "platform/headless/FixedTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

struct LayoutCase {
    const char* name;
    std::string text;
    glm::vec2 box;
    float size;
    float min_size;
    bool wrap;
    std::vector<std::string> lines;
    float chosen;
    bool fits;
};

class TextLayoutTable : public ::testing::TestWithParam<LayoutCase> {
protected:
    TextLayoutTable() { measure.set(headless::fixed_text_size); }
    Engine engine;
    TextMeasure measure{engine};
};

TEST_P(TextLayoutTable, BreaksLinesAndPicksTheSize) {
    const LayoutCase& c = GetParam();
    TextLayoutStyle style;
    style.font_size = c.size;
    style.min_font_size = c.min_size;
    style.wrap = c.wrap;
    const TextLayout l = layout_text(measure, c.text, style, c.box);
    std::vector<std::string> lines;
    for (const TextLine& line : l.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_FLOAT_EQ(l.font_size, c.chosen);
    EXPECT_EQ(l.fits, c.fits);
    EXPECT_FLOAT_EQ(l.line_height, 1.2f * c.chosen);
    EXPECT_FLOAT_EQ(l.size.y, static_cast<float>(c.lines.size()) * 1.2f * c.chosen);
    for (const TextLine& line : l.lines) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << "a break is never drawn";
        EXPECT_FLOAT_EQ(line.width, measure.measure(line.text, l.font_size, false).x);
        if (l.fits && c.box.x > 0.f) {
            EXPECT_LE(line.width, c.box.x + 0.01f) << line.text;
        }
    }
    if (l.fits && c.box.y > 0.f) {
        EXPECT_LE(l.size.y, c.box.y + 0.01f);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutTable, ::testing::Values(
    // Ten characters a line at size 20: words go down whole, the spaces between lines are dropped.
    LayoutCase{"WrapsWordsAtTheWidth", "the quick brown fox", {110.f, 200.f}, 20.f, 20.f, true,
               {"the quick", "brown fox"}, 20.f, true},
    LayoutCase{"NoWrapKeepsOneLine", "the quick brown fox", {110.f, 200.f}, 20.f, 20.f, false,
               {"the quick brown fox"}, 20.f, false},
    // The skill popup's text: a break starts a line, and a long line still wraps after it.
    LayoutCase{"HonoursLineBreaks", "Attack speed skill unlocked!\n+50% attack speed for 10 s", {220.f, 200.f}, 20.f, 20.f,
               true, {"Attack speed skill", "unlocked!", "+50% attack speed", "for 10 s"}, 20.f, true},
    LayoutCase{"EmptyLinesAndWindowsBreaksKept", "a\r\n\nb", {330.f, 200.f}, 20.f, 20.f, true, {"a", "", "b"}, 20.f, true},
    // A word wider than a line is cut between characters, and the layout owns it does not fit.
    LayoutCase{"CutsAWordLongerThanTheLine", "Supercalifragilistic is long", {110.f, 200.f}, 20.f, 20.f, true,
               {"Supercalif", "ragilistic", "is long"}, 20.f, false},
    LayoutCase{"CutsWholeCharactersOnly", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {25.f, 200.f}, 20.f, 20.f, true,
               {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}, 20.f, false},
    // Shrinking rather than cutting: 20 characters fit 110 units at size 10.
    LayoutCase{"ShrinksALongWordWhole", "Supercalifragilistic", {110.f, 200.f}, 20.f, 5.f, true,
               {"Supercalifragilistic"}, 10.f, true},
    // A button's label: one line at 33 beats two lines, which would need size 25.
    LayoutCase{"ShrinksALabelOntoOneLine", "x2 WATCH AD", {200.f, 60.f}, 40.f, 20.f, true, {"x2 WATCH AD"}, 33.f, true},
    // Two lines would fit this tall button at 54, but one line at 49 costs less than a fifth of the size.
    LayoutCase{"KeepsAShortLabelWhole", "x2 WATCH AD", {300.f, 150.f}, 54.f, 27.f, true, {"x2 WATCH AD"}, 49.f, true},
    // A banner: on one line it would need size 14; two lines fit at 28 (at 29 it takes three).
    LayoutCase{"WrapsWhenThatGivesTheLargerSize", "Troops are stronger when in formation", {300.f, 70.f}, 40.f, 10.f, true,
               {"Troops are stronger", "when in formation"}, 28.f, true},
    LayoutCase{"StopsAtTheMinimum", "far too much to say in this box", {50.f, 20.f}, 30.f, 10.f, true,
               {"far too", "much to", "say in", "this box"}, 10.f, false},
    LayoutCase{"FitsWithoutShrinking", "PLAY", {200.f, 60.f}, 40.f, 10.f, true, {"PLAY"}, 40.f, true},
    LayoutCase{"EmptyTextIsOneEmptyLine", "", {100.f, 50.f}, 20.f, 10.f, true, {""}, 20.f, true},
    // A label hung from a point: no box to wrap in or shrink to.
    LayoutCase{"PointBoxBoundsNothing", "a label over a tower", {0.f, 0.f}, 20.f, 10.f, true, {"a label over a tower"}, 20.f, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });
// clang-format on

struct AlignCase {
    TextAnchor anchor;
    std::vector<glm::vec2> offsets;  // of the lines "ab" (22 wide) and "abcd" (44 wide) in a 200 x 100 box
};

class TextAlignTable : public ::testing::TestWithParam<AlignCase> {
protected:
    TextAlignTable() { measure.set(headless::fixed_text_size); }
    Engine engine;
    TextMeasure measure{engine};
};

TEST_P(TextAlignTable, EachLineIsAlignedOnItsOwn) {
    TextLayoutStyle style;
    style.font_size = 20.f;
    style.min_font_size = 20.f;
    style.align = alignment_fraction(static_cast<int>(GetParam().anchor));
    const TextLayout l = layout_text(measure, "ab\nabcd", style, {200.f, 100.f});
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].offset.x, GetParam().offsets[0].x);
    EXPECT_FLOAT_EQ(l.lines[0].offset.y, GetParam().offsets[0].y);
    EXPECT_FLOAT_EQ(l.lines[1].offset.x, GetParam().offsets[1].x);
    EXPECT_FLOAT_EQ(l.lines[1].offset.y, GetParam().offsets[1].y);
}

// The block is 48 high: top at 0, 26 or 52.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTable,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, {{0.f, 0.f}, {0.f, 24.f}}},
                                           AlignCase{TextAnchor::MiddleCenter, {{89.f, 26.f}, {78.f, 50.f}}},
                                           AlignCase{TextAnchor::LowerRight, {{178.f, 52.f}, {156.f, 76.f}}},
                                           AlignCase{TextAnchor::UpperCenter, {{89.f, 0.f}, {78.f, 24.f}}},
                                           AlignCase{TextAnchor::MiddleRight, {{178.f, 26.f}, {156.f, 50.f}}}));

// The Text component: the game's rule (wrap, then shrink to half the size), and a layout worked out
// only when something it depends on changed.
TEST(TextComponent, WrapsAndShrinksByDefaultAndCanKeepItsSize) {
    UiFixture f;
    Entity* n = f.node("Info", f.root(), {.size = {330.f, 60.f}});
    auto* t = n->add_component<Text>("Troops are stronger when in formation", 40.f);
    // Two lines 60 high allow size 25, where "Troops are stronger when" is just 330 wide.
    const TextLayout& l = t->layout();
    EXPECT_TRUE(l.fits);
    EXPECT_FLOAT_EQ(l.font_size, 25.f);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "Troops are stronger when");
    EXPECT_EQ(l.lines[1].text, "in formation");
    EXPECT_EQ(t->resolved_font_size(), 25.f);

    t->shrink_to_fit = false;
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 40.f);
    EXPECT_GT(t->layout().lines.size(), 1u) << "still wrapped at its size";

    t->shrink_to_fit = true;
    t->min_font_size = 36.f;
    EXPECT_FLOAT_EQ(t->resolved_font_size(), 36.f) << "not below its floor";
    EXPECT_FALSE(t->layout().fits);
}

TEST(TextComponent, LaysOutAgainOnlyWhenSomethingChanged) {
    UiFixture f;
    int calls = 0;
    auto& m = f.engine.service<TextMeasure>();
    m.set([&calls](std::string_view s, float size, bool bold) {
        ++calls;
        return headless::fixed_text_size(s, size, bold);
    });
    Entity* n = f.node("Counter", f.root(), {.size = {200.f, 60.f}});
    auto* t = n->add_component<Text>("5/100", 40.f);
    t->layout();
    const int first = calls;
    EXPECT_GT(first, 0);
    f.runner.run_frames(3);
    t->layout();
    t->resolved_font_size();
    EXPECT_EQ(calls, first) << "frames and asks without a change measure nothing";

    auto changes = [&](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        const int before = calls;
        change();
        t->layout();
        EXPECT_GT(calls, before);
        const int after = calls;
        t->layout();
        EXPECT_EQ(calls, after);
    };
    changes("text", [&] { t->text = "6/100"; });
    changes("size", [&] { t->font_size = 30.f; });
    changes("rect", [&] { RectTransform::of(*n)->set_size_delta({150.f, 60.f}); });
    changes("bold", [&] { t->bold = true; });
    changes("measure", [&] { m.set(m.get()); });
}

TEST(TextComponent, PreferredSizeIsTheUnwrappedText) {
    UiFixture f;
    auto* t = f.node("Name", f.root(), {.size = {10.f, 10.f}})->add_component<Text>("Gold\nGems", 20.f);
    EXPECT_EQ(t->preferred_size(), glm::vec2(44.f, 48.f));
    t->text = "Gold";
    EXPECT_EQ(t->preferred_size(), glm::vec2(44.f, 24.f));
}

// What the renderer gets: one box a line, aligned, and never a line break.
TEST(TextComponent, DrawListCarriesAlignedLines) {
    UiFixture f(1080, 1920);
    Entity* n =
        f.node("Popup", f.root(), {.anchor_min = {0.f, 1.f}, .anchor_max = {0.f, 1.f}, .pivot = {0.f, 1.f}, .size = {220.f, 100.f}});
    auto* t = n->add_component<Text>("ab\nabcd", 20.f);
    t->alignment = TextAnchor::MiddleRight;
    f.runner.step();
    UiDrawList l;
    collect_draw_items(f.engine, l);
    ASSERT_EQ(l.items.size(), 1u);
    const UiDrawItem& it = l.items[0];
    EXPECT_EQ(it.text, "ab\nabcd");
    EXPECT_FLOAT_EQ(it.font_size, 20.f);
    ASSERT_EQ(it.lines.size(), 2u);
    EXPECT_EQ(it.lines[0].text, "ab");
    EXPECT_EQ(it.lines[1].text, "abcd");
    // Right-aligned: both lines end at the box's right edge; the block of 48 is centred in 100.
    EXPECT_FLOAT_EQ(it.lines[0].rect.max().x, 220.f);
    EXPECT_FLOAT_EQ(it.lines[1].rect.max().x, 220.f);
    EXPECT_FLOAT_EQ(it.lines[0].rect.size.x, 22.f);
    EXPECT_FLOAT_EQ(it.lines[0].rect.min.y, 26.f);
    EXPECT_FLOAT_EQ(it.lines[1].rect.min.y, 50.f);
    EXPECT_FLOAT_EQ(it.lines[1].rect.size.y, 24.f);

    // Scaled twice (a popup growing in): the lines and the size follow the scale.
    n->transform().set_local_scale(glm::vec3(2.f, 2.f, 1.f));
    f.runner.step();
    l.clear();
    collect_draw_items(f.engine, l);
    ASSERT_EQ(l.items[0].lines.size(), 2u);
    EXPECT_FLOAT_EQ(l.items[0].font_size, 40.f);
    EXPECT_FLOAT_EQ(l.items[0].lines[1].rect.size.x, 88.f);
}

}  // namespace
