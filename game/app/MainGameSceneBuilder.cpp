#include "game/app/MainGameSceneBuilder.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameMng.h"
#include "game/app/SceneLoading.h"
#include "game/battle/BattlefieldMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/DataContext.h"
#include "game/infinity/InfinityBattlePopup.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/InfinityPopupPage.h"
#include "game/menus/MainGameHud.h"
#include "game/menus/MainGameWorld.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuMng.h"
#include "game/menus/OpenOnStart.h"
#include "game/menus/PopupMng.h"
#include "game/menus/SettingMenu.h"
#include "game/services/AdsMng.h"
#include "game/services/SoundPlayers.h"

namespace {
// What the settings popup asks of the app shell.
SettingMenu::ShellLinks SettingsShell() {
    SettingMenu::ShellLinks links;
    links.sendMail = [] {
        if (GameMng* shell = GameMng::Instance()) shell->SendMailToUs();
    };
    links.rate = [] {
        if (GameMng* shell = GameMng::Instance()) shell->RateUs();
    };
    links.playBattleTutorial = [] {
        if (GameMng* shell = GameMng::Instance()) shell->PlayBattleTut();
    };
    return links;
}
}  // namespace

MainMenu* MainGameSceneBuilder::Build(engine::Engine& eng, std::string_view layoutResource) {
    const MainGameSceneLayout L = MainGameSceneLayout::Load(layoutResource);
    // The start-up steps load the tables too; the pages read them while they are built.
    DataContext::Current().EnsureTables();
    MainGameHud::RegisterTemplates(eng);

    MainMenu* main = nullptr;
    eng.build([&] {
        // --- the persistent managers (a later load's copies remove themselves)
        engine::Entity* gameMngObj = eng.create("GameMng");
        GameMng* gameMng = gameMngObj->add_component<GameMng>();
        CastleDefenceMng* castleMode = eng.create("bastelmorGP")->add_component<CastleDefenceMng>();
        if (!PopupMng::Instance()) PopupMng::Create(eng);
        if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(eng);
        EnsureSoundPlayers(eng);
        if (!BattlefieldMng::Instance()) eng.create("BattlefieldMng")->add_component<BattlefieldMng>();

        const MainGameWorld world = MainGameWorld::Build(eng, L);
        const MainGameHud hud = MainGameHud::Build(eng, L, world);
        main = hud.main;

        // --- what the panels hand up to the shell and the modes
        if (hud.settings) hud.settings->mShell = SettingsShell();
        hud.stagePopup->mOnFight = [](int stage) {
            if (GameMng* shell = GameMng::Instance()) {
                shell->OnEnterGamePlay();
                shell->LoadGamePlayScene(stage);
            }
        };
        castleMode->mChestMenu = &hud.chest->entity();
        if (InfinityBattlePopup* infinity = hud.infinity ? hud.infinity->Popup() : nullptr)
            infinity->mOnPlay = [] {
                if (GameMng* shell = GameMng::Instance()) shell->LoadInfinityGameScene();
            };

        const SceneLoading::LoadingScreenParts loading = SceneLoading::BuildLoadingScreen(eng);
        gameMng->mMainSceneCanvas = hud.canvas;
        gameMng->mMain3DWorld = world.world;
        gameMng->mPortalListObj = eng.create("PortalList", &world.world->transform());
        gameMng->mLoadingScreen = loading.screen;
        gameMng->mLoadingSlider = loading.bar;
    });
    return main;
}

void MainGameSceneBuilder::Add(engine::SceneCatalogue& scenes) {
    scenes.add(
        SCENE, [](engine::Engine& e) { Build(e); }, "the main map: stages, counters, reward path, the 3D scenery");
    const auto preview = [](engine::Engine& e, bool bossStage) {
        MainMenu* main = Build(e);
        e.build([&] {
            engine::Entity* opener = e.create("PanelPreview");
            opener->add_component<OpenOnStart>()->open = [main, bossStage] {
                if (!main) return;
                if (bossStage) {
                    int id = 1;
                    for (const BattleConfig& s : BattleConfigMng::Instance().GetListBattle())
                        if (s.HasBoss()) {
                            id = s.GetId();
                            break;
                        }
                    main->ShowLevelInfo(id);
                } else {
                    main->OpenRewardPassMenu();
                }
            };
        });
    };
    scenes.add(
        BOSS_STAGE_PREVIEW, [preview](engine::Engine& e) { preview(e, true); },
        "the main map with the first boss stage's popup open (for its look)");
    scenes.add(
        REWARD_PATH_PREVIEW, [preview](engine::Engine& e) { preview(e, false); }, "the main map with the reward path open (for its look)");
    scenes.add(
        INFINITY_PREVIEW,
        [](engine::Engine& e) {
            MainMenu* main = Build(e);
            e.build([&] {
                e.create("PanelPreview")->add_component<OpenOnStart>()->open = [main] {
                    if (main) main->OnOpenInfinityBattlepopup();
                };
            });
        },
        "the main map with the Infinity popup open (for its look)");
    const auto opened = [](engine::Engine& e, bool chest) {
        Build(e);
        e.build([&] {
            engine::Entity* opener = e.create("PanelPreview");
            opener->add_component<OpenOnStart>()->open = [&e, chest] {
                if (MenuMng* menus = MenuMng::Instance()) menus->EnterMenu(MENU_TROOP_SHOP);
                // A rare chest, as the shop's chest pack does it but with the rarer pictures; its
                // cards go to the profile like any chest's.
                if (chest)
                    if (auto* c = e.find_object_of_type<ChestMenuCtrl>(true)) c->OnEnter(eChestType::CHEST_RARE, false);
            };
        });
    };
    scenes.add(
        SHOP_PREVIEW, [opened](engine::Engine& e) { opened(e, false); }, "the main map with the shop page open (for its look)");
    scenes.add(
        CHEST_PREVIEW, [opened](engine::Engine& e) { opened(e, true); },
        "the shop page with a rare chest opening over it (for its look; its cards are kept)");
}
