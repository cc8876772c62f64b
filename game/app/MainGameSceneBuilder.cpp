/*
 * Builds the main map scene and lists it in the catalogue together with many previews. Build loads
 * the layout and tables, makes the managers, then the world and the HUD, and last connects the
 * panels' callbacks to GameMng. A preview runs that same Build, turns the first-opening tutorial
 * off and leaves an OpenOnStart object that opens its panel; taps that need a laid-out page go
 * through a second such object. The previews act on the real PlayerProfile, so wins, cash and
 * unlocks made for them remain there.
 */
#include "game/app/MainGameSceneBuilder.h"

#include <functional>
#include <string>

#include "engine/core/Calendar.h"
#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Selectable.h"
#include "game/app/GameMng.h"
#include "game/app/SceneLoading.h"
#include "game/battle/BattlefieldMng.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/DataContext.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"
#include "game/features/IdleReward.h"
#include "game/infinity/InfinityBattlePopup.h"
#include "game/menus/CommanderMenu.h"
#include "game/menus/FirstOpenTutorial.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/InfinityPopupPage.h"
#include "game/menus/LevelIconCtrl.h"
#include "game/menus/LevelMenu.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MainGameHud.h"
#include "game/menus/MainGameWorld.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuMng.h"
#include "game/menus/OpenOnStart.h"
#include "game/menus/PopupMng.h"
#include "game/menus/PortalCtrl.h"
#include "game/menus/PortalPopup.h"
#include "game/menus/RewardPathItem.h"
#include "game/menus/RewardPathMenu.h"
#include "game/menus/RouletteMenu.h"
#include "game/menus/SettingMenu.h"
#include "game/menus/ShopMenu.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/menus/TroopMenuNames.h"
#include "game/menus/TroopPreview.h"
#include "game/menus/unlockTroopMenu.h"
#include "game/services/AdsMng.h"
#include "game/services/SocialManager.h"
#include "game/services/SoundPlayers.h"

namespace {
// What the settings popup asks of the app shell.
SettingMenu::ShellLinks SettingsShell() {
    // Each link looks GameMng up when it is used and does nothing if there is none, so no pointer
    // to the shell is stored. The leaderboard and achievements links are not set here: they need
    // the main menu, and Build adds them.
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

// A preview: the main map, and `open` run on its first frame. The first opening's tutorial is
// left out (not marked done): a preview looks at a panel, not at the tutorial over it.
void LeaveOutFirstOpenTutorial(engine::Engine& e) {
    if (engine::Entity* tut = e.find_any(FirstOpenTutorial::OBJECT_NAME)) tut->set_active(false);
}

// `open` is stored and run after this function has returned, so whatever it captures must still be
// alive then. The callers below capture plain values or the engine itself.
void PreviewOf(engine::Engine& e, std::function<void(MainMenu&)> open) {
    MainMenu* main = MainGameSceneBuilder::Build(e);
    LeaveOutFirstOpenTutorial(e);
    e.build([&] {
        engine::Entity* opener = e.create("PanelPreview");
        opener->add_component<OpenOnStart>()->open = [main, open = std::move(open)] {
            if (main) open(*main);
        };
    });
}

// The Stages grid opened and built at once, so a preview can tap into it on the same frame.
LevelMenu* OpenStages(MainMenu& main) {
    main.OpenStagesMenu(true);
    LevelMenu* grid = main.mStagesMenu ? main.mStagesMenu->get_component<LevelMenu>() : nullptr;
    // Init is called by hand so that the icons exist right away. The result is null when the main
    // menu has no Stages menu or that object carries no LevelMenu, so a caller that uses the grid
    // has to check it.
    if (grid) grid->Init();
    return grid;
}

// Claims every step of the reward path the player's stars open, on both tracks, as taps would.
// The troops page, and a tap on the card of `troopId` when one is given.
void OpenTroops(engine::Engine& e, int troopId = -1) {
    MenuMng* menus = MenuMng::Instance();
    if (!menus) return;
    menus->EnterMenu(MENU_TROOP);
    // Zero counts as a troop id; only a negative value means that no card is to be tapped.
    if (troopId < 0) return;
    for (TroopPreview* card : e.find_objects_of_type<TroopPreview>(true))
        if (card->GetTroopId() == troopId) card->OnClick();
}

// The unlocked troop of the highest level (the first one on a tie).
int StrongestTroop() {
    // With levels 0, 3 and 3 the second troop wins, since the third is not above 3. If no troop is
    // above level 0 the result is 0, which callers cannot tell apart from a real id 0.
    int best = 0, level = 0;
    for (const ArmyDefine& a : PlayerProfile::Instance().GetArmyProfile().GetListArmies())
        if (a.ArmyLevel > level) best = a.ArmyId, level = a.ArmyLevel;
    return best;
}

void ClaimOpenSteps(engine::Engine& e) {
    // Presses the real button, so a claim takes the same path as a player's tap. The button's
    // interactable state decides what is open: steps without a button, or with one that is
    // switched off, are passed over.
    for (RewardPathItem* step : e.find_objects_of_type<RewardPathItem>())
        if (engine::ui::Button* b = step->ClaimButton(); b && b->interactable()) b->press();
}

// A tap on the lock of `slot` a frame later, once the page is laid out, as a player's would.
void TapLockLater(engine::Engine& e, std::function<engine::Entity*()> slot) {
    // `slot` is a function and not an entity because the widget is looked up only when the tap
    // happens. The entity it returns must have a child named "Lock" with a LockedSlot on it; if
    // any link of that chain is missing, nothing is tapped.
    e.create("TapPreview")->add_component<OpenOnStart>()->open = [slot = std::move(slot)] {
        engine::Entity* s = slot();
        engine::Transform* lock = s ? s->transform().find("Lock") : nullptr;
        if (auto* refusal = lock ? lock->entity().get_component<LockedSlot>() : nullptr) refusal->Refuse();
    };
}

// Gives the player cash for a preview, as the shop would.
void GiveCash(int amount) {
    // The cash goes straight into the profile's inventory and nothing here takes it back, so
    // whatever a preview does not spend stays with the player.
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetInventoryProfile().AddItem(ITEM_CASH, amount);
}

// The portals panel open, and with `portal` >= 0 that portal's popup over it after `steps`
// unlock and upgrade steps paid for with cash given for the purpose (the first `winStages`
// stages won first, for a portal the campaign opens later).
void OpenPortals(engine::Engine& e, int portal, int steps, int winStages = 0) {
    // The wins come before the button is pressed, because its click handler sets the portals up
    // from the profile; stages won afterwards would come too late for that. A `winStages` of 7
    // wins stages 1 to 7, and the default 0 wins none.
    for (int id = 1; id <= winStages; ++id) PlayerProfile::Instance().WinBattle(id, 3);
    engine::Entity* b = e.find_any("PortalsBtn");
    // Goes through the button's own press so that every click handler runs, including the one
    // Build adds to refresh the portals.
    if (auto* btn = b ? b->get_component<engine::ui::Button>() : nullptr) btn->press();
    if (portal < 0) return;
    engine::Entity* list = e.find_any("PortalList");
    // `portal` is the position in the list, counted from 0, so 1 is the second portal.
    engine::Transform* t = list ? list->transform().child(portal) : nullptr;
    auto* p = t ? t->entity().get_component<PortalCtrl>() : nullptr;
    if (!p) return;
    // The price is asked for again in each round, as a step can change what the next one costs.
    // The player gets exactly that sum just before it is spent.
    for (int i = 0; i < steps; ++i) {
        GiveCash(p->StepPrice());
        p->OnUpgrade();
    }
    // The tap on the portal a frame later, once the panel has started, as a player's would.
    e.create("TapPreview")->add_component<OpenOnStart>()->open = [p = engine::Ref<PortalCtrl>(p)] {
        if (p) p->OnOpenDetailMenu();
    };
}
}  // namespace

MainMenu* MainGameSceneBuilder::Build(engine::Engine& eng, std::string_view layoutResource) {
    const MainGameSceneLayout L = MainGameSceneLayout::Load(layoutResource);
    // The start-up steps load the tables too; the pages read them while they are built.
    DataContext::Current().EnsureTables();
    MainGameHud::RegisterTemplates(eng);

    MainMenu* main = nullptr;
    // The block works on locals by reference and sets `main`, so it has to run before build
    // returns.
    eng.build([&] {
        // --- the persistent managers (a later load's copies remove themselves)
        engine::Entity* gameMngObj = eng.create("GameMng");
        GameMng* gameMng = gameMngObj->add_component<GameMng>();
        CastleDefenceMng* castleMode = eng.create("bastelmorGP")->add_component<CastleDefenceMng>();
        // The managers guarded by Instance() are made only when the process has none yet, so
        // coming back to this scene does not make a second one.
        if (!PopupMng::Instance()) PopupMng::Create(eng);
        if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(eng);
        EnsureSoundPlayers(eng);
        if (!BattlefieldMng::Instance()) eng.create("BattlefieldMng")->add_component<BattlefieldMng>();

        // The world comes first because the HUD is built from it.
        const MainGameWorld world = MainGameWorld::Build(eng, L);
        const MainGameHud hud = MainGameHud::Build(eng, L, world);
        main = hud.main;

        // --- what the panels hand up to the shell and the modes
        if (hud.settings) {
            // This assignment replaces the whole set of links, so the two links added below must
            // come after it or they would be lost.
            hud.settings->mShell = SettingsShell();
            // Holds the page by a Ref and tests it, as the settings panel may call this long after
            // Build has finished.
            hud.settings->mShell.showLeaderboard = [page = engine::Ref<MainMenu>(hud.main)] {
                if (page) page->OpenLeaderBoard();
            };
            hud.settings->mShell.showAchievements = [page = engine::Ref<MainMenu>(hud.main)] {
                if (page) page->OpenAchievements();
            };
        }
        // stagePopup and chest are used without a check, so the HUD must always supply them. The
        // settings panel, castle button, infinity page and portals button are allowed to be
        // absent.
        hud.stagePopup->mOnFight = [](int stage) {
            if (GameMng* shell = GameMng::Instance()) {
                shell->OnEnterGamePlay();
                shell->LoadGamePlayScene(stage);
            }
        };
        castleMode->mChestMenu = &hud.chest->entity();
        if (hud.castleBtn)
            hud.castleBtn->on_click.add([] {
                if (GameMng* shell = GameMng::Instance()) shell->LoadCastleScene();
            });
        // Both the page and its popup may be missing; either way the play action is simply not
        // connected.
        if (InfinityBattlePopup* infinity = hud.infinity ? hud.infinity->Popup() : nullptr)
            infinity->mOnPlay = [] {
                if (GameMng* shell = GameMng::Instance()) shell->LoadInfinityGameScene();
            };

        const SceneLoading::LoadingScreenParts loading = SceneLoading::BuildLoadingScreen(eng);
        gameMng->mMainSceneCanvas = hud.canvas;
        gameMng->mMain3DWorld = world.world;
        gameMng->mPortalListObj = hud.portalList;
        // The portal buttons show the profile's portals each time the panel opens.
        if (hud.portalsButton)
            hud.portalsButton->on_click.add([] {
                if (GameMng* shell = GameMng::Instance()) shell->SetupPortals();
            });
        gameMng->mLoadingScreen = loading.screen;
        gameMng->mLoadingSlider = loading.bar;
    });
    return main;
}

// The catalogue keeps these lambdas after Add has returned, so shared helpers such as `preview`,
// `opened` and `heroes` are captured by value. Captured by reference they would point at locals
// that are gone.
void MainGameSceneBuilder::Add(engine::SceneCatalogue& scenes) {
    scenes.add(
        SCENE, [](engine::Engine& e) { Build(e); }, "the main map: stages, counters, reward path, the 3D scenery");
    const auto preview = [](engine::Engine& e, bool bossStage) {
        MainMenu* main = Build(e);
        LeaveOutFirstOpenTutorial(e);
        e.build([&] {
            engine::Entity* opener = e.create("PanelPreview");
            opener->add_component<OpenOnStart>()->open = [main, bossStage] {
                if (!main) return;
                if (bossStage) {
                    // Stops at the first boss stage in list order. If no stage has a boss, id
                    // stays 1 and the popup of stage 1 opens.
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
            LeaveOutFirstOpenTutorial(e);
            e.build([&] {
                e.create("PanelPreview")->add_component<OpenOnStart>()->open = [main] {
                    if (main) main->OnOpenInfinityBattlepopup();
                };
            });
        },
        "the main map with the Infinity popup open (for its look)");
    // Serves both the shop and the chest preview: the shop page is entered first, and the chest,
    // when asked for, opens after it. If no chest menu is found, the shop page is all that shows.
    const auto opened = [](engine::Engine& e, bool chest) {
        Build(e);
        LeaveOutFirstOpenTutorial(e);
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
    const auto roulette = [](engine::Engine& e, bool spin) {
        PreviewOf(e, [spin](MainMenu& main) {
            // The page is opened before the wheel is spun. Without a roulette menu or its
            // component, only the spin is left out.
            main.OnRouletteBtnClick();
            if (spin)
                if (main.mRouletteMenu)
                    if (auto* wheel = main.mRouletteMenu->get_component<RouletteMenu>()) wheel->Spin();
        });
    };
    scenes.add(
        ROULETTE_PREVIEW, [roulette](engine::Engine& e) { roulette(e, false); }, "the main map with the lucky wheel open (for its look)");
    scenes.add(
        ROULETTE_SPIN_PREVIEW, [roulette](engine::Engine& e) { roulette(e, true); },
        "the lucky wheel spinning, its reward shown after four seconds (for its look; the spin is used)");
    scenes.add(
        IDLE_REWARD_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [](MainMenu& main) {
                // Something to look at: the first stages won and the chest's clock five hours back.
                if (PlayerProfile::Instance().GetTotalBattleSaveStar() == 0) main.CheatStars();
                // Only a clock that cannot be read is replaced, including one never stored, for
                // which "null" is returned. It is set 5 * 3600 = 18000 seconds back; a profile
                // with a valid clock keeps it and shows what it has really gathered. This has to
                // happen before the panel is opened.
                if (!IdleReward::ParseTime(engine::prefs().get_string(GlobalDefine::PREF_IDLE_REWARD_TIME, "null")))
                    engine::prefs().set_string(GlobalDefine::PREF_IDLE_REWARD_TIME,
                                               IdleReward::FormatTime(engine::Calendar::unix_now() - 5 * 3600));
                main.OnOpenIdleReward();
            });
        },
        "the idle chest's panel with five hours gathered (for its look; wins the first stages on a fresh profile)");
    scenes.add(
        MISSIONS_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [](MainMenu& main) {
                // Each row state once: the first mission done, the second half way, the third claimed.
                auto& missions = GameFeatures::DailyMissionSystem::Instance().GetConfig().mListMission;
                // `missions` is a reference to the live list, not a copy, and that is what makes
                // these changes reach the page opened below. Each row is guarded by the list's
                // size, so with two missions the claimed state is just not shown.
                if (!missions.empty()) missions[0].mCurrentProcess = missions[0].mRequirement;
                if (missions.size() > 1) missions[1].mCurrentProcess = missions[1].mRequirement / 2;
                if (missions.size() > 2) {
                    missions[2].mCurrentProcess = missions[2].mRequirement;
                    missions[2].mClaimed = true;
                }
                main.OnDailyMissionBtnClick();
            });
        },
        "the daily missions with one done, one claimed and one half way (for its look; the progress is not saved)");
    scenes.add(
        LEADERBOARD_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [](MainMenu& main) {
                // Signing in comes first, and the board is opened straight after in the same
                // callback, without waiting for a result.
                GameFeatures::SocialManager::GetInstance().SignIn({});
                main.OpenLeaderBoard();
            });
        },
        "the star leaderboard among the local rivals (for its look; signs the local player in)");
    scenes.add(
        STAGES_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [](MainMenu& main) { OpenStages(main); }); },
        "the main map with the Stages grid open (for its look)");
    scenes.add(
        LOCKED_STAGE_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu& main) {
                LevelMenu* grid = OpenStages(main);
                // Without a grid or its content view there is nothing to tap, so the second object
                // is not created.
                if (!grid || !grid->mContentView) return;
                // The tap comes a frame later, once the grid is laid out, as a player's would.
                e.create("TapPreview")->add_component<OpenOnStart>()->open = [grid = engine::Ref<LevelMenu>(grid)] {
                    if (!grid) return;
                    // The first stage past the next one: the first that the player cannot play yet.
                    const int locked = PlayerProfile::Instance().GetCurrentBattleID() + 1;
                    // If the current battle is 4, the icon of stage 5 is tapped. When no icon has
                    // that id, for instance past the last stage, nothing is tapped and the grid
                    // just stays open.
                    for (LevelIconCtrl* icon : grid->mContentView->get_components_in_children<LevelIconCtrl>())
                        if (icon->mLevelId == locked) icon->OnClick();
                };
            });
        },
        "the Stages grid just after a tap on a locked stage (for its look)");
    scenes.add(
        STRIP_LOCKED_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu& main) {
                // The strip's icon is looked up when the tap happens, by the same current-plus-one
                // rule as in the grid. The menu is held by a Ref because it could be gone by then.
                TapLockLater(e, [main = engine::Ref<MainMenu>(&main)]() -> engine::Entity* {
                    return main ? main->GetStageIcon(PlayerProfile::Instance().GetCurrentBattleID() + 1) : nullptr;
                });
            });
        },
        "the main map just after a tap on the first locked stage of the strip (for its look)");
    scenes.add(
        SHOP_CONFIRM_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [](MainMenu&) {
                MenuMng* menus = MenuMng::Instance();
                if (!menus) return;
                menus->EnterMenu(MENU_TROOP_SHOP);
                // Reaches the offer by its id and calls OnBuy as its button would. If the page or
                // the offer is not there, the shop simply stays open.
                if (auto* shop = menus->mShopMenu ? menus->mShopMenu->get_component<ShopMenu>() : nullptr)
                    if (IapItemCtrl* offer = shop->GetOffer("chest_pack_1")) offer->OnBuy();
            });
        },
        "the shop page asking to confirm the troop chest (for its look)");
    scenes.add(
        REWARD_CLAIMED_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu& main) {
                main.OpenRewardPassMenu();
                auto* path = e.find_object_of_type<RewardPathMenu>(true);
                if (!path) return;
                // Built by hand because ClaimOpenSteps searches for the step components on the
                // very next line; without this there might be none to find yet.
                path->Build();
                ClaimOpenSteps(e);
                // And a tap on the first step the stars do not reach yet.
                TapLockLater(e, [path = engine::Ref<RewardPathMenu>(path)]() -> engine::Entity* {
                    if (!path || !path->mNormalPath) return nullptr;
                    // Walks the normal path in child order, after the claims have been made, and
                    // takes the first step whose lock is still showing. It hands back that step's
                    // claim button, since TapLockLater looks for the "Lock" child under it. A null
                    // result, also when every step is open, means no tap.
                    for (engine::Transform* t : path->mNormalPath->transform().children())
                        if (auto* step = t->entity().get_component<RewardPathItem>();
                            step && step->mLockObj && step->mLockObj->active_self())
                            return step->ClaimButton() ? &step->ClaimButton()->entity() : nullptr;
                    return nullptr;
                });
            });
        },
        "the reward path with every open step claimed and a tap on a locked one (for its look; the claims are kept)");
    scenes.add(
        AFTER_CLAIM_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu& main) {
                main.OpenRewardPassMenu();
                auto* path = e.find_object_of_type<RewardPathMenu>(true);
                if (!path) return;
                path->Build();
                ClaimOpenSteps(e);
                // The page is left again in the same callback, so what remains in view is the main
                // map with its counters after the claims.
                path->OnExit();
            });
        },
        "the main map right after claiming every open reward-path step (its counters; the claims are kept)");
    scenes.add(
        TROOPS_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenTroops(e); }); },
        "the main map with the troops page open (for its look)");
    // The strongest troop is worked out inside the callback, when the preview runs, not when it is
    // listed here; the profile may not be loaded at that earlier moment.
    scenes.add(
        TROOP_DETAIL_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenTroops(e, StrongestTroop()); }); },
        "the detail panel of the player's strongest troop, its model turning (for its look)");
    scenes.add(
        TROOP_UNLOCK_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu&) {
                // The first troop a card unlocks, through its button; else the new-troop panel of
                // the strongest troop, as a pack shows it.
                for (const ArmyDefine& a : PlayerProfile::Instance().GetArmyProfile().GetListArmies()) {
                    // Picks a troop still at level 0 with at least one card. A troop at level 2
                    // with three cards is passed over, because for it the button would upgrade and
                    // not unlock.
                    if (a.ArmyLevel != 0 || a.NumOfCards < 1) continue;
                    OpenTroops(e, a.ArmyId);
                    // OpenTroops has tapped the troop's card just before, so the detail panel
                    // found here is showing that troop. The return that follows keeps the preview
                    // to a single unlock.
                    if (auto* detail = e.find_object_of_type<TroopDetailMenu>()) detail->OnUpgradeTroop();
                    return;
                }
                // Reached when no locked troop has a card. Nothing is unlocked then: the new-troop
                // panel is only shown over the troops page.
                OpenTroops(e, StrongestTroop());
                if (auto* panel = e.find_object_of_type<unlockTroopMenu>(true)) panel->OnEnter(StrongestTroop());
            });
        },
        "a troop unlocked with its card on the detail panel, the new-troop panel over it (for its look; the unlock is kept)");
    const auto heroes = [](engine::Engine& e, int id, bool owned) {
        PreviewOf(e, [id, owned](MainMenu&) {
            MenuMng* menus = MenuMng::Instance();
            if (!menus) return;
            menus->EnterMenu(MENU_COMMANDER);
            auto* page = menus->mCommanderMenu ? menus->mCommanderMenu->get_component<CommanderMenu>() : nullptr;
            if (!page) return;
            if (owned) {
                // The exact price is given first, then the commander is shown, then bought.
                // OnUnlockChar takes no id and works on the commander the page is showing, so
                // calling it before ShowCommander could buy another one.
                GiveCash(CommanderMenu::PriceOf(id));
                page->ShowCommander(id);
                page->OnUnlockChar();
            }
            // Both cases end here. After a purchase the commander is shown a second time, so that
            // the page reflects the new ownership.
            page->ShowCommander(id);
        });
    };
    scenes.add(
        HEROES_PREVIEW, [heroes](engine::Engine& e) { heroes(e, 0, false); }, "the commander page on the knight, locked (for its look)");
    scenes.add(
        HEROES_OWNED_PREVIEW, [heroes](engine::Engine& e) { heroes(e, 1, true); },
        "the commander page right after buying the mage with cash given for it (for its look; kept)");
    scenes.add(
        HEROES_NO_CASH_PREVIEW,
        [](engine::Engine& e) {
            PreviewOf(e, [&e](MainMenu&) {
                MenuMng* menus = MenuMng::Instance();
                if (!menus) return;
                menus->EnterMenu(MENU_COMMANDER);
                // The tap on Unlock a frame later, once the page has started, as a player's would.
                e.create("TapPreview")->add_component<OpenOnStart>()->open = [menus] {
                    // No cash is given in this preview and no commander is chosen, so it acts on
                    // the one the page starts with. The refusal appears only while the profile's
                    // own balance is below that commander's price.
                    if (auto* page = menus->mCommanderMenu ? menus->mCommanderMenu->get_component<CommanderMenu>() : nullptr)
                        page->OnUnlockChar();
                };
            });
        },
        "the commander page answering an unlock the cash does not cover (for its look)");
    scenes.add(
        HEROES_SOON_PREVIEW, [heroes](engine::Engine& e) { heroes(e, 2, false); }, "the commander page on the archer, coming soon");
    const auto forms = [](engine::Engine& e, bool owned) {
        PreviewOf(e, [owned](MainMenu&) {
            MenuMng* menus = MenuMng::Instance();
            if (!menus) return;
            if (owned) {
                // Formation 0 owned at level 1, and cash for its next level.
                ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
                // Unlocks only when the formation is not owned yet, so running the preview again
                // does not unlock it twice. The unlock and the cash come before the page is
                // entered, which lets it open with both already in the profile.
                if (!army.GetFormDefineById(0)) army.UnlockForm(0);
                GiveCash(Forms_Menu::NextStepPrice(0, 1));
            }
            menus->EnterMenu(MENU_FORM);
        });
    };
    scenes.add(
        FORMS_PREVIEW, [forms](engine::Engine& e) { forms(e, false); }, "the formation page on a new profile (for its look)");
    scenes.add(
        FORMS_OWNED_PREVIEW, [forms](engine::Engine& e) { forms(e, true); },
        "the formation page with the first formation owned and its upgrade affordable, the squad walking in (for its look; kept)");
    // Portal -1 makes OpenPortals stop once the panel is open, so no popup follows and no cash is
    // given.
    scenes.add(
        PORTALS_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenPortals(e, -1, 0); }); },
        "the main map with the portals panel open (for its look)");
    // Index 1 is the second portal. Zero steps leave it locked and unpaid, and stages 1 to 7 are
    // won first.
    scenes.add(
        PORTAL_LOCKED_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenPortals(e, 1, 0, 7); }); },
        "the popup of the second portal, locked, once the stages that open it are won (for its look; the wins are kept)");
    // One round of the paying loop: the price of the next step is given and spent at once, so the
    // player's balance ends where it began.
    scenes.add(
        PORTAL_UPGRADE_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenPortals(e, 0, 1); }); },
        "the popup of the first portal after one paid upgrade (for its look; kept)");
    // Eight rounds on the first portal, each paid at the price of that moment. If the number of
    // portal levels changes, this count has to change with it, or the popup will no longer show
    // the last level.
    scenes.add(
        PORTAL_MAX_PREVIEW, [](engine::Engine& e) { PreviewOf(e, [&e](MainMenu&) { OpenPortals(e, 0, 8); }); },
        "the popup of the first portal at its last level, the steps paid with cash given for them (for its look; kept)");
}
