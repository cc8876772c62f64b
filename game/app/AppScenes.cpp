/*
 * Builds the intro, the loading screen and the settings preview out of entities made in code, then
 * hands their parts to the controller that runs each scene. Add() puts the three builders in the
 * engine's catalogue, so none of this work happens until a scene is built. The field helpers make
 * cameras, light, props and armies, and the intro and the preview share them. In BuildIntro the
 * order matters: the soldiers come before the marks that are counted from them, and the controller
 * comes before the clicks that call it. Pointers to the finished parts are stored in the
 * controller's public fields.
 */
#include "game/app/AppScenes.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/io/Preferences.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Ui.h"
#include "game/app/CharIntroCtrl.h"
#include "game/app/GameCtrl.h"
#include "game/app/GameMng.h"
#include "game/app/IntroVidCtrl.h"
#include "game/app/SceneLoading.h"
#include "game/data/GlobalDefine.h"
#include "game/menus/OpenOnStart.h"
#include "game/menus/SettingMenu.h"
#include "game/services/SoundPlayers.h"

namespace AppScenes {

namespace {

using namespace engine::ui;

constexpr const char* kAnimator = "Animators/TroopMelee";
constexpr const char* kTroopSprite = "Sprites/Troops/1";
constexpr const char* kCommanderSprite = "Sprites/Commanders/0";
// Border kept unstretched on the four sides of a sliced sprite, so one image serves buttons and
// panels of different sizes without bending its corners.
constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};

// Asked while a scene is being built, not when it is added to the catalogue, so the main scene may
// be registered later than these scenes but before they are built. With an empty fallback the main
// scene's name is returned even if the engine does not have it.
std::string NextScene(engine::Engine& e, const std::string& fallback) {
    const std::string main(GameMng::MAIN_SCENE);
    return e.scenes().has_scene(main) || fallback.empty() ? main : fallback;
}

// The position is set before look_at, because the direction to the target is measured from where
// the camera stands.
engine::Entity* MakeCamera(engine::Engine& e, glm::vec3 pos, glm::vec3 lookAt, glm::vec4 clear) {
    engine::Entity* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position(pos);
    cam->transform().look_at(lookAt);
    auto* c = cam->add_component<engine::Camera>();
    c->field_of_view = 55.f;
    c->far_clip = 300.f;
    c->clear_color = clear;
    return cam;
}

void MakeSun(engine::Engine& e) {
    engine::Entity* sun = e.create("Sun");
    // quatLookAtLH needs a unit direction, hence the normalize, and an up vector that is not
    // parallel to it. The light points mostly down, so +z serves as up; the usual +y would lie
    // much closer to the light's own line.
    sun->transform().set_rotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1.f, 0.6f)), glm::vec3(0.f, 0.f, 1.f)));
    sun->add_component<engine::DirectionalLight>();
}

// The yaw is in degrees and turns the prop about the vertical axis.
void MakeProp(engine::Engine& e, const char* name, const char* model, glm::vec3 pos, glm::vec3 scale, float yaw = 0.f) {
    engine::Entity* p = e.create(name);
    p->transform().set_position(pos);
    p->transform().set_local_scale(scale);
    p->transform().set_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f)));
    p->add_component<engine::ModelRenderer>(model)->cast_shadow = false;
}

// An army: a parent at `pos` with soldiers in ranks of `perRow`, models taken in turn from
// `models`. `faceEnemyZ` > 0 turns them toward +z (the player's side), < 0 toward -z. Each
// soldier's charge target is `charge` (world) spread like the ranks, kept as a local point.
engine::Entity* MakeArmy(engine::Engine& e, const char* name, glm::vec3 pos, const std::vector<int>& models, int count, int perRow,
                         float spacing, float facing, glm::vec3 charge) {
    // The army's parent is only moved, never turned or scaled, so a soldier's local point is its
    // world point minus `pos`. The charge target below depends on this. `models` must not be empty
    // and `perRow` must not be 0, as both are divisors of a remainder.
    engine::Entity* army = e.create(name);
    army->transform().set_position(pos);
    const float yaw = facing > 0.f ? 0.f : 180.f;
    for (int i = 0; i < count; ++i) {
        const int col = i % perRow;
        const int row = i / perRow;
        // Centres the rank on the parent. With 4 per row and a spacing of 1.1 the columns stand at
        // -1.65, -0.55, 0.55 and 1.65. An unfilled last rank keeps the same columns and so is not
        // centred.
        const float x = (static_cast<float>(col) - static_cast<float>(perRow - 1) * 0.5f) * spacing;
        // Ranks go back from the front line, away from the enemy.
        const float z = -facing * static_cast<float>(row) * spacing;
        engine::Entity* s = e.create(std::string(name) + " " + std::to_string(i), &army->transform());
        s->transform().set_local_position({x, 0.f, z});
        s->transform().set_local_rotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f)));
        // Wraps round the list: 12 soldiers over 6 models use each model twice, and soldier 6
        // starts again with the first.
        const int model = models[static_cast<std::size_t>(i) % models.size()];
        s->add_component<engine::ModelRenderer>("Models/Troops/" + std::to_string(model));
        s->add_component<engine::anim::Animator>(kAnimator);
        auto* c = s->add_component<CharIntroCtrl>();
        // Ranks close up to half their depth at the target, so the charge ends denser than it
        // began. For the player's army (z 2.5, clash at 9.5) a soldier of the third rank has z
        // -2.2 and gets the local target 7 - 1.1 = 5.9, which is 8.4 in the world.
        c->mTarget = charge - pos + glm::vec3(x, 0.f, z * 0.5f);
    }
    return army;
}

// The label is a child stretched over the whole button, so it stays centred at whatever size the
// spec gives. The click handler is left to the caller, through the returned button.
Button* MakeButton(engine::Engine& e, const char* name, engine::Transform* parent, const NodeSpec& nodeSpec, const char* sprite,
                   const char* label, float fontSize) {
    engine::Entity* b = make_node(e, name, parent, nodeSpec);
    auto* img = b->add_component<Image>(sprite);
    img->type = ImageType::Sliced;
    img->slice_border = kSlice;
    auto* btn = b->add_component<Button>();
    engine::Entity* t = make_node(e, "Text", &b->transform(), NodeSpec::stretch());
    auto* txt = t->add_component<Text>(label, fontSize);
    txt->alignment = TextAnchor::MiddleCenter;
    txt->bold = true;
    txt->outline = {0.f, 0.f, 0.f, 0.6f};
    return btn;
}

}  // namespace

// A missing preference reads as 0, so a fresh install gets the intro; a stored value other than 1
// does too.
std::string StartScene() {
    return std::string(engine::prefs().get_int(GlobalDefine::PREF_IS_DONE_INTRO, 0) == 1 ? LOADING_SCENE : INTRO_SCENE);
}

// Returns the controller with its fields and click handlers already set. The `fallbackNext` name
// is settled here, once, and stored as the scene to load next.
IntroVidCtrl* BuildIntro(engine::Engine& e, const std::string& fallbackNext) {
    EnsureSoundPlayers(e);

    // --- the field: the player's lines near the camera, the enemy line far up the field
    engine::Entity* cam = MakeCamera(e, {0.f, 9.5f, -9.f}, {0.f, 0.f, 7.f}, {0.55f, 0.68f, 0.82f, 1.f});
    MakeSun(e);
    MakeProp(e, "Ground", "Models/Battlefield/Ground", {0.f, 0.f, 8.f}, {3.f, 1.f, 2.2f});
    MakeProp(e, "Tree L", "Models/Battlefield/PineTree", {-6.5f, 0.f, 2.f}, glm::vec3(1.4f));
    MakeProp(e, "Tree R", "Models/Battlefield/PineTree", {6.8f, 0.f, 5.f}, glm::vec3(1.2f));
    MakeProp(e, "Tree Far", "Models/Battlefield/Tree", {-9.f, 0.f, 20.f}, glm::vec3(1.5f));
    MakeProp(e, "Rocks", "Models/Battlefield/Rocks", {5.5f, 0.f, 12.f}, glm::vec3(1.2f));
    MakeProp(e, "Banner", "Models/Battlefield/Banner", {-2.5f, 0.f, -0.5f}, glm::vec3(1.f));

    // The meeting point of the charges. The two side armies aim 3 units left and right of it: the
    // one standing at x -20 runs to x -3, a local shift of 17, so the four crowds do not pile onto
    // one spot.
    const glm::vec3 clash{0.f, 0.f, 9.5f};
    engine::Entity* humans = MakeArmy(e, "HumandArmy", {0.f, 0.f, 2.5f}, {0, 1, 2, 3, 4, 5}, 12, 4, 1.1f, 1.f, clash);
    engine::Entity* orcs = MakeArmy(e, "OrcArmy", {-1.f, 0.f, 18.f}, {100, 101, 102, 103, 104, 105}, 12, 4, 1.2f, -1.f, clash);
    engine::Entity* dead =
        MakeArmy(e, "DeadArmy", {-20.f, 0.f, 14.2f}, {200, 201, 202, 203}, 8, 4, 1.1f, -1.f, clash + glm::vec3(-3.f, 0.f, 0.f));
    engine::Entity* jungle =
        MakeArmy(e, "JungleForce", {20.f, 0.f, 14.2f}, {300, 301, 302, 303}, 8, 4, 1.1f, -1.f, clash + glm::vec3(3.f, 0.f, 0.f));

    // Where each soldier of the player's army takes its place for the battle: a wider line ahead.
    engine::Entity* form = e.create("HumanForm");
    // Counts the soldiers already made, so the marks follow the army's size, and mark i pairs with
    // child i of the army. Twelve soldiers give two lines of six.
    for (int i = 0; i < humans->transform().child_count(); ++i) {
        engine::Entity* m = e.create("Mark " + std::to_string(i), &form->transform());
        // Six places 1.2 apart, centred on x 0: i = 0 gives -3 and i = 5 gives 3. The second line
        // starts at i = 6 and lies 1.1 behind the first, at z 5.9.
        const float x = (static_cast<float>(i % 6) - 2.5f) * 1.2f;
        const float z = 7.f - static_cast<float>(i / 6) * 1.1f;
        m->transform().set_position({x, 0.f, z});
    }

    // --- the story panel and the buttons
    engine::Entity* canvas = make_canvas(e, "IntroCanvas");
    engine::Transform* root = &canvas->transform();

    engine::Entity* panel = make_node(e, "StoryPanel", root, {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {1020.f, 430.f}, {0.f, 40.f}});
    auto* panelImg = panel->add_component<Image>("Sprites/UI/panel_cream");
    panelImg->type = ImageType::Sliced;
    panelImg->slice_border = kSlice;
    auto* panelBtn = panel->add_component<Button>();
    // The whole panel is one large button for going to the next step. Without a transition it does
    // not change its look when pressed, so it still reads as a plain panel.
    panelBtn->transition = Transition::None;

    engine::Entity* frame =
        make_node(e, "PortraitFrame", &panel->transform(), {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {280.f, 280.f}, {40.f, 20.f}});
    // The frame and the portrait let taps through, so a tap on the picture counts as a tap on the
    // panel beneath.
    frame->add_component<Image>("Sprites/UI/portrait_frame")->raycast_target = false;
    engine::Entity* portrait = make_node(e, "Portrait", &frame->transform(), NodeSpec::stretch(22.f));
    auto* portraitImg = portrait->add_component<Image>(kTroopSprite);
    portraitImg->preserve_aspect = true;
    portraitImg->raycast_target = false;

    // Stretched over the panel and shrunk to leave room for its neighbours. The width is 1020 -
    // 380 = 640, shifted right by 170, so the text runs from 360 to 1000 and clears the portrait
    // frame, which ends at 320. The height of 310 starts at 90, just above the hint's top edge at
    // 84.
    engine::Entity* line =
        make_node(e, "Line", &panel->transform(), {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-380.f, -120.f}, {170.f, 30.f}});
    auto* lineText = line->add_component<Text>("", 44.f);
    lineText->set_enabled(false);  // drawn line by line below
    std::vector<engine::Ref<Text>> lineRows;
    constexpr int kRows = 4;
    for (int i = 0; i < kRows; ++i) {
        const float h = 1.f / kRows;
        // Rows are numbered from the top while anchors count from the bottom, hence the
        // subtraction from 1. With four rows, row 0 covers 0.75 to 1 and row 3 covers 0 to 0.25.
        engine::Entity* row = make_node(
            e, "Line " + std::to_string(i), &line->transform(),
            {{0.f, 1.f - h * static_cast<float>(i + 1)}, {1.f, 1.f - h * static_cast<float>(i)}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}});
        auto* t = row->add_component<Text>("", 44.f);
        t->alignment = TextAnchor::MiddleLeft;
        t->color = {0.25f, 0.15f, 0.07f, 1.f};
        lineRows.emplace_back(t);
    }

    engine::Entity* hint = make_node(e, "TapHint", &panel->transform(), {{1.f, 0.f}, {1.f, 0.f}, {1.f, 0.f}, {420.f, 60.f}, {-40.f, 24.f}});
    auto* hintText = hint->add_component<Text>("Tap to continue", 34.f);
    hintText->alignment = TextAnchor::MiddleRight;
    hintText->color = {0.45f, 0.32f, 0.18f, 1.f};

    Button* skip = MakeButton(e, "SkipBtn", root, {{1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {260.f, 110.f}, {-40.f, -60.f}},
                              "Sprites/UI/button_orange", "SKIP", 48.f);
    Button* battle = MakeButton(e, "BattleBtn", root, {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {560.f, 170.f}, {0.f, 140.f}},
                                "Sprites/UI/button_green", "BATTLE!", 76.f);
    // Starts hidden, since it sits at the bottom centre where the story panel is. The controller
    // receives its entity, not the Button, and can switch it on from there.
    battle->entity().set_active(false);

    SceneLoading::LoadingScreenParts loading = SceneLoading::BuildLoadingScreen(e);

    // --- the controller
    engine::Entity* ctrlObj = e.create("IntroVidCtrl");
    auto* intro = ctrlObj->add_component<IntroVidCtrl>();
    intro->mText = lineText;
    intro->mTextLines = lineRows;
    intro->mImage = portraitImg;
    intro->mPanel = panel;
    intro->TroopSprite = kTroopSprite;
    intro->CommanderSprite = kCommanderSprite;
    intro->mVideoCam = cam;
    intro->mHumandArmy = humans;
    intro->mOrcArmy = orcs;
    intro->mDeadArmy = dead;
    intro->mJungleForce = jungle;
    intro->mHumanForm = form;
    intro->BattleBtn = &battle->entity();
    intro->mSkipBtn = &skip->entity();
    intro->mLoadingScreen = loading.screen;
    intro->mLoadingSlider = loading.bar;
    intro->mLoadingText = loading.text;
    intro->mNextSceneName = NextScene(e, fallbackNext);

    // These handlers hold the bare pointer, so the controller has to live as long as the buttons
    // do. Both belong to this scene.
    panelBtn->on_click.add([intro] { intro->OnNextStep(); });
    skip->on_click.add([intro] { intro->OnSkipIntro(); });
    battle->on_click.add([intro] { intro->OnBattleClick(); });
    return intro;
}

// Needs no canvas of its own: the shared loading screen supplies the bar and the text, and the
// controller gets only these two and the name of the next scene.
GameCtrl* BuildLoading(engine::Engine& e, const std::string& fallbackNext) {
    MakeCamera(e, {0.f, 5.f, -10.f}, {0.f, 0.f, 0.f}, {0.09f, 0.11f, 0.16f, 1.f});
    SceneLoading::LoadingScreenParts loading = SceneLoading::BuildLoadingScreen(e, true);
    engine::Entity* ctrlObj = e.create("GameCtrl");
    auto* ctrl = ctrlObj->add_component<GameCtrl>();
    ctrl->mLoadingSlider = loading.bar;
    ctrl->mLoadingText = loading.text;
    ctrl->mNextSceneName = NextScene(e, fallbackNext);
    return ctrl;
}

// Builds the same ground and player army as the intro, seen from another camera, and creates the
// popup without opening it; a separate helper entity does that when it starts.
SettingMenu* BuildSettingsPreview(engine::Engine& e) {
    EnsureSoundPlayers(e);
    MakeCamera(e, {0.f, 7.5f, -6.f}, {0.f, 0.f, 9.f}, {0.55f, 0.68f, 0.82f, 1.f});
    MakeSun(e);
    MakeProp(e, "Ground", "Models/Battlefield/Ground", {0.f, 0.f, 8.f}, {3.f, 1.f, 2.2f});
    MakeArmy(e, "HumandArmy", {0.f, 0.f, 4.f}, {0, 1, 2, 3, 4, 5}, 12, 4, 1.1f, 1.f, {0.f, 0.f, 9.f});
    engine::Entity* canvas = make_canvas(e, "MainCanVas");
    SettingMenu* menu = SettingMenu::Create(e, &canvas->transform());
    engine::Entity* opener = e.create("SettingsPreview");
    // The handler runs later than this function, so it holds a checked reference and does nothing
    // if the menu has been destroyed by then.
    opener->add_component<OpenOnStart>()->open = [m = engine::Ref<SettingMenu>(menu)] {
        if (m) m->OnEnter();
    };
    return menu;
}

// The fallback name is captured by value because the builders run long after this call has
// returned and the caller's string may be gone.
void Add(engine::SceneCatalogue& scenes, const std::string& fallbackNext) {
    scenes.add(
        std::string(INTRO_SCENE), [fallbackNext](engine::Engine& e) { BuildIntro(e, fallbackNext); },
        "the story the first time the game starts; skip or battle goes on to the main map");
    scenes.add(
        std::string(LOADING_SCENE), [fallbackNext](engine::Engine& e) { BuildLoading(e, fallbackNext); },
        "the loading screen every later start opens with (at least 2 s)");
    scenes.add(
        std::string(SETTINGS_PREVIEW_SCENE), [](engine::Engine& e) { BuildSettingsPreview(e); },
        "the settings popup, opened over a field (for its look)");
}

}  // namespace AppScenes
