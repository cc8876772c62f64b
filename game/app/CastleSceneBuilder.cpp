/*
 * Assembles the castle-defence scene in code from a layout: a navigation mesh, two castles, rocks,
 * spawn points, guards, sound and panels. Build() loads the layout, tables and templates first,
 * then creates the entities and stores them in the fields of one CastleDefenceMng. After that it
 * links the parts by events: the controller asks for a new mesh when the obstacles change, the
 * spawner writes to the wave banner, and the menu asks for the main map. Add() registers the scene
 * and three previews, which run the same Build() and then open one panel.
 */
#include "game/app/CastleSceneBuilder.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "game/app/GameMng.h"
#include "game/battle/GamePlayWorldBuilder.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/battle/units/UnitCollider.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/CastleMainMenu.h"
#include "game/castle/CastleSceneLayout.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/castle/EnemySpawnMng.h"
#include "game/castle/EnergyCtrl.h"
#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/FailMenu.h"
#include "game/castle/TroopBtnCtrl.h"
#include "game/castle/WinBattlePopup.h"
#include "game/castle/newShopMng.h"
#include "game/data/DataContext.h"
#include "game/menus/CastlePanels.h"
#include "game/menus/OpenOnStart.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"

namespace {
namespace ui = engine::ui;

// `set` picks one of the layout's obstacle sets. A negative or too large number is not an error
// but means open ground, and Build() relies on that by passing -1.
void BuildNavMesh(engine::Engine& eng, const CastleSceneLayout& L, int set) {
    engine::nav::NavMeshInput in;
    in.ground = engine::nav::Ground::rectangle({L.ground_min.x, 0.f, L.ground_min.y}, {L.ground_max.x, 0.f, L.ground_max.y}, L.ground_y);
    // Layout boxes store half sizes and a point on the ground, so the centre is lifted by half the
    // height to rest the box on its base. Rocks() places its models by the same sum, and the two
    // must stay alike or units would walk round empty air.
    if (set >= 0 && set < static_cast<int>(L.obstacle_sets.size()))
        for (const auto& b : L.obstacle_sets[static_cast<std::size_t>(set)])
            in.obstacles.push_back({L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f), b.half, 0.f});
    const std::string err = eng.service<engine::NavWorld>().build(in);
    // Troops could not find a path without a mesh, so a failure stops the build with the scene's
    // name in the message.
    if (!err.empty()) throw std::runtime_error(std::string(CastleSceneBuilder::SCENE) + ": navigation mesh: " + err);
}

// A slider used purely as a display: interaction is off, so the player cannot drag the health, and
// the bar shows its value by resizing the fill child.
ui::Slider* HpBar(engine::Engine& e, engine::Entity& canvasObj, glm::vec4 color) {
    engine::Entity* bar = e.create("HpBar", &canvasObj.transform());
    auto* rt = bar->add_component<ui::RectTransform>();
    rt->set_size_delta({220.f, 26.f});
    bar->add_component<ui::Image>()->color = {0.08f, 0.08f, 0.1f, 0.85f};
    auto* slider = bar->add_component<ui::Slider>();
    slider->set_interactable(false);
    engine::Entity* fill = e.create("Fill", &bar->transform());
    auto* fillRt = fill->add_component<ui::RectTransform>();
    fill->add_component<ui::Image>()->color = color;
    slider->fill_rect = fillRt;
    return slider;
}

// A castle: a tower on the side's layer with its building, its bar and number, the shell's effects.
TowerCtrl* Castle(engine::Engine& e, const CastleSceneLayout& L, CharacterType side) {
    // This one flag picks the tag's counterpart layer, the place, the size, the model and the
    // bar's colour below; the rest of the castle is built alike for both sides.
    const bool player = side == CELL;
    engine::Entity* root = e.create(player ? "PlayerCastle" : "EnemyCastle");
    root->set_tag(SideTag(side));
    root->set_layer(player ? BattleLayers::CELL_UNIT : BattleLayers::VIRUS_UNIT);
    root->transform().set_position(L.World(player ? L.player_castle : L.enemy_castle));
    const float radius = player ? L.player_castle_radius : L.enemy_castle_radius;
    // The sphere's centre is raised by its own radius so that it stands on the ground: a radius of
    // 2 covers heights 0 to 4.
    root->add_component<UnitCollider>()->shape = engine::physics::Sphere{{0.f, radius, 0.f}, radius};
    root->add_component<CharTextVFXCtr>();
    auto* tower = root->add_component<TowerCtrl>();
    if (player) {
        // The player's castle has no cannon: a castle's shell only ever looks for the player's troops.
        tower->mHp = L.player_castle_hp;
        tower->mRange = 0.f;
        tower->mReloadSpeed = 1000.f;
    } else {
        // Here the health is a fixed starting number, while the player's castle takes its own from
        // the layout. The enemy's shells are aimed through a mask of the player's unit layer, so
        // they do not pick their own side.
        tower->mHp = 3000;
        tower->mReloadSpeed = L.enemy_reload;
        tower->mRange = L.enemy_range;
        tower->mDamage = L.enemy_shell_damage;
        tower->mHitRange = L.enemy_shell_range;
        tower->mCellLayer = BattleLayers::CELL_MASK;
    }
    engine::Entity* building = e.create("Castle", &root->transform());
    // The building is a child of the tower, so its model can be scaled without touching the
    // collider or the canvas on the root. The scale follows the radius: 1.3 gives 2 and 2.6 gives
    // 4, which keeps the visible size in step with the collider.
    building->add_component<engine::anim::Animator>("Animators/Tower");
    building->add_component<engine::ModelRenderer>(player ? "Models/Towers/PlayerPortal" : "Models/Towers/EnemySpawner")->scale =
        2.f * radius / 1.3f;
    tower->mCastleObj = building;
    // One pass per effect, with its name, kind and height. The name decides which field receives
    // it, and anything other than "FireVFX" goes to DeadVFX, so a third entry would need a branch
    // of its own.
    for (auto [name, kind, y] : {std::tuple{"FireVFX", "fire", 5.f}, std::tuple{"DeadVFX", "die", 2.f}}) {
        engine::Entity* fxObj = e.create(name, &root->transform());
        fxObj->transform().set_local_position({0.f, y, 0.f});
        auto* fx = fxObj->add_component<engine::ParticleEffect>();
        fx->kind = kind;
        fx->duration = 1.f;
        if (std::string(name) == "FireVFX")
            tower->mFireVFX = fx;
        else
            tower->DeadVFX = fx;
    }
    // Kept apart from the two effects above because it is given to the tower as a whole entity,
    // with the blast and its sound source together.
    engine::Entity* impact = e.create("ShellImpact", &root->transform());
    impact->add_component<engine::ParticleEffect>()->kind = "blast";
    impact->add_component<engine::AudioSource>();
    tower->mExploseVFX = impact;
    tower->mDeadthSound = engine::AudioClip::load("Audio/Sfx/explosion");

    engine::Entity* canvasObj = e.create("Canvas", &root->transform());
    // The canvas floats 2.2 above the top of the collider, so a larger castle pushes its bar up.
    // Its sizes are in canvas units, which the 0.02 scale turns into world units: the 220 wide bar
    // becomes 4.4 across.
    canvasObj->transform().set_local_position({0.f, 2.f * radius + 2.2f, 0.f});
    canvasObj->transform().set_local_scale(glm::vec3(0.02f));
    canvasObj->add_component<ui::RectTransform>()->set_size_delta({240.f, 80.f});
    canvasObj->add_component<ui::Canvas>()->render_mode = ui::RenderMode::WorldSpace;
    ui::Slider* hp = HpBar(e, *canvasObj, player ? glm::vec4(0.2f, 0.8f, 0.3f, 1.f) : glm::vec4(0.9f, 0.2f, 0.2f, 1.f));
    tower->mHPBar = hp;
    // Created after the fill and under the same bar, so the number is drawn over the coloured part
    // and not hidden by it.
    engine::Entity* hpText = e.create("HpText", &hp->entity().transform());
    hpText->add_component<ui::RectTransform>()->set_size_delta({220.f, 26.f});
    auto* txt = hpText->add_component<ui::Text>();
    txt->alignment = ui::TextAnchor::MiddleCenter;
    txt->font_size = 22.f;
    tower->mHpText = txt;
    return tower;
}

// Makes only what the player sees of set `s`; walking round it comes from BuildNavMesh with the
// same number. The models carry no collider.
engine::Entity* Rocks(engine::Engine& e, const CastleSceneLayout& L, engine::Entity* list, std::size_t s) {
    engine::Entity* set = e.create("ObstacleSet_" + std::to_string(s), &list->transform());
    for (std::size_t i = 0; i < L.obstacle_sets[s].size(); ++i) {
        const auto& b = L.obstacle_sets[s][i];
        engine::Entity* o = e.create("Obstacle_" + std::to_string(i), &set->transform());
        o->transform().set_position(L.World(b.pos) + glm::vec3(0.f, b.half.y, 0.f));
        // Layout boxes give half sizes, so the scale is doubled: a half size of 1 by 0.5 by 1
        // becomes 2 by 1 by 2.
        o->transform().set_local_scale(b.half * 2.f);
        o->add_component<engine::ModelRenderer>("Models/Battlefield/Rocks")->cast_shadow = false;
    }
    // Sets start hidden, which matches the open mesh that Build() makes first.
    set->set_active(false);
    return set;
}

std::shared_ptr<const engine::AudioClip> Clip(const char* path) { return engine::AudioClip::load(path); }
}  // namespace

// Throws if the navigation mesh cannot be built, before any entity of the scene exists. On success
// the returned controller has its fields and events connected.
CastleDefenceMng* CastleSceneBuilder::Build(engine::Engine& eng) {
    const CastleSceneLayout L = CastleSceneLayout::Load();
    DataContext::Current().EnsureTables();
    TroopTemplates::RegisterAll(eng);
    BossTemplates::RegisterAll(eng);
    ProjectileTemplates::RegisterAll(eng);
    // The scene opens without obstacles; a set is put into the mesh later, through
    // mObstaclesChanged.
    BuildNavMesh(eng, L, -1);

    CastleDefenceMng* gp = nullptr;
    eng.build([&] {
        // The controller first: its creation loads the profile and the tables every part reads.
        gp = eng.create("GamePlay")->add_component<CastleDefenceMng>();
        // These two managers may already exist from an earlier scene, and a second copy is not
        // made then.
        if (!PopupMng::Instance()) PopupMng::Create(eng);
        if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(eng);

        engine::Entity* camObj = eng.create("Main Camera");
        camObj->set_tag("MainCamera");
        auto* cam = camObj->add_component<engine::Camera>();
        cam->field_of_view = L.camera_fov;
        cam->clear_color = {0.46f, 0.7f, 0.9f, 1.f};
        camObj->transform().set_position(L.camera_position);
        camObj->transform().look_at(L.camera_look_at);
        engine::Entity* sun = eng.create("Sun");
        sun->transform().set_euler_angles({50.f, 30.f, 0.f});
        sun->add_component<engine::DirectionalLight>();

        engine::Entity* ground = eng.create("GroundObj");
        ground->set_layer(GamePlayWorldBuilder::GROUND_LAYER);
        const glm::vec2 mid = (L.ground_min + L.ground_max) * 0.5f;
        // The collider is 1 thick and its centre lies 0.5 below ground_y, so its top face is
        // exactly at ground height, level with the navigation mesh.
        ground->transform().set_position({mid.x, L.ground_y - 0.5f, mid.y});
        auto* box = ground->add_component<engine::BoxCollider>();
        box->size = {L.ground_max.x - L.ground_min.x, 1.f, L.ground_max.y - L.ground_min.y};
        engine::Entity* look = eng.create("GroundModel", &ground->transform());
        // Lifts the model back by the 0.5 the collider was sunk, so the visible ground and the
        // collider's top agree.
        look->transform().set_local_position({0.f, 0.5f, 0.f});
        look->transform().set_local_scale({box->size.x / 8.f, 1.f, box->size.z / 14.f});
        look->add_component<engine::ModelRenderer>("Models/Battlefield/Ground")->cast_shadow = false;

        engine::Entity* obs = eng.create("ObsList");
        // Created in layout order, so child number s of the list is obstacle set s, the same
        // number BuildNavMesh takes.
        for (std::size_t s = 0; s < L.obstacle_sets.size(); ++s) Rocks(eng, L, obs, s);

        TowerCtrl* mine = Castle(eng, L, CELL);
        TowerCtrl* theirs = Castle(eng, L, VIRUS);
        engine::Entity* spawnPos = eng.create("SpawnPos");
        spawnPos->transform().set_position(L.World(L.player_spawn));
        engine::Entity* spawnerObj = eng.create("EnemySpawner");
        auto* spawner = spawnerObj->add_component<EnemySpawnMng>();
        spawner->mListTestBoss = L.boss_templates;
        // The spawn points are children of the spawner, in layout order; the spawner gets no other
        // list of them here.
        for (std::size_t i = 0; i < L.enemy_spawns.size(); ++i)
            eng.create("Point_" + std::to_string(i), &spawnerObj->transform())->transform().set_position(L.World(L.enemy_spawns[i]));

        // Between battles a small guard stands at the gate.
        engine::Entity* onMap = eng.create("TroopOnMap");
        for (int i = 0; i < 3; ++i) {
            engine::Entity* t = eng.create("Guard_" + std::to_string(i), &onMap->transform());
            // Three guards 1.6 apart, centred on the player's spawn point: offsets -1.6, 0 and
            // 1.6, and 0.8 further along the field.
            t->transform().set_position(L.World(L.player_spawn + glm::vec2(-1.6f + 1.6f * static_cast<float>(i), 0.8f)));
            // glm takes w first, so this is the identity: no turn, facing +z.
            t->transform().set_rotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            t->add_component<engine::ModelRenderer>("Models/Troops/" + std::to_string(i == 1 ? 2 : 0))->scale = 1.f;
        }

        engine::Entity* music = eng.create("CastleMusic");
        auto* musicSrc = music->add_component<engine::AudioSource>();
        engine::Entity* sound = eng.create("CastleSound");
        auto* soundSrc = sound->add_component<engine::AudioSource>();

        const CastlePanels p = CastlePanels::Build(eng, L);
        // The floating damage numbers rise on this layer of the canvas, as in the battle scene.
        engine::Entity* main = eng.create("MainCanvas");
        main->add_component<ui::RectTransform>();
        main->add_component<ui::Canvas>();
        engine::Entity* texts = eng.create("TextVFXCanvas", &main->transform());
        auto* rt = texts->add_component<ui::RectTransform>();
        // Anchors at opposite corners with a zero size delta make the layer cover the whole canvas
        // at any screen size.
        rt->set_anchors(glm::vec2(0.f), glm::vec2(1.f));
        rt->set_size_delta(glm::vec2(0.f));

        gp->mChestMenu = &p.chest->entity();
        gp->mCoinTxt = p.coinTxt;
        gp->mCashTxt = p.cashTxt;
        gp->mStageTxt = p.stageTxt;
        gp->mLvlTxt = p.lvlTxt;
        gp->mSpawnPos = spawnPos;
        gp->mWinPopup = p.win;
        gp->mFailPopup = p.fail;
        gp->mMainMenu = p.mainMenu;
        gp->mAPMenu = p.apMenu;
        gp->mShopMenu = p.shop;
        gp->mEnemySpawner = spawner;
        gp->mEnergy = p.energy;
        gp->mPlayerCaster = mine;
        gp->mEnemyCastle = theirs;
        gp->mBGMusicPlayer = musicSrc;
        gp->mSoundPlayer = soundSrc;
        gp->mCastleAudio = Clip("Audio/Music/main_theme");
        gp->mBattle1Aud = Clip("Audio/Music/battle_theme");
        gp->mBattle2Aud = Clip("Audio/Music/battle_theme");
        gp->mVictoryAu = Clip("Audio/Sfx/star");
        gp->mLostBattleAud = Clip("Audio/Sfx/lose_battle");
        gp->mListCharBtn = p.troopButtons;
        gp->mTroopOnMap = onMap;
        gp->mObsList = obs;
        gp->mChestBattlIcon = p.chestIcon;
        gp->mBossBattleIcon = p.bossIcon;
        // The energy panel plays through the same source as the controller, so the scene has one
        // source for these sounds and one volume to set.
        p.energy->mSoundPlayer = soundSrc;
        p.energy->mUpdateSound = Clip("Audio/Sfx/level_up");
        // Children of the button row without a TroopBtnCtrl are passed over, so the row may hold
        // decoration as well.
        for (engine::Transform* t : p.troopButtons->transform().children())
            if (auto* b = t->entity().get_component<TroopBtnCtrl>()) b->mSpawnedAudio = Clip("Audio/Sfx/spawn");
        engine::Engine* e = &eng;
        // Called during play, long after Build() has returned, so the layout is copied into the
        // handler; a reference to the local would dangle. A mesh that fails here throws from
        // within the battle, not from the scene's loading.
        gp->mObstaclesChanged = [e, L](int set) { BuildNavMesh(*e, L, set); };

        engine::Ref<CastleDefenceMng> self(gp);
        p.energyMenu->coinsChanged.add([self] {
            if (self) self->OnInventoryUpdate();
        });
        const auto toMainMap = [e] {
            // When the scene was opened without the game's shell there is no GameMng to go back
            // through, so the main map is loaded directly.
            if (GameMng* shell = GameMng::Instance()) {
                shell->BackToMainScene();
                return;
            }
            e->scenes().load(MAIN_SCENE);
        };
        p.mainMenu->mainMapRequested.add(toMainMap);
        // The wave banner: the player sees each wave come, and the boss above all.
        engine::Ref<ui::Text> banner(p.waveTxt);
        // The event gives the level first and the count second, while the text shows them the
        // other way round: level 3 and count 5 read "Wave: 5 raiders, up to level 3". The checked
        // reference lets the event outlive the text.
        spawner->waveStarted.add([banner](int level, int count) {
            if (banner) banner->set_text("Wave: " + std::to_string(count) + " raiders, up to level " + std::to_string(level));
        });
        spawner->bossSpawned.add([banner](engine::Entity&) {
            if (banner) banner->set_text("A BOSS IS COMING!");
        });
        // Clears the last wave or boss message, so a new battle does not open with the words of
        // the one before.
        gp->battleStarted.add([banner](int) {
            if (banner) banner->set_text("");
        });
    });
    return gp;
}

void CastleSceneBuilder::Add(engine::SceneCatalogue& scenes) {
    scenes.add(
        SCENE, [](engine::Engine& e) { Build(e); }, "the castle-defence mode: its map, battles against enemy waves, chests");
    // The previews open their panel on the first frame, as a player's taps would.
    const auto preview = [](engine::Engine& e, std::function<void(engine::Engine&, CastleDefenceMng&)> open) {
        // Runs the full scene build first and then adds the opener in a second one, so the panel
        // and the controller exist before anything tries to open them.
        CastleDefenceMng* gp = Build(e);
        e.build([&] {
            // `open` is copied because the handler outlives this call, and the controller is held
            // by a checked reference in case the scene goes first.
            e.create("PanelPreview")->add_component<OpenOnStart>()->open = [&e, gp = engine::Ref<CastleDefenceMng>(gp), open] {
                if (gp) open(e, *gp);
            };
        });
    };
    scenes.add(
        ENERGY_PREVIEW,
        [preview](engine::Engine& e) {
            // Takes the menu's own way in, so the preview shows what a tap on the energy button
            // would.
            preview(e, [](engine::Engine&, CastleDefenceMng& gp) {
                if (gp.mMainMenu) gp.mMainMenu->OnOpenEneMune();
            });
        },
        "the castle-defence map with its energy upgrade panel open (for its look)");
    scenes.add(
        WIN_PREVIEW,
        [preview](engine::Engine& e) {
            preview(e, [](engine::Engine&, CastleDefenceMng& gp) {
                // Shown as a victory on a chest stage shows it; nothing is granted by a look.
                if (!gp.mWinPopup) return;
                // The amounts come from the real reward rule for stage 3, but are only written
                // into the labels, so the player's coins and cash stay as they are.
                const CastleStageReward r = CastleDefenceMng::StageReward(3);
                if (gp.mMainMenu) gp.mMainMenu->entity().set_active(false);
                gp.mWinPopup->mCoin->set_text(WinBattlePopup::Gain(r.coins));
                gp.mWinPopup->mCash->set_text(WinBattlePopup::Gain(r.cash));
                gp.mWinPopup->mChestImg->set_active(true);
                // Shown last, once the amounts and the chest are in place, so the popup never
                // appears with old contents.
                gp.mWinPopup->entity().set_active(true);
            });
        },
        "the castle-defence victory popup of a chest stage (for its look; nothing is granted)");
    scenes.add(
        FAIL_PREVIEW,
        [preview](engine::Engine& e) {
            preview(e, [](engine::Engine&, CastleDefenceMng& gp) {
                if (gp.mMainMenu) gp.mMainMenu->entity().set_active(false);
                // Unlike the victory preview this uses the panel's own OnShow, with the coins and
                // cash the controller holds at that moment.
                if (gp.mFailPopup) gp.mFailPopup->OnShow(gp.GetCoin(), gp.GetCash());
            });
        },
        "the castle-defence defeat panel (for its look)");
}
