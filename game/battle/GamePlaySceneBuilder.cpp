#include "game/battle/GamePlaySceneBuilder.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Ui.h"
#include "game/services/AdsMng.h"
#include "game/battle/BattleResultCtrl.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/CamMoveCtrl.h"
#include "game/battle/CountDownBtnCtrl.h"
#include "game/battle/EnemyCommanderAI.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GamePlayUICtrl.h"
#include "game/battle/MageSkillPressCtrl.h"
#include "game/battle/NewSkillUnlockedCtrl.h"
#include "game/battle/VFXRangeTest.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TowerTemplates.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/TutMng.h"
#include "game/menus/PopupMng.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {
namespace ui = engine::ui;

constexpr int GROUND_LAYER = 12;

ui::NodeSpec At(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) { return {anchor, anchor, {0.5f, 0.5f}, size, pos}; }

engine::Entity* Label(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& text,
                      const ui::NodeSpec& nodeSpec, float size = 40.f) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    auto* t = n->add_component<ui::Text>(text, size);
    t->alignment = ui::TextAnchor::MiddleCenter;
    return n;
}

engine::Entity* ButtonNode(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& sprite,
                           const ui::NodeSpec& nodeSpec, const std::string& caption = {}) {
    engine::Entity* n = ui::make_node(e, name, parent, nodeSpec);
    n->add_component<ui::Image>(sprite);
    n->add_component<ui::Button>();
    if (!caption.empty()) Label(e, "Text", &n->transform(), caption, ui::NodeSpec::stretch(8.f), 38.f);
    return n;
}

// A skill button whose cooldown counter sits on its first child (the hero skills) or on itself.
engine::Entity* SkillButton(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& icon,
                            const ui::NodeSpec& nodeSpec, float cooldown, bool counterOnChild) {
    engine::Entity* n = ButtonNode(e, name, parent, icon, nodeSpec);
    engine::Entity* holder = n;
    if (counterOnChild) holder = ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    // The radial fill that grows back while the skill cools down.
    engine::Entity* fillNode = counterOnChild ? holder : ui::make_node(e, "Cooldown", &n->transform(), ui::NodeSpec::stretch());
    auto* fill = fillNode->add_component<ui::Image>("Sprites/UI/cooldown_mask");
    fill->type = ui::ImageType::Filled;
    fill->raycast_target = false;
    fill->set_fill_amount(1.f);
    auto* cd = holder->add_component<CountDownBtnCtrl>();
    cd->mDuration = cooldown;
    cd->mFill = fill;
    return n;
}

engine::Entity* Popup(engine::Engine& e, const std::string& name, engine::Transform* parent, const std::string& title) {
    engine::Entity* p = ui::make_node(e, name, parent, ui::NodeSpec::stretch());
    p->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.6f};  // dims and blocks the field behind
    engine::Entity* panel = ui::make_node(e, "Panel", &p->transform(), At({0.5f, 0.5f}, {820.f, 760.f}, {0.f, 0.f}));
    panel->add_component<ui::Image>("Sprites/UI/panel_blue");
    Label(e, "Title", &panel->transform(), title, At({0.5f, 1.f}, {640.f, 90.f}, {0.f, -150.f}), 58.f);
    p->set_active(false);
    return p;
}

void Bind(engine::Entity* button, std::function<void()> fn) {
    if (button)
        if (auto* b = button->get_component<ui::Button>()) b->on_click.add(std::move(fn));
}

void BuildNavMesh(engine::Engine& eng, const GamePlaySceneLayout& L, int obstacleSet) {
    engine::nav::NavMeshInput in;
    in.ground = engine::nav::Ground::rectangle({L.ground_min.x, 0.f, L.ground_min.y}, {L.ground_max.x, 0.f, L.ground_max.y},
                                               L.ground_y);
    if (obstacleSet >= 0)
        for (const auto& b : L.obstacle_sets[static_cast<std::size_t>(obstacleSet)])
            in.obstacles.push_back({L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f), b.half, 0.f});
    const std::string err = eng.service<engine::NavWorld>().build(in);
    if (!err.empty()) throw std::runtime_error(std::string(GamePlaySceneBuilder::SCENE) + ": navigation mesh: " + err);
}

// The obstacle set a stage shows: stages after 20, set (id mod 10) when the layout has it.
// The first battle's tutorial "FistBattleTutorial": an overlay whose tap presses, in turn, the
// first booster, the first portal's troop choice and its first troop, the start button, the spawn
// boost, the first formation and the attack order. The portal and its troop buttons live in the 3D
// world, so the tutorial's own buttons for them are placed where the camera shows them.
TutMng* BuildBattleTutorial(engine::Engine& eng, engine::Entity& mainUI, const engine::Camera& cam, const GamePlaySceneLayout& L,
                            engine::Entity* boosterMenu, engine::Entity* playBtn, engine::Entity* spawnSpd, engine::Entity* bar,
                            engine::Entity* bonusPanel) {
    engine::Entity* obj = ui::make_node(eng, "FistBattleTutorial", &mainUI.transform(), ui::NodeSpec::stretch());
    auto* tut = obj->add_component<TutMng>();
    tut->mType = TUT_FIRST_BATTLE;
    engine::Entity* menu = ui::make_node(eng, "TutMenu", &obj->transform(), ui::NodeSpec::stretch());
    menu->add_component<ui::Image>()->color = {0.f, 0.f, 0.f, 0.25f};
    auto* tap = menu->add_component<ui::Button>();
    engine::Ref<TutMng> ref = tut;
    tap->on_click.add([ref] { if (ref) ref->OnUserClick(); });
    tut->mTutMenu = menu;
    tut->mTapArea = tap;

    // Where the first portal stands with the profile's portal count (its place in the layout).
    glm::vec3 portal = L.World({0.f, 0.f});
    const auto side = L.spawner_layouts.find("Player");
    const int count = static_cast<int>(PlayerProfile::Instance().GetArmyProfile().GetListPortal().size());
    if (side != L.spawner_layouts.end())
        if (auto it = side->second.find(count); it != side->second.end() && !it->second.empty()) portal = L.World(it->second.front());
    auto* canvas = mainUI.get_component<ui::Canvas>();
    auto onScreen = [&](glm::vec3 world) {
        const std::optional<glm::vec2> at = canvas ? canvas->world_to_canvas(world, &cam) : std::nullopt;
        return at.value_or(glm::vec2(540.f, 960.f));
    };
    auto step = [&](const std::string& name, engine::Transform* parent, const ui::NodeSpec& nodeSpec) {
        engine::Entity* b = ui::make_node(eng, name, parent, nodeSpec);
        b->add_component<ui::Button>();  // no picture: pressed by the tutorial, never hit by a tap
        return b;
    };
    const ui::NodeSpec corner{{0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {220.f, 220.f}, {0.f, 0.f}};
    engine::Entity* chooseBoost = step("TutorialStepChoosBoost", &boosterMenu->transform(), At({0.5f, 0.5f}, {300.f, 360.f}, {-200.f, 20.f}));
    ui::NodeSpec portalSpec = corner;
    portalSpec.pos = onScreen(portal + glm::vec3(0.f, 3.5f, 0.f));
    engine::Entity* step1 = step("TutorialStep1", &menu->transform(), portalSpec);
    ui::NodeSpec troopSpec = corner;
    troopSpec.size = {120.f, 120.f};
    troopSpec.pos = onScreen(portal + glm::vec3(-0.95f, 4.1f, 0.f));
    engine::Entity* step2 = step("TutorialStep2", &menu->transform(), troopSpec);
    tut->mListUIObjStep = {chooseBoost, step1, step2, playBtn, spawnSpd, &bar->transform().child(1)->entity(),
                           &bar->transform().child(0)->entity()};

    engine::Entity* hl = ui::make_node(eng, "HighLight", &menu->transform());
    auto* hlImg = hl->add_component<ui::Image>("Sprites/UI/portrait_frame");
    hlImg->color = {1.f, 0.85f, 0.2f, 1.f};
    hlImg->raycast_target = false;
    tut->mHighLighUI = hl;
    engine::Entity* hand = ui::make_node(eng, "Pointer", &menu->transform(), {{0.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {110.f, 110.f}, {0.f, 0.f}});
    auto* handImg = hand->add_component<ui::Image>("Sprites/UI/icon_back");
    handImg->raycast_target = false;
    hand->transform().set_local_euler_angles({0.f, 0.f, -45.f});  // the arrow points down-right, at the corner
    tut->mPointerUI = hand;
    engine::Entity* panel = ui::make_node(eng, "TextPanel", &menu->transform(), At({0.5f, 1.f}, {900.f, 160.f}, {0.f, -330.f}));
    auto* panelImg = panel->add_component<ui::Image>("Sprites/UI/panel_cream");
    panelImg->raycast_target = false;
    engine::Entity* text = Label(eng, "Text", &panel->transform(), "", ui::NodeSpec::stretch(24.f), 44.f);
    text->get_component<ui::Text>()->color = {0.2f, 0.15f, 0.1f, 1.f};
    tut->mText = text->get_component<ui::Text>();
    panel->set_active(false);

    engine::Entity* bonusHl = ui::make_node(eng, "FormBonusHighlight", &bonusPanel->transform(), ui::NodeSpec::stretch(-8.f));
    auto* bonusImg = bonusHl->add_component<ui::Image>();
    bonusImg->color = {1.f, 0.85f, 0.2f, 0.35f};
    bonusImg->raycast_target = false;
    bonusHl->set_active(false);
    tut->mFormBonusHLight = bonusHl;
    return tut;
}

int ObstacleSetFor(int stage, const GamePlaySceneLayout& L) {
    if (stage <= 20) return -1;
    const int k = stage % 10;
    return k < static_cast<int>(L.obstacle_sets.size()) ? k : -1;
}
}  // namespace

void GamePlaySceneBuilder::Register(engine::Engine& engine) {
    engine.scenes().register_scene(SCENE, [](engine::Engine& e) { Build(e); });
}

void GamePlaySceneBuilder::RegisterBoosterTemplates(engine::Engine& engine, const GamePlaySceneLayout& layout) {
    for (const auto& b : layout.boosters) {
        const auto def = b;
        engine.register_template(BoosterItemCtrl::TemplatePath(def.type, def.level), [def](engine::Engine& e) {
            engine::Entity* root = ui::make_node(e, "Booster", nullptr, At({0.5f, 0.5f}, {300.f, 360.f}, {0.f, 0.f}));
            root->add_component<ui::Image>(def.level == BOOST_LEVEL_HIGH ? "Sprites/UI/card_bg_purple" : "Sprites/UI/card_bg_green");
            root->add_component<ui::Button>();
            auto* item = root->add_component<BoosterItemCtrl>();
            item->mBoostType = def.type;
            item->mBoostLevel = def.level;
            item->mBoostValue = def.value;
            // Child 0: the icon that stays on screen once chosen; its second child is the
            // advertisement badge, which a chosen high booster no longer needs.
            engine::Entity* icon = ui::make_node(e, "Icon", &root->transform(), At({0.5f, 0.6f}, {200.f, 200.f}, {0.f, 0.f}));
            icon->add_component<ui::Image>("Sprites/Boosters/" + std::to_string(static_cast<int>(def.type)));
            const bool pct = def.type != BOOST_ARCHER_RANGE;
            const std::string amount = pct ? "+" + std::to_string(static_cast<int>(def.value * 100.f + 0.5f)) + "%"
                                           : GamePlay::BonusText(def.value, false);
            Label(e, "Value", &icon->transform(), amount, At({0.5f, 0.f}, {280.f, 70.f}, {0.f, -60.f}), 44.f);
            engine::Entity* ad = Label(e, "AdsBadge", &icon->transform(), "AD", At({1.f, 1.f}, {90.f, 60.f}, {0.f, 0.f}), 36.f);
            ad->set_active(def.level == BOOST_LEVEL_HIGH);
            engine::Entity* cover = ui::make_node(e, "DisablePanel", &root->transform(), ui::NodeSpec::stretch());
            cover->add_component<ui::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
            cover->set_active(false);
            item->mDisablePanel = cover;
            return root;
        });
    }
}

GamePlay* GamePlaySceneBuilder::Build(engine::Engine& eng, const GamePlaySceneOptions& options) {
    const GamePlaySceneLayout L = GamePlaySceneLayout::Load(options.layout);
    auto& army = ArmyConfig::Instance();
    if (army.GetTroops().empty()) army.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    if (army.GetForms().empty()) army.InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    TroopTemplates::RegisterAll(eng);
    TowerTemplates::RegisterAll(eng);
    BossTemplates::RegisterAll(eng);
    ProjectileTemplates::RegisterAll(eng);
    RegisterBoosterTemplates(eng, L);

    BattlefieldMng* mng = BattlefieldMng::Instance();
    if (options.ensure_persistent) {
        if (!mng) eng.build([&] { mng = eng.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
        if (!PopupMng::Instance()) PopupMng::Create(eng);
        if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(eng);
    }
    const engine::SceneParams& params = eng.scenes().params();
    if (const auto it = params.find(STAGE_PARAM); it != params.end()) {
        if (it->second < 1)
            throw std::invalid_argument(std::string(SCENE) + ": the \"" + STAGE_PARAM + "\" parameter is a stage from 1 on, not " +
                                        std::to_string(it->second));
        if (mng) mng->SetLevelID(it->second);
    }
    const int stage = mng ? mng->GetLevelID() : 1;
    const int obstacleSet = ObstacleSetFor(stage, L);
    if (options.build_nav_mesh) BuildNavMesh(eng, L, obstacleSet);

    GamePlay* gp = nullptr;
    eng.build([&] {
        // --- the world
        engine::Entity* camObj = eng.create("Main Camera");
        camObj->set_tag("MainCamera");
        auto* cam = camObj->add_component<engine::Camera>();
        cam->field_of_view = L.camera_fov;
        camObj->transform().set_position(L.camera_position);
        camObj->transform().look_at(L.camera_look_at);
        auto* pan = camObj->add_component<CamMoveCtrl>();
        pan->mMoveSpeed = L.pan_speed;
        pan->cam = cam;

        engine::Entity* ground = eng.create(L.ground_name);
        ground->set_layer(GROUND_LAYER);
        const glm::vec2 mid = (L.ground_min + L.ground_max) * 0.5f;
        ground->transform().set_position({mid.x, L.ground_y - 0.5f, mid.y});
        auto* box = ground->add_component<engine::BoxCollider>();
        box->size = {L.ground_max.x - L.ground_min.x, 1.f, L.ground_max.y - L.ground_min.y};
        // The ground model is 8 x 14 units; stretched over the field, its top at the ground's height.
        engine::Entity* look = eng.create("GroundModel", &ground->transform());
        look->transform().set_local_position({0.f, 0.5f, 0.f});
        look->transform().set_local_scale({box->size.x / 8.f, 1.f, box->size.z / 14.f});
        look->add_component<engine::ModelRenderer>("Models/Battlefield/Ground")->cast_shadow = false;

        engine::Entity* lanes = eng.create("Lanes");
        for (const auto& lane : L.lanes) {
            engine::Entity* l = eng.create(lane.name, &lanes->transform());
            l->transform().set_position(L.World({lane.x, (lane.from_z + lane.to_z) * 0.5f}));
        }
        engine::Entity* obstacles = eng.create("Obstacles");
        for (std::size_t s = 0; s < L.obstacle_sets.size(); ++s) {
            engine::Entity* set = eng.create("ObstacleSet_" + std::to_string(s), &obstacles->transform());
            for (std::size_t i = 0; i < L.obstacle_sets[s].size(); ++i) {
                const auto& b = L.obstacle_sets[s][i];
                engine::Entity* o = eng.create("Obstacle_" + std::to_string(i), &set->transform());
                o->transform().set_position(L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f));
                o->transform().set_local_scale(b.half * 2.f);
                o->add_component<engine::ModelRenderer>("Models/Battlefield/Rocks")->cast_shadow = false;
            }
            set->set_active(false);
        }

        engine::Entity* setup = eng.create("SpawnerPosSetup");
        for (const auto& [side, byCount] : L.spawner_layouts) {
            engine::Entity* s = eng.create(side, &setup->transform());
            for (const auto& [n, places] : byCount) {
                engine::Entity* spw = eng.create("Spw_" + std::to_string(n), &s->transform());
                for (std::size_t i = 0; i < places.size(); ++i)
                    eng.create("Pos_" + std::to_string(i), &spw->transform())->transform().set_position(L.World(places[i]));
            }
        }
        eng.create(" GameLevel");

        for (CharacterType side : {CELL, VIRUS}) {
            engine::Entity* forms = eng.create(TheCommanderCtrl::FormsObjectName(side));
            const auto it = L.forms.find(side == CELL ? "Player" : "Enemy");
            if (it == L.forms.end()) continue;
            for (std::size_t f = 0; f < it->second.size(); ++f) {
                engine::Entity* form = eng.create("Form_" + std::to_string(f), &forms->transform());
                for (std::size_t k = 0; k < it->second[f].size(); ++k)
                    eng.create("Slot_" + std::to_string(k), &form->transform())->transform().set_position(L.World(it->second[f][k]));
            }
        }

        engine::Entity* pc = eng.create("TheCommander");
        auto* playerCmd = pc->add_component<TheCommanderCtrl>();
        playerCmd->mType = CELL;
        engine::Entity* ec = eng.create("EnemyCommander");
        auto* enemyCmd = ec->add_component<TheCommanderCtrl>();
        enemyCmd->mType = VIRUS;
        auto* ai = ec->add_component<EnemyCommanderAI>();
        ai->mEnemyCommander = enemyCmd;
        for (int b = 0; b < BossTemplates::BOSS_COUNT; ++b) ai->mListBossPrefab.push_back({b, BossTemplates::TemplatePath(b)});

        engine::Entity* lightning = eng.create("MageLightningVFX");
        lightning->add_component<VFXRangeTest>()->range = L.lightning_range;
        engine::Entity* frost = eng.create("MageFrozenVFX");
        frost->add_component<VFXRangeTest>()->range = L.frozen_range;

        // --- the HUD, portrait, 1080 canvas units wide
        engine::Entity* mainUI = ui::make_canvas(eng, "MainUI", 10);
        engine::Transform* root = &mainUI->transform();
        engine::Entity* gameplayUI = ui::make_node(eng, "GameplayUI", root, ui::NodeSpec::stretch());

        engine::Entity* top = ui::make_node(eng, "TopUI", &gameplayUI->transform(), At({0.5f, 1.f}, {1080.f, 106.f}, {0.f, -53.f}));
        top->add_component<ui::Image>("Sprites/UI/panel_dark");
        engine::Entity* levelTxt = Label(eng, "LevelTxt", &top->transform(), "Lvl", At({0.5f, 0.5f}, {300.f, 90.f}, {0.f, 0.f}), 48.f);
        engine::Entity* playerCount = Label(eng, "PlayerTroops", &top->transform(), "0/100", At({0.f, 0.5f}, {300.f, 90.f}, {190.f, 0.f}), 42.f);
        engine::Entity* enemyCount = Label(eng, "EnemyTroops", &top->transform(), "0/100", At({1.f, 0.5f}, {300.f, 90.f}, {-290.f, 0.f}), 42.f);
        engine::Entity* fps = Label(eng, "Fps", &top->transform(), "", At({1.f, 0.f}, {120.f, 40.f}, {-70.f, -30.f}), 26.f);
        playerCmd->mPlayerTroopTxt = playerCount->get_component<ui::Text>();
        enemyCmd->mEnemyTroopTxt = enemyCount->get_component<ui::Text>();

        engine::Entity* bottom = ui::make_node(eng, "BottomUI", &gameplayUI->transform(),
                                               {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {1080.f, 200.f}, {0.f, 0.f}});
        bottom->add_component<ui::Image>("Sprites/UI/panel_dark");
        engine::Entity* bar = ui::make_node(eng, "OrderBar", &bottom->transform(), ui::NodeSpec::stretch(10.f));
        const float w = 200.f;
        for (int i = 0; i < 5; ++i) {
            const float x = (static_cast<float>(i) - 2.f) * (w + 10.f);
            engine::Entity* b = ButtonNode(eng, i == 0 ? "Btn_Attack" : "Btn_Form" + std::to_string(i - 1), &bar->transform(),
                                           i == 0 ? "Sprites/Skills/order_attack" : "Sprites/Formations/" + std::to_string(i - 1),
                                           At({0.5f, 0.5f}, {w, 170.f}, {x, 0.f}));
            engine::Entity* h = ui::make_node(eng, "highlight", &b->transform(), ui::NodeSpec::stretch(-6.f));
            auto* hi = h->add_component<ui::Image>();
            hi->color = {1.f, 0.85f, 0.2f, 0.35f};
            hi->raycast_target = false;
            h->set_active(false);
            if (i > 0) {
                engine::Entity* cover = ui::make_node(eng, "Panel", &b->transform(), ui::NodeSpec::stretch());
                cover->add_component<ui::Image>("Sprites/UI/lock")->color = {1.f, 1.f, 1.f, 0.85f};
                cover->set_active(false);
            }
        }
        engine::Entity* defendMenu = ui::make_node(eng, "DefendFormMenu", &bottom->transform(), At({0.5f, 1.f}, {1000.f, 80.f}, {0.f, 40.f}));
        Label(eng, "Hint", &defendMenu->transform(), "Tap a formation to defend, the sword to attack", ui::NodeSpec::stretch(), 32.f);
        defendMenu->set_active(false);

        engine::Entity* left = ui::make_node(eng, "LeftUI", &gameplayUI->transform(),
                                             {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {260.f, 330.f}, {0.f, 79.f}});
        left->add_component<ui::Image>("Sprites/UI/panel_dark")->color = {1.f, 1.f, 1.f, 0.7f};
        const char* bonusNames[5] = {"HP", "ATK", "DEF", "SPD", "RANGE"};
        engine::Entity* bonus[5];
        for (int i = 0; i < 5; ++i) {
            const float y = 130.f - static_cast<float>(i) * 64.f;
            Label(eng, std::string("Name_") + bonusNames[i], &left->transform(), bonusNames[i], At({0.f, 0.5f}, {120.f, 60.f}, {80.f, y}), 28.f);
            bonus[i] = Label(eng, std::string("Bonus_") + bonusNames[i], &left->transform(), "+0", At({1.f, 0.5f}, {130.f, 60.f}, {-70.f, y}), 34.f);
        }

        engine::Entity* right = ui::make_node(eng, "RightUI", &gameplayUI->transform(),
                                              {{1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {170.f, 760.f}, {0.f, 8.f}});
        const ui::NodeSpec s0 = At({0.5f, 0.5f}, {150.f, 150.f}, {0.f, 300.f});
        auto slot = [](float y) { return At({0.5f, 0.5f}, {150.f, 150.f}, {0.f, y}); };
        engine::Entity* spawnSpd = SkillButton(eng, "Btn_SpawnSpd", &right->transform(), "Sprites/Skills/spawn_speed", s0, L.cooldowns.at("spawn_spd"), false);
        engine::Entity* atkSpd = SkillButton(eng, "Btn_AtkSpd", &right->transform(), "Sprites/Skills/attack_speed", slot(140.f), L.cooldowns.at("atk_spd"), false);
        engine::Entity* lockPanel = ui::make_node(eng, "LockPanel", &atkSpd->transform(), ui::NodeSpec::stretch());
        lockPanel->add_component<ui::Image>("Sprites/UI/lock")->color = {1.f, 1.f, 1.f, 0.9f};
        engine::Entity* knight1 = SkillButton(eng, "Btn_Knight1", &right->transform(), "Sprites/Skills/knight_troop_burst", slot(-20.f), L.cooldowns.at("knight_1"), true);
        engine::Entity* knight2 = SkillButton(eng, "Btn_Knight2", &right->transform(), "Sprites/Skills/knight_shield", slot(-180.f), L.cooldowns.at("knight_2"), true);
        engine::Entity* mage1 = SkillButton(eng, "Btn_MageLightning", &right->transform(), "Sprites/Skills/mage_lightning", slot(-20.f), L.cooldowns.at("mage_lightning"), true);
        engine::Entity* mage2 = SkillButton(eng, "Btn_MageFrozen", &right->transform(), "Sprites/Skills/mage_frost", slot(-180.f), L.cooldowns.at("mage_frozen"), true);
        gameplayUI->set_active(false);

        // Before the fight: the booster menu, then the start button once a booster is chosen.
        engine::Entity* battleBtn = ui::make_node(eng, "BattleStart", root, ui::NodeSpec::stretch());
        engine::Entity* boosterMenu = ui::make_node(eng, "BoosterMenu", &battleBtn->transform(), At({0.5f, 0.5f}, {900.f, 700.f}, {0.f, 100.f}));
        boosterMenu->add_component<ui::Image>("Sprites/UI/panel_cream");
        Label(eng, "Title", &boosterMenu->transform(), "Choose a battle booster", At({0.5f, 1.f}, {760.f, 70.f}, {0.f, -112.f}), 46.f)
            ->get_component<ui::Text>()->color = {0.2f, 0.15f, 0.1f, 1.f};
        engine::Entity* row = ui::make_node(eng, "BoostRow", &boosterMenu->transform(), At({0.5f, 0.5f}, {700.f, 380.f}, {0.f, 10.f}));
        row->add_component<ui::HorizontalLayoutGroup>()->spacing = 60.f;
        engine::Entity* refresh = ButtonNode(eng, "RefreshBtn", &boosterMenu->transform(), "Sprites/UI/button_orange",
                                             At({0.5f, 0.f}, {420.f, 110.f}, {0.f, 90.f}), "Re-draw: 300 coins");
        engine::Entity* playBtn = ButtonNode(eng, "Button_Play", &battleBtn->transform(), "Sprites/UI/button_green",
                                             At({0.5f, 0.f}, {480.f, 160.f}, {0.f, 320.f}), "BATTLE!");
        playBtn->set_active(false);
        engine::Entity* icon = ui::make_node(eng, "BoosterIcon", root, At({0.f, 1.f}, {120.f, 120.f}, {200.f, -170.f}));

        engine::Entity* pauseBtn = ButtonNode(eng, "Button_Pause", root, "Sprites/UI/icon_pause", At({0.f, 1.f}, {110.f, 110.f}, {70.f, -170.f}));
        engine::Entity* marker = ui::make_node(eng, "SkillTarget", root, At({0.f, 0.f}, {160.f, 160.f}, {0.f, 0.f}));
        auto* markerImg = marker->add_component<ui::Image>("Sprites/Skills/mage_lightning");
        markerImg->raycast_target = false;
        markerImg->color = {1.f, 1.f, 1.f, 0.6f};
        marker->set_active(false);

        BattleResultCtrl* result = BattleResultCtrl::Create(eng, root);
        result->mSlideIn = options.result_slide;
        engine::Entity* pausePopup = Popup(eng, "BattlePausePopup", root, "PAUSED");
        engine::Entity* defeatPopup = Popup(eng, "BattleDefeatPopup", root, "DEFEAT");
        engine::Entity* skillPopup = Popup(eng, "SkillUnlock", root, "NEW SKILL");
        skillPopup->add_component<NewSkillUnlockedCtrl>();
        Label(eng, "Text", skillPopup->transform().find("Panel"), "Attack speed skill unlocked!\n+50% attack speed for 5 s",
              At({0.5f, 0.5f}, {760.f, 300.f}, {0.f, 0.f}), 44.f);
        engine::Transform* pausePanel = pausePopup->transform().find("Panel");
        engine::Entity* resumeBtn = ButtonNode(eng, "Resume", pausePanel, "Sprites/UI/button_green", At({0.5f, 0.5f}, {460.f, 120.f}, {0.f, 80.f}), "Resume");
        engine::Entity* restartBtn = ButtonNode(eng, "Restart", pausePanel, "Sprites/UI/button_blue", At({0.5f, 0.5f}, {460.f, 120.f}, {0.f, -60.f}), "Restart");
        engine::Entity* homeBtn = ButtonNode(eng, "Home", pausePanel, "Sprites/UI/button_red", At({0.5f, 0.5f}, {460.f, 120.f}, {0.f, -200.f}), "Give up");
        engine::Transform* defeatPanel = defeatPopup->transform().find("Panel");
        engine::Entity* retryBtn = ButtonNode(eng, "Restart", defeatPanel, "Sprites/UI/button_blue", At({0.5f, 0.5f}, {460.f, 120.f}, {0.f, 0.f}), "Try again");
        engine::Entity* defeatHome = ButtonNode(eng, "Home", defeatPanel, "Sprites/UI/button_red", At({0.5f, 0.5f}, {460.f, 120.f}, {0.f, -150.f}), "Home");
        engine::Entity* okBtn = ButtonNode(eng, "OK", skillPopup->transform().find("Panel"), "Sprites/UI/button_green",
                                           At({0.5f, 0.f}, {360.f, 120.f}, {0.f, 110.f}), "OK");

        // Stage 1 teaches the battle; the tutorial itself decides from its key whether it is needed.
        TutMng* tut = nullptr;
        if (stage == 1) tut = BuildBattleTutorial(eng, *mainUI, *cam, L, boosterMenu, playBtn, spawnSpd, bar, left);

        engine::Entity* loading = ui::make_node(eng, "LoadingScreen", root, ui::NodeSpec::stretch());
        loading->add_component<ui::Image>()->color = {0.05f, 0.05f, 0.08f, 1.f};
        engine::Entity* loadText = Label(eng, "LoadingText", &loading->transform(), "Loading...", At({0.5f, 0.5f}, {600.f, 100.f}, {0.f, 60.f}), 56.f);
        engine::Entity* slider = ui::make_node(eng, "LoadingSlider", &loading->transform(), At({0.5f, 0.5f}, {800.f, 40.f}, {0.f, -40.f}));
        slider->add_component<ui::Image>("Sprites/UI/healthbar_bg");
        engine::Entity* sliderFill = ui::make_node(eng, "Fill", &slider->transform(), ui::NodeSpec::stretch());
        sliderFill->add_component<ui::Image>("Sprites/UI/healthbar_fill_green");
        auto* sl = slider->add_component<ui::Slider>();
        sl->fill_rect = sliderFill->get_component<ui::RectTransform>();
        loading->set_active(false);

        // --- controllers
        engine::Entity* boosterSys = eng.create("BoosterSystem");
        auto* boosters = boosterSys->add_component<BoosterSystemCtrl>();
        for (const auto& b : L.boosters) boosters->mBoosterList.push_back(BoosterItemCtrl::TemplatePath(b.type, b.level));
        boosters->mListBoostUI = row;
        boosters->mBoosterIcon = icon;
        boosters->mRefreshBtn = refresh;
        boosters->mplayBtn = playBtn;

        engine::Entity* gpObj = eng.create("GamePlay");
        gp = gpObj->add_component<GamePlay>();
        auto* uiCtrl = gpObj->add_component<GamePlayUICtrl>();
        uiCtrl->mTopUI = top->get_component<ui::RectTransform>();
        uiCtrl->mBottomUI = bottom->get_component<ui::RectTransform>();
        uiCtrl->mLeftUI = left->get_component<ui::RectTransform>();
        uiCtrl->mRightUI = right->get_component<ui::RectTransform>();
        gp->mGPUICtrl = uiCtrl;
        gp->mDefendFormMenu = defendMenu;
        gp->mFpsTxt = fps->get_component<ui::Text>();
        gp->mBattleBtn = battleBtn;
        gp->mBattleMng = mng;
        gp->mHPBonus = bonus[0]->get_component<ui::Text>();
        gp->mAtkBonus = bonus[1]->get_component<ui::Text>();
        gp->mDefBonus = bonus[2]->get_component<ui::Text>();
        gp->mAtkSpdBonus = bonus[3]->get_component<ui::Text>();
        gp->mAtkRangeBonus = bonus[4]->get_component<ui::Text>();
        gp->mMainUI = mainUI;
        gp->mGameplayUI = gameplayUI;
        gp->mBottomLayer = bar;
        gp->mRightPanelBtn_01 = spawnSpd;
        gp->mRightPanelBtn_02 = atkSpd;
        gp->mTroopSpdSkill = atkSpd;
        gp->mBattleResultPopup = result;
        gp->mLevelTxt = levelTxt->get_component<ui::Text>();
        gp->mLoadingScreen = loading;
        gp->mLoadingSlider = slider;
        gp->mLoadingText = loadText;
        gp->mKnightSkill_01 = knight1;
        gp->mKnightSkill_02 = knight2;
        gp->mMageSkillLighning = mage1;
        gp->mMageSkillFrozen = mage2;
        gp->mGroundLayer = engine::physics::layer_bit(GROUND_LAYER);
        gp->mListObstacles = obstacles;
        gp->mSkillTargetObj = marker;
        gp->mMageLightningVFX = lightning;
        gp->mMageFrozenVFX = frost;
        gp->mEnemyLayer = BattleLayers::VIRUS_MASK;

        if (tut) {
            gp->TutorialStep1 = tut->mListUIObjStep[1]->get_component<ui::Button>();
            gp->TutorialStep2 = tut->mListUIObjStep[2]->get_component<ui::Button>();
            boosters->TutorialStepChoosBoost = tut->mListUIObjStep[0]->get_component<ui::Button>();
        }

        engine::Ref<GamePlay> g = gp;
        engine::Ref<BoosterSystemCtrl> bs = boosters;
        Bind(playBtn, [g] { if (g) g->StartBattle(); });
        Bind(refresh, [bs] { if (bs) bs->RefreshBoostItems(); });
        Bind(pauseBtn, [g] { if (g) g->PauseGame(); });
        Bind(resumeBtn, [g] { if (g) g->ResumeGame(); });
        Bind(restartBtn, [g] { if (g) g->RestartBattle(); });
        Bind(retryBtn, [g] { if (g) g->RestartBattle(); });
        Bind(homeBtn, [g] { if (g) g->BackToHome(); });
        Bind(defeatHome, [g] { if (g) g->BackToHome(); });
        engine::Ref<NewSkillUnlockedCtrl> sk = skillPopup->get_component<NewSkillUnlockedCtrl>();
        Bind(okBtn, [sk] { if (sk) sk->OnOKClick(); });
        Bind(bar->transform().child(0)->entity().get_component<ui::Button>() ? &bar->transform().child(0)->entity() : nullptr,
             [g] { if (g) g->ActiveAtack(); });
        for (int f = 0; f < 4; ++f) Bind(&bar->transform().child(f + 1)->entity(), [g, f] { if (g) g->ActiveDefend(f); });
        Bind(spawnSpd, [g] { if (g) g->ActiveSpawnSpd(); });
        Bind(atkSpd, [g] { if (g) g->ActiveATKSPDBoost(); });
        Bind(knight1, [g] { if (g) g->OnUseKnightSkill(1); });
        Bind(knight2, [g] { if (g) g->OnUseKnightSkill(2); });
        // Aiming starts on the press, not the click, so the finger can drag out to the target.
        for (auto [btn, id] : {std::pair{mage1, 1}, std::pair{mage2, 2}}) {
            if (auto* b = btn->get_component<ui::Button>()) b->destroy();
            auto* press = btn->add_component<MageSkillPressCtrl>();
            press->mGamePlay = gp;
            press->mSkillId = id;
        }
    });
    if (obstacleSet >= 0) gp->TurnOnObstacle();
    return gp;
}
