// Battle HUD pieces: the radial cooldown, floating damage texts over the hit point on two screen
// shapes, the camera pan.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/battle/CamMoveCtrl.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

engine::EngineConfig Screen(int w, int h) {
    engine::EngineConfig c;
    c.screen_width = w;
    c.screen_height = h;
    return c;
}

TEST(HudCountDown, TenSecondCooldownFillsAndIsReadyOnItsTenthSecond) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    engine::Entity* canvas = engine::ui::make_canvas(engine, "MainUI");
    CountDownBtnCtrl* cd = nullptr;
    engine::ui::Image* fill = nullptr;
    engine.build([&] {
        engine::Entity* b = engine::ui::make_node(engine, "SkillBtn", &canvas->transform());
        fill = b->add_component<engine::ui::Image>("Sprites/UI/cooldown_mask");
        fill->type = engine::ui::ImageType::Filled;
        cd = b->add_component<CountDownBtnCtrl>();
        cd->mDuration = 10.f;
    });
    runner.run_frames(1);
    EXPECT_TRUE(cd->IsReady());
    cd->StartCounter();
    EXPECT_FALSE(cd->IsReady());
    EXPECT_EQ(fill->fill_amount(), 0.f);

    runner.run_frames(300);  // 5 s
    EXPECT_NEAR(fill->fill_amount(), 0.5f, 1.f / 600.f + 1e-4f);
    cd->StartCounter();  // during the cooldown: no restart
    EXPECT_NEAR(cd->mCounter, 5.f, 1e-4f);

    runner.run_frames(299);
    EXPECT_FALSE(cd->IsReady());
    runner.run_frames(1);  // frame 600 after the start: exactly 10 s
    EXPECT_TRUE(cd->IsReady());
    EXPECT_EQ(fill->fill_amount(), 1.f);

    cd->StartCounter();
    runner.run_frames(10);
    cd->ResetCounter();
    EXPECT_TRUE(cd->IsReady());
    EXPECT_EQ(fill->fill_amount(), 1.f);
}

// The skill buttons sit in a HUD that is hidden until the fight starts, with their cooldowns set
// after creation; a skill pressed in the frame the HUD appears begins its cooldown and keeps it.
TEST(HudCountDown, CooldownStartedTheFrameItsButtonFirstShowsStands) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    engine::Entity* hud = nullptr;
    CountDownBtnCtrl* cd = nullptr;
    engine.build([&] {
        hud = engine.create("GameplayUI");
        cd = engine.create("SkillBtn", &hud->transform())->add_component<CountDownBtnCtrl>();
        cd->mDuration = 30.f;
        hud->set_active(false);
    });
    runner.run_frames(1);
    hud->set_active(true);
    ASSERT_TRUE(cd->IsReady());
    cd->StartCounter();
    EXPECT_FALSE(cd->IsReady());
    runner.run_frames(60);
    EXPECT_FALSE(cd->IsReady());
    EXPECT_NEAR(cd->mCounter, 1.f, 1.f / 30.f);
    runner.run_frames(29 * 60);
    EXPECT_TRUE(cd->IsReady());
}

TEST(HudCountDown, PausedBattleHoldsTheCooldown) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    CountDownBtnCtrl* cd = nullptr;
    engine.build([&] { cd = engine.create("Btn")->add_component<CountDownBtnCtrl>(); });
    runner.run_frames(1);
    cd->StartCounter();
    engine.clock().set_time_scale(0.f);
    runner.run_frames(1200);
    EXPECT_EQ(cd->mCounter, 0.f);
}

// Floating texts: wherever the screen's shape puts the hit point, the number stands 100 canvas
// units over it (give or take the 30-unit sideways scatter).
class HudFloatingText : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(HudFloatingText, StandsOverTheHitPointOnAnyScreenShape) {
    const glm::ivec2 screen = GetParam();
    engine::Engine engine(Screen(screen.x, screen.y));
    engine::headless::Runner runner(engine);
    engine::Entity* main = engine::ui::make_canvas(engine, "MainCanvas");
    engine::Entity* vfx = engine::ui::make_canvas(engine, "TextVFXCanvas", 5, &main->transform());
    engine::ui::add_node(*vfx, engine::ui::NodeSpec::stretch());
    engine::Entity* camObj = engine.create("Camera");
    camObj->set_tag("MainCamera");
    camObj->add_component<engine::Camera>();
    camObj->transform().set_position({0.f, 10.f, -20.f});
    camObj->transform().look_at({0.f, 0.f, 0.f});
    CharTextVFXCtr* ctr = nullptr;
    engine.build([&] { ctr = engine.create("Tower")->add_component<CharTextVFXCtr>(); });
    runner.run_frames(1);

    const glm::vec3 hit{4.f, 1.f, 6.f};
    ctr->OnShowText("-25", 40, hit);
    ASSERT_NE(ctr->LastText(), nullptr);

    auto* canvas = main->get_component<engine::ui::Canvas>();
    const glm::vec2 over = *canvas->world_to_canvas(hit);
    const glm::vec2 at = ctr->LastTextPosition();
    EXPECT_NEAR(at.y, over.y + 100.f, 1e-2f);
    EXPECT_LE(std::abs(at.x - over.x), 30.f);
    // And on the screen itself, over the hit point's pixel column.
    const glm::vec2 px = canvas->canvas_to_screen(at);
    const glm::vec3 hitPx = engine::Camera::main()->world_to_screen(hit);
    EXPECT_LE(std::abs(px.x - hitPx.x), 30.f * canvas->canvas_scale() + 1e-2f);
    EXPECT_EQ(ctr->LastText()->text, "-25");
    EXPECT_EQ(ctr->LastText()->size, 40.f);

    runner.run_frames(100);  // 1.5 s later it has risen and gone
    EXPECT_EQ(ctr->LastText(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudFloatingText, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2400)));

TEST(HudCamMove, DragLeftMovesTheCameraRightUpToItsLimit) {
    engine::Engine engine;
    engine::headless::Runner runner(engine);
    CamMoveCtrl* ctrl = nullptr;
    engine.build([&] {
        engine::Entity* cam = engine.create("Main Camera");
        cam->add_component<engine::Camera>();
        ctrl = cam->add_component<CamMoveCtrl>();
        ctrl->mMoveSpeed = 0.01f;
    });
    runner.run_frames(1);
    const auto drag = [&](float fromX, float toX) {
        const std::int64_t f = engine.clock().frame_count() + 1;
        runner.script({f, {engine::PointerEvent::Type::Down, {fromX, 500.f}, 0}});
        runner.script({f + 1, {engine::PointerEvent::Type::Move, {toX, 500.f}, 0}});
        runner.script({f + 2, {engine::PointerEvent::Type::Up, {toX, 500.f}, 0}});
        runner.run_frames(3);
    };
    drag(400.f, 300.f);
    EXPECT_NEAR(ctrl->transform().position().x, 1.f, 1e-5f);
    drag(400.f, 397.f);  // under the 5-pixel dead zone
    EXPECT_NEAR(ctrl->transform().position().x, 1.f, 1e-5f);
    drag(500.f, 0.f);
    drag(500.f, 0.f);
    EXPECT_FLOAT_EQ(ctrl->transform().position().x, CamMoveCtrl::MAX_X);
    ctrl->SetAllowMove(false);
    drag(0.f, 500.f);
    EXPECT_FLOAT_EQ(ctrl->transform().position().x, CamMoveCtrl::MAX_X);
}

// The battle's camera: a drag measured in canvas units pans as far on a small phone as on a large
// one, and never past the scene's own range.
TEST(HudCamMove, ADragPansAlikeOnEveryScreenWithinTheScenesRange) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        engine::Engine engine(Screen(screen.x, screen.y));
        engine::headless::Runner runner(engine);
        CamMoveCtrl* ctrl = nullptr;
        engine.build([&] {
            engine::Entity* cam = engine.create("Main Camera");
            cam->transform().set_position({2.f, 0.f, 0.f});
            cam->add_component<engine::Camera>();
            ctrl = cam->add_component<CamMoveCtrl>();
            ctrl->mMoveSpeed = 0.02f;
            ctrl->mSpeedPerCanvasUnit = true;
            ctrl->mMinX = -0.8f;
            ctrl->mMaxX = 4.8f;
        });
        runner.run_frames(1);
        const float px = static_cast<float>(screen.x) / 1080.f;  // pixels per canvas unit
        const auto drag = [&](float fromX, float toX) {
            const std::int64_t f = engine.clock().frame_count() + 1;
            runner.script({f, {engine::PointerEvent::Type::Down, {fromX * px, 500.f}, 0}});
            runner.script({f + 1, {engine::PointerEvent::Type::Move, {toX * px, 500.f}, 0}});
            runner.script({f + 2, {engine::PointerEvent::Type::Up, {toX * px, 500.f}, 0}});
            runner.run_frames(3);
        };
        drag(600.f, 500.f);  // 100 canvas units to the left: 2 world units to the right
        EXPECT_NEAR(ctrl->transform().position().x, 4.f, 1e-4f) << screen.x;
        drag(900.f, 100.f);
        EXPECT_FLOAT_EQ(ctrl->transform().position().x, 4.8f) << screen.x;
        drag(0.f, 1000.f);
        EXPECT_FLOAT_EQ(ctrl->transform().position().x, -0.8f) << screen.x;
    }
}

}  // namespace
