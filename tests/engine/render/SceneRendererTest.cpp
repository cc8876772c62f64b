// The scene walk that feeds the renderer: a small battle-like scene in, a draw list out.
#include "engine/render/SceneRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Controller.h"
#include "engine/core/Camera.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Resources.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/FixedTextMeasure.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using engine::render::PoseState;

namespace {

// Atk1 can be reached from Run but not straight from Idle, so a test has to get the troop running
// before it fires the trigger. Atk1 has no way out, and AtkSpd multiplies the speed at which its
// clip plays.
const char* kController = R"({
  "parameters": [ { "name": "Run", "type": "bool" }, { "name": "Atk1", "type": "trigger" },
                  { "name": "AtkSpd", "type": "float", "default": 1.0 } ],
  "states": [ { "name": "Idle", "length": 1.0, "loop": true },
              { "name": "Run", "length": 0.5, "loop": true },
              { "name": "Atk1", "length": 1.0, "speedParameter": "AtkSpd" } ],
  "transitions": [ { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Run", "mode": "if" } ] },
                   { "from": "Run", "to": "Atk1", "conditions": [ { "parameter": "Atk1", "mode": "if" } ] } ]
})";

// An engine with a headless runner to step its frames and the renderer service that fills the draw
// list. The order of the members matters: runner and renderer are both initialised from engine, so
// engine has to be declared first, and it is destroyed last.
struct Scene {
    Engine engine;
    headless::Runner runner{engine};
    SceneRenderer& renderer = engine.service<SceneRenderer>();

    // Has the tag that marks the camera for the screen. The clear colour is an unusual one so that
    // a test can tell it was copied from here.
    Entity* camera() {
        Entity* c = engine.create("Main Camera");
        c->set_tag("MainCamera");
        c->transform().set_position({0.f, 12.f, -10.f});
        c->add_component<Camera>()->clear_color = {0.1f, 0.2f, 0.3f, 1.f};
        return c;
    }
    // The default model is a shipped one, loaded from the real content folder, so tests using it
    // depend on that file being present.
    Entity* troop(const std::string& name, glm::vec3 pos, const std::string& model = "Models/Troops/0") {
        Entity* e = engine.create(name);
        e->transform().set_position(pos);
        e->add_component<ModelRenderer>(model);
        return e;
    }
};

}  // namespace

TEST(PoseStateFor, AnimationStateNamesMapToPoses) {
    // A number behind Atk or Skill makes no difference to the pose. Names without a match, the
    // empty one included, fall back to Idle, and "At" shows that a piece of a known name isn't
    // enough.
    const std::pair<const char*, PoseState> cases[] = {
        {"Idle", PoseState::Idle},
        {"Run", PoseState::Run},
        {"Atk1", PoseState::Attack},
        {"Atk2", PoseState::Attack},
        {"TakeDame", PoseState::TakeDamage},
        {"Die", PoseState::Die},
        {"Victory", PoseState::Victory},
        {"Def", PoseState::Defend},
        {"Skill1", PoseState::Skill},
        {"Skill", PoseState::Skill},
        {"Spawn", PoseState::Idle},
        {"", PoseState::Idle},
        {"At", PoseState::Idle},
    };
    for (auto& [name, want] : cases) EXPECT_EQ(pose_state_for(name), want) << name;
}

TEST(SceneRendererFill, CameraLightModelsAndPosesComeFromTheScene) {
    Scene s;
    Entity* cam = s.camera();
    Entity* sun = s.engine.create("Sun");
    // A sun pitched by 50 degrees, so that its forward differs from that of an unturned object and
    // the direction check below can't pass with a default.
    sun->transform().set_rotation(glm::quat(glm::radians(glm::vec3(50.f, 0.f, 0.f))));
    sun->add_component<DirectionalLight>()->color = {1.f, 0.5f, 0.5f, 1.f};

    Entity* idle = s.troop("Idle one", {1.f, 0.f, 2.f});
    idle->get_component<ModelRenderer>()->scale = 2.f;
    Entity* runner = s.troop("Runner", {-1.f, 0.f, 2.f}, "Models/Troops/100");
    auto* anim = runner->add_component<anim::Animator>(anim::Controller::parse(kController, "test controller"));
    Entity* hidden = s.troop("Hidden", {0.f, 0.f, 0.f});
    hidden->set_active(false);
    // A path with no model file behind it. The frames below have to run on without an exception
    // and leave this object out of the list.
    Entity* broken = s.troop("Broken", {0.f, 0.f, 0.f}, "Models/Nope/Missing");
    (void)broken;

    // One frame in Idle comes first, so that the switch to Run starts from a controller that has
    // already been running.
    s.runner.run_frames(1);
    anim->set_bool("Run", true);
    // 30 frames are 0.5 seconds, exactly the length of the Run clip. The frame that makes the
    // switch doesn't count towards the new state, which leaves about 29 / 60 = 0.483, just short
    // of the point where the clip wraps to 0.
    s.runner.run_frames(30);  // half a second running

    // Taken once and read again after later frames, so the renderer has to refill this same list
    // object; handing out a new list each frame would leave w pointing at the old one.
    const auto& w = s.renderer.list().world;
    EXPECT_EQ(s.renderer.filled_frame(), s.engine.clock().frame_count());
    EXPECT_EQ(w.camera.position, cam->transform().position());
    EXPECT_EQ(w.clear_color, (render::Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_NEAR(glm::length(w.light.direction - sun->transform().forward()), 0.f, 1e-5f);
    EXPECT_EQ(w.light.color, (render::Color{1.f, 0.5f, 0.5f, 1.f}));

    // The inactive object and the missing model draw nothing; the rest in creation order.
    ASSERT_EQ(w.models.size(), 2u);
    auto& lib = s.renderer.models();
    // Models are compared by pointer: the list refers to the library's own copy, and find() has to
    // give the same object for the same path.
    EXPECT_EQ(w.models[0].model, lib.find("Models/Troops/0"));
    EXPECT_EQ(w.models[1].model, lib.find("Models/Troops/100"));
    // Column 3 of the matrix is the position, and the length of column 0 is the scale along x. The
    // object itself isn't scaled, so the 2 comes from the ModelRenderer.
    EXPECT_EQ(glm::vec3(w.models[0].world[3]), glm::vec3(1.f, 0.f, 2.f));
    EXPECT_NEAR(glm::length(glm::vec3(w.models[0].world[0])), 2.f, 1e-5f) << "renderer scale on top of the object's";
    EXPECT_EQ(w.models[0].pose.state, PoseState::Idle);
    EXPECT_EQ(w.models[1].pose.state, PoseState::Run);
    EXPECT_NEAR(w.models[1].pose.time, 29.f / 60.f, 1.5f / 60.f);
    EXPECT_NE(w.models[0].pose.phase, w.models[1].pose.phase) << "a crowd must not breathe in step";

    // The attack plays at the attack speed: half the clip seconds at double speed, rate 2.
    anim->set_float("AtkSpd", 2.f);
    anim->set_trigger("Atk1");
    // 13 frames with one spent on the switch leave 12, or 0.2 seconds. At speed 2 the clip has
    // advanced 0.4 of its 1 second, still inside the attack. The pose gets time 0.2 and rate 2,
    // which multiply to the same 0.4; passing 0.4 with rate 2 would play the swing at four times
    // the speed.
    s.runner.run_frames(13);
    ASSERT_EQ(anim->current_state_name(), "Atk1");
    EXPECT_EQ(w.models[1].pose.state, PoseState::Attack);
    EXPECT_FLOAT_EQ(w.models[1].pose.rate, 2.f);
    EXPECT_NEAR(w.models[1].pose.time, 12.f / 60.f, 1.5f / 60.f);

    // Changing the path is picked up; the hit flash fades over its length.
    idle->get_component<ModelRenderer>()->model = "Models/Troops/1";
    // 0.2 seconds are 12 frames. After one frame about 11/12 = 0.92 of the flash is left, hence
    // the limit of 0.8. After 13 frames its time is over and the value has to rest at exactly 0,
    // not run below it.
    idle->get_component<ModelRenderer>()->flash(0.2f);
    s.runner.run_frames(1);
    EXPECT_EQ(w.models[0].model, lib.find("Models/Troops/1"));
    EXPECT_GT(w.models[0].flash, 0.8f);
    s.runner.run_frames(12);
    EXPECT_EQ(w.models[0].flash, 0.f);
}

TEST(SceneRendererFill, EffectsAndShotsBecomeBurstsAndProjectiles) {
    Scene s;
    s.camera();
    // The last argument is the size, which comes back as the burst's scale of 2 below.
    ParticleEffect::spawn(s.engine, "frost", {1.f, 2.f, 3.f}, 1.f, 2.f);
    ParticleEffect::spawn(s.engine, "confetti", {0.f, 0.f, 0.f}, 1.f);  // no such particles: skipped
    Entity* shot = s.engine.create("Arrow");
    // kind_from_name gives an empty result for an unknown name, as the last check shows, so
    // dereferencing it straight away is right only for a name known to exist.
    shot->add_component<ProjectileView>(*ProjectileView::kind_from_name("fireball"));
    // The direction is worked out from two positions, so one frame has to see the shot where it
    // was created before it moves. The step to (0, 1, 0.5) is then the way it flew.
    s.runner.run_frames(1);
    shot->transform().set_position({0.f, 1.f, 0.5f});
    s.runner.run_frames(1);

    const auto& w = s.renderer.list().world;
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_EQ(w.particles[0].kind, render::EffectKind::Frost);
    EXPECT_EQ(w.particles[0].position, glm::vec3(1.f, 2.f, 3.f));
    EXPECT_FLOAT_EQ(w.particles[0].scale, 2.f);
    EXPECT_GT(w.particles[0].age, 0.f);
    ASSERT_EQ(w.projectiles.size(), 1u);
    EXPECT_EQ(w.projectiles[0].kind, render::ProjectileKind::FireBall);
    // Drawn along the way it flew, not along its (unturned) forward.
    EXPECT_NEAR(glm::length(glm::normalize(w.projectiles[0].direction) - glm::normalize(glm::vec3(0.f, 1.f, 0.5f))), 0.f, 1e-5f);
    EXPECT_FALSE(ProjectileView::kind_from_name("rock"));
}

// A world panel's buttons show their pictures at their size in the world, where a finger hits
// them; a picture that is no button, and any picture on a canvas that takes no input (a health
// bar), stays undrawn as before.
TEST(SceneRendererFill, ButtonPicturesOfWorldPanelsBecomePictureBillboards) {
    Scene s;
    s.camera();
    Entity* portal = s.troop("Portal", {1.f, 0.f, 4.f});
    // A canvas of 400 by 200 units, 4 m by 2 m in the world. It is a child of the portal, so its
    // local height of 3 adds to the portal's position.
    Entity* panel = ui::make_world_canvas(s.engine, "Panel", &portal->transform(), {400.f, 200.f});
    panel->transform().set_local_position({0.f, 3.f, 0.f});
    // The picture together with a Button on the same node is what makes this one a billboard. The
    // half-transparent colour is there to show that the tint travels with the picture.
    Entity* pick = ui::make_node(s.engine, "Troop_1", &panel->transform(), {.size = {80.f, 60.f}, .pos = {50.f, 0.f}});
    pick->add_component<ui::Image>("Sprites/Troops/1")->color = {1.f, 1.f, 1.f, 0.5f};
    pick->add_component<ui::Button>();
    Entity* plain = ui::make_node(s.engine, "Picture", &panel->transform(), {.size = {80.f, 60.f}});
    plain->add_component<ui::Image>("Sprites/UI/lock");
    Entity* bar = ui::make_world_canvas(s.engine, "HealthBar", &portal->transform(), {120.f, 16.f});
    // The icon on this canvas is a button with a picture too, so switching input off is the one
    // thing that keeps it from being drawn.
    bar->get_component<ui::Canvas>()->raycasts = false;
    Entity* icon = ui::make_node(s.engine, "Icon", &bar->transform(), {.size = {40.f, 40.f}});
    icon->add_component<ui::Image>("Sprites/UI/boost");
    icon->add_component<ui::Button>();

    s.runner.run_frames(2);
    std::vector<render::Billboard> pictures;
    // Other kinds of billboard may be in the list, so pictures are picked out by kind. They are
    // copied, which keeps them valid if the list is refilled.
    for (const auto& b : s.renderer.list().world.billboards)
        if (b.kind == render::Billboard::Kind::Picture) pictures.push_back(b);
    ASSERT_EQ(pictures.size(), 1u);
    const auto& p = pictures[0];
    EXPECT_EQ(p.picture, "Sprites/Troops/1");
    EXPECT_EQ(p.picture_color, (render::Color{1.f, 1.f, 1.f, 0.5f}));
    // 100 canvas units a metre: 0.5 m right of the panel's centre, 0.8 m by 0.6 m.
    EXPECT_NEAR(glm::length(p.world_position - glm::vec3(1.5f, 3.f, 4.f)), 0.f, 1e-4f);
    // The two vectors run from the centre to an edge, so their lengths are half the size: 80 units
    // are 0.8 m, giving 0.4, and 60 units give 0.3.
    EXPECT_NEAR(glm::length(p.half_right), 0.4f, 1e-4f);
    EXPECT_NEAR(glm::length(p.half_up), 0.3f, 1e-4f);
}

TEST(SceneRendererFill, WorldCanvasesBecomeBillboardsAndScreenCanvasesTheUiLayer) {
    Scene s;
    s.camera();
    Entity* troop = s.troop("Troop", {2.f, 0.f, 5.f});
    Entity* bar = ui::make_world_canvas(s.engine, "HealthBar", &troop->transform(), {120.f, 16.f});
    bar->transform().set_local_position({0.f, 2.f, 0.f});
    // The image on the canvas itself supplies the bar's back colour, and the one on the Fill node
    // below supplies its fill colour.
    bar->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.5f};
    Entity* fill = ui::make_node(s.engine, "Fill", &bar->transform(), ui::NodeSpec::stretch());
    fill->add_component<ui::Image>()->color = {1.f, 0.f, 0.f, 1.f};
    auto* slider = bar->add_component<ui::Slider>();
    // The slider has to know its fill node before the bar can take its colour from there. The
    // value of 0.25 arrives as the bar's fill share, separate from any width the layout gives that
    // node.
    slider->fill_rect = ui::RectTransform::of(*fill);
    slider->set_value(0.25f);
    Entity* label = ui::make_node(s.engine, "Name", &bar->transform(), {.size = {120.f, 30.f}, .pos = {0.f, 30.f}});
    auto* text = label->add_component<ui::Text>("Spearman", 28.f);
    text->alignment = ui::TextAnchor::MiddleCenter;

    Entity* canvas = ui::make_canvas(s.engine, "MainCanVas");
    Entity* panel = ui::make_node(s.engine, "Panel", &canvas->transform(), {.size = {400.f, 200.f}});
    auto* img = panel->add_component<ui::Image>("Sprites/UI/panel_blue");
    img->type = ui::ImageType::Sliced;
    // Given as left, bottom, right, top, while the draw list wants left, top, right, bottom. Four
    // different numbers make a mix-up visible: 10, 20, 30, 40 has to come out as 10, 40, 30, 20.
    img->slice_border = {10.f, 20.f, 30.f, 40.f};
    Entity* title = ui::make_node(s.engine, "Title", &panel->transform(), ui::NodeSpec::stretch());
    title->add_component<ui::Text>("Battle", 40.f)->alignment = ui::TextAnchor::UpperCenter;

    s.runner.run_frames(2);
    const auto& w = s.renderer.list().world;
    // Canvas image, fill and slider merge into a single Bar, and the text becomes a Label of its
    // own behind it. None of them may show up again among the screen items below.
    ASSERT_EQ(w.billboards.size(), 2u);
    const auto& b = w.billboards[0];
    EXPECT_EQ(b.kind, render::Billboard::Kind::Bar);
    // The troop's position (2, 0, 5) plus the canvas's local height of 2.
    EXPECT_NEAR(glm::length(b.world_position - glm::vec3(2.f, 2.f, 5.f)), 0.f, 1e-4f);
    EXPECT_EQ(b.size, glm::vec2(120.f, 16.f));
    EXPECT_FLOAT_EQ(b.fill, 0.25f);
    EXPECT_EQ(b.fill_color, (render::Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(b.back_color, (render::Color{0.f, 0.f, 0.f, 0.5f}));
    const auto& l = w.billboards[1];
    EXPECT_EQ(l.kind, render::Billboard::Kind::Label);
    EXPECT_EQ(l.text, "Spearman");
    EXPECT_FLOAT_EQ(l.text_size, 28.f);
    EXPECT_NEAR(l.world_position.y, 2.3f, 1e-4f);  // 30 canvas units up at 100 units a metre
    EXPECT_EQ(l.align, render::TextAlign::Center);

    // Screen canvas: only the screen items, the panel nine-sliced with the picture's pixels.
    const auto& items = s.renderer.list().ui.items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, render::UiKind::NineSlice);
    EXPECT_EQ(items[0].texture, "Sprites/UI/panel_blue");
    // The 400-wide panel starts at 340, so its centre is at 540, the middle of a canvas 1080 units
    // wide.
    EXPECT_NEAR(items[0].rect.x, 340.f, 1e-3f);
    EXPECT_EQ(items[0].border, glm::vec4(10.f, 40.f, 30.f, 20.f)) << "left, top, right, bottom";
    const glm::ivec2 px = png_size(resources::content_root() / "Sprites/UI/panel_blue.png");
    // png_size gives 0 for a file it can't read, and the divisions below would then be by zero, so
    // the test stops here in that case.
    ASSERT_GT(px.x, 0);
    // The border in texture terms is its pixels over the picture's own size: left over the width,
    // top over the height. The size of the panel on screen doesn't enter into it.
    EXPECT_NEAR(items[0].border_uv.x, 10.f / static_cast<float>(px.x), 1e-6f);
    EXPECT_NEAR(items[0].border_uv.y, 40.f / static_cast<float>(px.y), 1e-6f);
    EXPECT_EQ(items[1].kind, render::UiKind::Text);
    EXPECT_EQ(items[1].text, "Battle");
    EXPECT_EQ(items[1].align, render::TextAlign::Center);
    EXPECT_NEAR(items[1].rect.y, items[0].rect.y, 1e-3f) << "an upper anchor keeps the line at the top";
    // The item is one line tall, 1.2 times the font size of 40, although the text node stretches
    // over the panel's height of 200. Since the rectangle is already at the top, the item needs to
    // carry the horizontal alignment alone.
    EXPECT_NEAR(items[1].rect.h, 48.f, 1e-3f);
}

TEST(AppendUiItems, FillsAndClipRuns) {
    ui::UiDrawList in;
    // Returns a pointer into the vector, good until the next push_back may move the items. That is
    // why each call's result is used at once and later changes go through in.items.back().
    auto item = [&](bool clip, float y) {
        ui::UiDrawItem d;
        d.rect = {{0.f, y}, {100.f, 50.f}};
        d.has_clip = clip;
        d.clip = {{0.f, 0.f}, {500.f, 300.f}};
        in.items.push_back(d);
        return &in.items.back();
    };
    item(false, 0.f);
    item(true, 10.f)->image_type = ui::ImageType::Filled;
    in.items.back().fill_method = ui::FillMethod::Radial360;
    in.items.back().fill_clockwise = false;
    in.items.back().fill = 0.3f;
    item(true, 20.f)->image_type = ui::ImageType::Filled;
    in.items.back().fill_method = ui::FillMethod::Horizontal;
    in.items.back().fill_origin = ui::fill_origin::Right;
    item(false, 30.f)->world_space = true;  // drawn as a billboard, never here
    item(false, 40.f);

    render::UiLayer out;
    // No picture lookup is passed; none of these items is nine-sliced, so no picture size is
    // needed.
    append_ui_items(in, out, nullptr);
    std::vector<render::UiKind> kinds;
    for (auto& i : out.items) kinds.push_back(i.kind);
    using K = render::UiKind;
    // The two clipped items share one clip: one push, one pop.
    EXPECT_EQ(kinds, (std::vector<K>{K::Quad, K::PushClip, K::Fill, K::Fill, K::PopClip, K::Quad}));
    // Index 2 because the first quad and the PushClip come before it. The push and pop are items
    // in the list themselves, so they shift the indexes of whatever follows.
    EXPECT_EQ(out.items[2].fill_method, render::FillMethod::Radial);
    EXPECT_TRUE(out.items[2].fill_reverse) << "anticlockwise";
    EXPECT_FLOAT_EQ(out.items[2].fill, 0.3f);
    // Both ways of turning a fill round end in the same flag: anticlockwise for a radial fill,
    // starting from the right for a horizontal one.
    EXPECT_EQ(out.items[3].fill_method, render::FillMethod::Horizontal);
    EXPECT_TRUE(out.items[3].fill_reverse) << "from the right";
    // The last quad is the one at y 40, which shows that the world-space item at y 30 was passed
    // over and not merely reordered.
    EXPECT_FLOAT_EQ(out.items[5].rect.y, 40.f);
}

TEST(PngSize, ReadsTheHeaderAndRefusesOtherFiles) {
    glm::ivec2 s = png_size(resources::content_root() / "Sprites/UI/lock.png");
    EXPECT_GT(s.x, 0);
    EXPECT_GT(s.y, 0);
    // A file that exists but isn't a PNG and one that doesn't exist give the same answer, a size
    // of 0 by 0, with no exception. Callers have to check for 0 before they divide by it.
    EXPECT_EQ(png_size(resources::content_root() / "Sprites/manifest.json"), glm::ivec2(0));
    EXPECT_EQ(png_size("/nonexistent/picture.png"), glm::ivec2(0));
}

// Layout measures text with the attached renderer's fonts, and with what was there before once it
// is detached again.
TEST(SceneRendererAttach, TheRendererMeasuresTextWhileAttached) {
    Scene s;
    auto& ui = s.engine.service<ui::UiSystem>();
    // Measured before anything is attached, to have the value that must come back after detaching.
    const glm::vec2 headlessSize = ui.measure_text("Gold", 10.f, false);
    // Its text width depends on the font size alone and is far too large for real text, so a
    // result of 1000 for size 10 can only have come from this renderer.
    struct WideRenderer : render::Renderer {
        glm::ivec2 screen_size() const override { return {540, 960}; }
        void render(const render::RenderList&) override {}
        render::FrameStats last_frame() const override { return {}; }
        glm::vec2 measure_text(std::string_view, float size, bool) const override { return {size * 100.f, size}; }
    };
    WideRenderer wide;
    s.renderer.attach_renderer(&wide);
    EXPECT_EQ(ui.measure_text("Gold", 10.f, false), glm::vec2(1000.f, 10.f));
    // Besides testing the way back, this has to happen before the test ends: wide is declared
    // after s and so is destroyed first, which would leave the scene with a pointer to a dead
    // renderer.
    s.renderer.attach_renderer(nullptr);
    EXPECT_EQ(ui.measure_text("Gold", 10.f, false), headlessSize);
    EXPECT_EQ(headlessSize, headless::fixed_text_size("Gold", 10.f, false));
}

// A viewer's stage: its camera under it draws the models of its layer into its texture, and only
// there (the screen's camera leaves that layer out); it never becomes the screen's camera, and a
// hidden stage draws nothing.
TEST(SceneRendererFill, AnOffscreenCameraDrawsItsStageIntoItsViewAlone) {
    Scene s;
    Entity* cam = s.camera();
    // A set bit in the mask means the camera draws that layer. Clearing bit 21 hides the stage
    // from the screen, and the other layers stay as they were.
    cam->get_component<Camera>()->culling_mask &= ~(1u << 21);
    Entity* stage = s.engine.create("Viewer");
    stage->transform().set_position({0.f, -500.f, 0.f});
    Entity* viewCam = s.engine.create("ViewCamera", &stage->transform());
    // Local to the stage at y -500, so the camera stands at (0, -499, -4) in the world. Being a
    // child of the stage, it is also switched off along with it.
    viewCam->transform().set_local_position({0.f, 1.f, -4.f});
    auto* vc = viewCam->add_component<Camera>();
    // Naming a texture is what turns this camera into an offscreen one: it gets an entry in
    // list.views and is no candidate for Camera::main().
    vc->target_texture = "Viewer";
    vc->culling_mask = 1u << 21;
    vc->target_size = {320, 400};
    vc->clear_color = {0.2f, 0.f, 0.f, 1.f};
    Entity* turntable = s.engine.create("Turntable", &stage->transform());
    Entity* shown = s.engine.create("Shown", &turntable->transform());
    // The layer is set on the object that has the ModelRenderer; the turntable and the stage above
    // it keep theirs.
    shown->set_layer(21);
    shown->add_component<ModelRenderer>("Models/Troops/7");
    s.troop("OnTheField", {1.f, 0.f, 2.f});

    s.runner.run_frames(1);
    const render::RenderList& list = s.renderer.list();
    EXPECT_EQ(Camera::main(), cam->get_component<Camera>());
    EXPECT_EQ(list.world.camera.position, cam->transform().position());
    // One model on each side shows that both masks work: without the cleared bit the screen would
    // have two models, and without the single bit of the view's mask the view would have two.
    ASSERT_EQ(list.world.models.size(), 1u);
    EXPECT_EQ(list.world.models[0].model, s.renderer.models().find("Models/Troops/0"));
    ASSERT_EQ(list.views.size(), 1u);
    // Refers to an element of list.views. The next frame that runs may empty that vector, so v
    // mustn't be read after the stage is hidden below.
    const render::OffscreenView& v = list.views[0];
    EXPECT_EQ(v.name, "Viewer");
    EXPECT_EQ(v.size, glm::ivec2(320, 400));
    EXPECT_EQ(v.world.camera.position, viewCam->transform().position());
    EXPECT_EQ(v.world.clear_color, (render::Color{0.2f, 0.f, 0.f, 1.f}));
    ASSERT_EQ(v.world.models.size(), 1u);
    EXPECT_EQ(v.world.models[0].model, s.renderer.models().find("Models/Troops/7"));

    // Hidden, the viewer draws nothing at all; the field is drawn as before.
    stage->set_active(false);
    s.runner.run_frames(1);
    EXPECT_TRUE(s.renderer.list().views.empty());
    EXPECT_EQ(s.renderer.list().world.models.size(), 1u);
}

// A camera drawing into a texture gets a view of its own with the models of its layers; it is
// never the main camera, and the main view leaves out the layers its camera's mask leaves out.
TEST(SceneRendererFill, TextureCamerasDrawTheirLayersIntoViewsOfTheirOwn) {
    Scene s;
    Entity* main = s.camera();
    // Here the viewer isn't a stage with children: its camera and its model are separate objects,
    // tied together by nothing but layer 20. The screen's camera has to drop that layer
    // explicitly.
    main->get_component<Camera>()->culling_mask &= ~(1u << 20);
    Entity* viewCam = s.engine.create("Viewer Camera");  // before any other: still not the main one
    viewCam->transform().set_position({0.f, 2.f, 600.f});
    auto* vc = viewCam->add_component<Camera>();
    vc->target_texture = "Viewer";
    vc->target_size = {320, 200};
    vc->culling_mask = 1u << 20;
    vc->clear_color = {0.5f, 0.f, 0.f, 1.f};
    s.troop("On the map", {1.f, 0.f, 2.f});
    Entity* shown = s.troop("In the viewer", {0.f, 0.f, 600.f}, "Models/Troops/100");
    // troop() leaves the layer at its default, so the shown model has to be moved to layer 20
    // after it is made and before the frame runs.
    shown->set_layer(20);
    s.runner.run_frames(1);

    const auto& list = s.renderer.list();
    EXPECT_EQ(Camera::main(), main->get_component<Camera>());
    EXPECT_EQ(list.world.camera.position, main->transform().position());
    ASSERT_EQ(list.world.models.size(), 1u);
    EXPECT_EQ(list.world.models[0].model, s.renderer.models().find("Models/Troops/0"));
    ASSERT_EQ(list.views.size(), 1u);
    const auto& v = list.views[0];
    EXPECT_EQ(v.name, "Viewer");
    EXPECT_EQ(v.size, glm::ivec2(320, 200));
    EXPECT_EQ(v.world.camera.position, viewCam->transform().position());
    EXPECT_EQ(v.world.clear_color, (render::Color{0.5f, 0.f, 0.f, 1.f}));
    ASSERT_EQ(v.world.models.size(), 1u);
    EXPECT_EQ(v.world.models[0].model, s.renderer.models().find("Models/Troops/100"));

    // Nothing but the camera is switched off. The model on layer 20 stays active, yet no view is
    // left to draw it in.
    viewCam->set_active(false);  // a hidden viewer draws nothing
    s.runner.run_frames(1);
    EXPECT_TRUE(s.renderer.list().views.empty());
}

// A frame on a scaled node draws thinner rims cut from the same picture pixels.
TEST(AppendUiItems, ScaledFramesKeepTheirPicturesBorderPixels) {
    ui::UiDrawList in;
    // The same frame twice, at full and at half scale. The rectangle is the same for both, so
    // whatever differs in the output comes from slice_scale.
    for (float scale : {1.f, 0.5f}) {
        ui::UiDrawItem d;
        d.kind = ui::UiDrawItem::Kind::Image;
        d.image_type = ui::ImageType::Sliced;
        d.texture = "Frame";
        d.rect = {{0.f, 0.f}, {200.f, 100.f}};
        d.slice_border = {20.f, 10.f, 20.f, 10.f};  // left, bottom, right, top
        d.slice_scale = {scale, scale};
        in.items.push_back(d);
    }
    render::UiLayer out;
    // Stands in for reading the picture's size from a file: 80 by 40 pixels for whatever name is
    // asked.
    append_ui_items(in, out, [](const std::string&) { return glm::ivec2(80, 40); });
    ASSERT_EQ(out.items.size(), 2u);
    EXPECT_EQ(out.items[0].border, glm::vec4(20.f, 10.f, 20.f, 10.f));
    EXPECT_EQ(out.items[1].border, glm::vec4(10.f, 5.f, 10.f, 5.f));
    EXPECT_EQ(out.items[0].border_uv, out.items[1].border_uv);
    // 20 / 80 and 10 / 40 are both 0.25. The texture share has to be taken from the unscaled
    // border: using the scaled 10 and 5 would give 0.125 and cut the rim through the middle of its
    // picture.
    EXPECT_EQ(out.items[1].border_uv, glm::vec4(0.25f, 0.25f, 0.25f, 0.25f));
}
