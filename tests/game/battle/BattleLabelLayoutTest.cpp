// The battle screen's layout on a phone: the spawners' floating labels stay on the screen and clear
// of each other (side portals at the screen's edges, five towers in a row), and the start button
// leaves the portals free.
#include "GamePlayFixture.h"

#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/SpawnerLabelLayout.h"
#include "platform/headless/HeadlessRunner.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Box = SpawnerLabelLayout::Box;

Box Moved(const Box& b, glm::vec2 off) { return {b.min + off, b.max + off}; }

bool Apart(const Box& a, const Box& b) { return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y; }

TEST(SpawnerLabelRules, GroupsComeInsideTheScreenAndRiseClearOfTheirNeighbours) {
    const float w = 1080.f, m = SpawnerLabelLayout::EDGE_MARGIN, g = SpawnerLabelLayout::GAP;
    // Cut at the left, cut at the right, and three in a row where each touches the next.
    const std::vector<Box> boxes = {{{-60.f, 800.f}, {200.f, 840.f}},
                                    {{960.f, 800.f}, {1160.f, 840.f}},
                                    {{300.f, 300.f}, {500.f, 350.f}},
                                    {{450.f, 300.f}, {650.f, 350.f}},
                                    {{600.f, 300.f}, {800.f, 350.f}}};
    const std::vector<glm::vec2> off = SpawnerLabelLayout::Arrange(boxes, w);
    ASSERT_EQ(off.size(), boxes.size());
    EXPECT_EQ(off[0], glm::vec2(m + 60.f, 0.f));
    EXPECT_EQ(off[1], glm::vec2(w - m - 1160.f, 0.f));
    EXPECT_EQ(off[2], glm::vec2(0.f));                     // the leftmost of the row stays
    EXPECT_EQ(off[3], glm::vec2(0.f, 300.f - g - 350.f));  // its neighbour rises above it
    EXPECT_EQ(off[4], glm::vec2(0.f));                     // the third is clear of the risen second
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box b = Moved(boxes[i], off[i]);
        EXPECT_GE(b.min.x, m) << i;
        EXPECT_LE(b.max.x, w - m) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(Apart(b, Moved(boxes[j], off[j]))) << i << " " << j;
    }
    // Left to right whatever order they come in.
    const std::vector<Box> reversed(boxes.rbegin(), boxes.rend());
    const std::vector<glm::vec2> offR = SpawnerLabelLayout::Arrange(reversed, w);
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(offR[boxes.size() - 1 - i], off[i]) << i;
}

class BattleLabelLayoutTest : public GamePlayFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void OpenOn(int stage) {
        engine::EngineConfig cfg;
        cfg.screen_width = GetParam().x;
        cfg.screen_height = GetParam().y;
        eng.reset();  // one engine at a time
        eng = std::make_unique<engine::Engine>(cfg);
        engine::headless::install_services(*eng);  // text is measured as the headless runs measure it
        Open(stage);
    }
    // Every label group of one side's spawners as the screen shows it now.
    std::vector<Box> Groups(const std::vector<engine::Ref<CharSpawner>>& spawners) {
        std::vector<Box> out;
        for (const auto& s : spawners) {
            Box b;
            if (s && s->mCanvas && s->mCanvas->active_in_hierarchy() && SpawnerLabelLayout::GroupBox(*s->mCanvas, b)) out.push_back(b);
        }
        return out;
    }
    void ExpectOnScreenAndApart(const std::vector<Box>& groups, const char* side) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_GE(groups[i].min.x, 0.f) << side << " " << i;
            EXPECT_LE(groups[i].max.x, engine::ui::Canvas::kReferenceWidth) << side << " " << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(Apart(groups[i], groups[j])) << side << " " << i << " and " << j;
        }
    }
};

TEST_P(BattleLabelLayoutTest, TowerAndPortalLabelsStayOnScreenAndApart) {
    for (int stage : {1, 60, 120}) {
        Fresh();
        OpenOn(stage);
        gp->StartBattle();  // the hit-point and spawn-timer bars come up
        Step(2);
        const std::vector<Box> towers = Groups(mng->GetEnemySpawners());
        const std::vector<Box> portals = Groups(mng->GetPlayerSpawners());
        ASSERT_EQ(towers.size(), mng->GetEnemySpawners().size()) << stage;
        ASSERT_FALSE(portals.empty()) << stage;
        ExpectOnScreenAndApart(towers, "tower");
        ExpectOnScreenAndApart(portals, "portal");
    }
}

// The start button sits over the empty field: no portal is under it, so a tap on a portal is
// never a tap on the start.
TEST_P(BattleLabelLayoutTest, StartButtonLeavesThePortalsFree) {
    OpenOn(30);
    gp->mBattleBtn->transform().find("Button_Play")->entity().set_active(true);
    Step(1);
    const engine::ui::UiRect button = engine::ui::RectTransform::of(*eng->find_any("Button_Play"))->screen_rect();
    const engine::Camera* cam = engine::Camera::main();
    for (const auto& p : mng->GetPlayerSpawners()) {
        for (float up : {0.f, 1.5f, 3.f}) {  // the portal from its foot to its top
            const glm::vec3 s = cam->world_to_screen(p->transform().position() + glm::vec3(0.f, up, 0.f));
            EXPECT_FALSE(button.contains({s.x, s.y})) << p->mPortalId << " at " << up;
        }
        Box b;
        if (SpawnerLabelLayout::GroupBox(*p->mCanvas, b)) {
            const float k = engine::ui::Canvas::scale_factor_for(eng->screen_size());
            EXPECT_FALSE(button.overlaps({b.min * k, (b.max - b.min) * k})) << p->mPortalId;
        }
    }
}

// The layout keeps what it found in each label tree from frame to frame (a portal's bar moves every
// frame and bears on no label). A label node moved after that must be followed at once: the groups
// stand exactly where the layout puts them when it has kept nothing.
TEST_P(BattleLabelLayoutTest, KeptLabelsFollowANodeMovedLater) {
    OpenOn(60);
    gp->StartBattle();
    Step(30);
    eng->clock().set_time_scale(0.f);  // nothing of the battle moves from here on
    Step(2);
    // Every text of the towers' and portals' labels 37 canvas units to the right.
    for (const auto* side : {&mng->GetEnemySpawners(), &mng->GetPlayerSpawners()})
        for (const auto& s : *side)
            if (s && s->mCanvas)
                for (engine::ui::Text* t : s->mCanvas->get_components_in_children<engine::ui::Text>())
                    if (auto* rt = t->rect_transform()) rt->set_anchored_position(rt->anchored_position() + glm::vec2(37.f, 0.f));
    Step(3);  // the UI pass settles what the move set off (labels in rows are laid out again)
    std::vector<glm::vec3> kept;
    for (const auto* side : {&mng->GetEnemySpawners(), &mng->GetPlayerSpawners()})
        for (const auto& s : *side)
            if (s && s->mCanvas) kept.push_back(s->mCanvas->transform().local_position());
    // Switched off and on, the layout has kept nothing and walks every tree afresh.
    auto* layout = gp->entity().get_component<SpawnerLabelLayout>();
    ASSERT_NE(layout, nullptr);
    layout->set_enabled(false);
    layout->set_enabled(true);
    Step(1);
    std::size_t i = 0;
    for (const auto* side : {&mng->GetEnemySpawners(), &mng->GetPlayerSpawners()})
        for (const auto& s : *side)
            if (s && s->mCanvas) {
                const glm::vec3 fresh = s->mCanvas->transform().local_position();
                EXPECT_TRUE(engine::Transform::same_bits(fresh, kept[i]))
                    << i << ": kept " << kept[i].x << "," << kept[i].y << " fresh " << fresh.x << "," << fresh.y;
                ++i;
            }
    EXPECT_GT(i, 3u);
}

// While the camera, every label and every group's place read as the frame before, a side's groups
// are left where the last layout put them, unmeasured. After each change below, what was left in
// place must be exactly where a layout that has kept nothing puts the groups.
TEST_P(BattleLabelLayoutTest, GroupsLeftInPlaceStandWhereAFreshLayoutPutsThem) {
    using Change = std::function<void()>;
    const auto firstText = [&]() -> engine::ui::Text& {
        for (const auto& s : mng->GetEnemySpawners())
            if (s && s->mCanvas)
                for (engine::ui::Text* t : s->mCanvas->get_components_in_children<engine::ui::Text>())
                    if (!t->text.empty()) return *t;
        throw std::runtime_error("no tower label");
    };
    struct Case {
        const char* name;
        Change change;
        bool moves;  // the change must move some group, or the comparison could not tell
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"camera across",
         [&] {
             engine::Camera::main()->transform().translate({-6.f, 0.f, 0.f});
         },
         true},
        {"camera turned",
         [&] {
             engine::Camera::main()->transform().rotate({0.f, 8.f, 0.f});
         },
         true},
        {"text written unreported", [&] { firstText().text = "8888888888888888"; }, true},
        {"size written unreported", [&] { firstText().font_size *= 8.f; }, true},
        {"text hidden", [&] { firstText().set_enabled(false); }, false},
        {"spawner moved onto another",
         [&] {
             std::vector<CharSpawner*> shown;
             for (const auto& s : mng->GetEnemySpawners())
                 if (s && s->mCanvas && s->mCanvas->active_in_hierarchy()) shown.push_back(s.get());
             ASSERT_GE(shown.size(), 2u);
             shown[1]->transform().set_position(shown[0]->transform().position());
         },
         true},
        {"screen narrower", [&] { eng->set_screen_size(GetParam().x * 3 / 4, GetParam().y); }, true},
    };
    const auto places = [&] {
        std::vector<glm::vec3> out;
        for (const auto* side : {&mng->GetEnemySpawners(), &mng->GetPlayerSpawners()})
            for (const auto& s : *side)
                if (s && s->mCanvas) out.push_back(s->mCanvas->transform().local_position());
        return out;
    };
    const auto same = [](const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!engine::Transform::same_bits(a[i], b[i])) return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        OpenOn(60);
        gp->StartBattle();
        Step(30);
        eng->clock().set_time_scale(0.f);  // nothing of the battle moves from here on
        Step(3);
        auto* layout = gp->entity().get_component<SpawnerLabelLayout>();
        ASSERT_NE(layout, nullptr);
        const std::uint64_t keptBefore = layout->KeptLays();
        Step(2);
        EXPECT_EQ(layout->KeptLays(), keptBefore + 4) << "both sides left in place on both still frames";
        const std::vector<glm::vec3> before = places();
        c.change();
        Step(3);  // the UI pass settles what the change set off
        const std::vector<glm::vec3> left = places();
        if (c.moves) {
            EXPECT_FALSE(same(left, before)) << "the change bears on no group";
        }
        layout->set_enabled(false);
        layout->set_enabled(true);
        Step(1);
        EXPECT_TRUE(same(places(), left));
        EXPECT_GT(left.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, BattleLabelLayoutTest, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& size) { return std::to_string(size.param.x) + "x" + std::to_string(size.param.y); });

}  // namespace
