/*
 * Builds the Infinity scene from what separate builders return. A setup is prepared first, then
 * the world, the HUD and the controllers are built in one engine build block, each taking the
 * results it needs from the step before. The currency counters and the flying icon effect are made
 * here and reach the victory and chest menus as an InfinityDisplay, a pair of callbacks. The
 * previews run the same Build and add one object whose OpenOnStart callback opens a panel or fills
 * the field.
 */
#include "game/app/InfinityBattleScene.h"

#include <string>

#include "engine/ui/Ui.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityControllersBuilder.h"
#include "game/infinity/InfinityDisplay.h"
#include "game/infinity/InfinityGameMng.h"
#include "game/infinity/InfinityHudBuilder.h"
#include "game/infinity/InfinitySceneBuilder.h"
#include "game/infinity/InfinityVictoryMenu.h"
#include "game/infinity/InfinityWorldBuilder.h"
#include "game/infinity/PlayerTroopMng.h"
#include "game/menus/Fx_Collect.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/OpenOnStart.h"
#include "game/menus/PopupMng.h"
#include "game/menus/UpdateInventory.h"
#include "game/services/AdsMng.h"
#include "game/services/SoundPlayers.h"

namespace {
namespace ui = engine::ui;

// The coin, cash and Infinity gem counters of the scene, in the place the HUD keeps for them.
UpdateInventory* BuildCounters(engine::Engine& e, engine::Entity& place) {
    using namespace MenuWidgets;
    place.set_tag(std::string(UpdateInventory::TAG));
    auto* inv = place.add_component<UpdateInventory>();
    // Builds one plate with its icon and value label, and returns just the label, which is the
    // part UpdateInventory keeps. The plates are 280 wide and their centres 300 apart (-300, 0,
    // 300), so a gap of 20 stays between neighbours.
    const auto counter = [&](const std::string& name, int item, float x) {
        ui::Image* plate =
            Picture(e, name, &place.transform(), "Sprites/UI/panel_dark", At({0.5f, 0.5f}, {280.f, 92.f}, {x, 0.f}), true, Hit::Passes);
        Picture(e, "Icon", &plate->transform(), InfinityItemIcon(item), At({0.f, 0.5f}, {96.f, 96.f}, {18.f, 4.f}), false, Hit::Passes);
        return Label(e, "Value", &plate->transform(), "0", At({0.5f, 0.5f}, {180.f, 76.f}, {40.f, 0.f}), 46.f, ui::TextAnchor::MiddleCenter,
                     Hit::Passes);
    };
    inv->TxGold = counter("Coins", ITEM_COIND, -300.f);
    inv->TxGem = counter("Gems", ITEM_CASH, 0.f);
    inv->TxInifinityGem = counter("InfinityGems", ITEM_INFINITY_GEM, 300.f);
    return inv;
}

// What the chest and victory menus ask of the screen: the counters count up, the icons fly.
InfinityDisplay DisplayOf(engine::Engine& e, UpdateInventory* counters, engine::Entity& canvas) {
    engine::Entity* fxObj = ui::make_node(e, "CollectFx", &canvas.transform(), {.size = {10.f, 10.f}});
    auto* fx = fxObj->add_component<Fx_Collect>();
    fx->mMainCanVas = &canvas;
    // The callbacks live on in the menus after this function returns, so they hold Refs and test
    // them on each call instead of trusting a raw pointer.
    engine::Ref<UpdateInventory> shown = counters;
    engine::Ref<Fx_Collect> fly = fx;
    InfinityDisplay d;
    d.showGain = [shown](int item, int amount) {
        if (shown) shown->UpdateResource(item, amount);
    };
    // Both menus share this one effect object, so each call sets target, icon and start position
    // again before playing. Cash flies to TxGem and Infinity gems to TxInifinityGem; coins and any
    // other item id go to TxGold.
    d.playCollect = [shown, fly](int item, engine::Entity& from) {
        if (!shown || !fly) return;
        const engine::ui::Text* target = item == ITEM_CASH           ? shown->TxGem.get()
                                         : item == ITEM_INFINITY_GEM ? shown->TxInifinityGem.get()
                                                                     : shown->TxGold.get();
        if (target) fly->mTargetTrans = &target->entity();
        fly->mIconSprite = InfinityItemIcon(item);
        fly->transform().set_position(from.transform().position());
        fly->PlayEffect();
    };
    return d;
}

// The scene with something opened on its first frame.
void Preview(engine::SceneCatalogue& scenes, const char* name, const char* about, void (*open)(InfinityGameMng&)) {
    // `open` is a plain function pointer, so the lambdas passed to Preview cannot capture
    // anything; what they need comes from the manager they are given. That manager is held by a
    // Ref because the callback runs later than Build.
    scenes.add(
        name,
        [open](engine::Engine& e) {
            InfinityGameMng* gm = InfinityBattleScene::Build(e);
            engine::Ref<InfinityGameMng> g = gm;
            e.build([&] {
                e.create("PanelPreview")->add_component<OpenOnStart>()->open = [g, open] {
                    if (g) open(*g);
                };
            });
        },
        about);
}
}  // namespace

void InfinityBattleScene::Prepare(engine::Engine& e) {
    (void)e;
    PlayerProfile::Instance().LoadData();
    // Opened straight away (no main map before it): the day's missions, so that its levels count.
    GameFeatures::DailyMissionSystem& missions = GameFeatures::DailyMissionSystem::Instance();
    // A list that is already there is kept; setting it up again here is only for a process that
    // has none.
    if (!missions.HasList()) missions.InitMissionConfig();
}

InfinityGameMng* InfinityBattleScene::Build(engine::Engine& e) {
    const InfinitySceneSetup setup = InfinitySceneBuilder::Prepare(e);
    // Kept across scenes: made here when the process has none yet (the mode opened straight away).
    if (!PopupMng::Instance()) PopupMng::Create(e);
    if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(e);
    InfinityGameMng* gm = nullptr;
    // The block captures locals by reference and fills `gm`, so the return value depends on build
    // running it before it returns.
    e.build([&] {
        EnsureSoundPlayers(e);
        // The order follows the data: the controllers need world and HUD, the counters need a
        // place in the HUD, and the display needs the counters. The HUD has to supply counters,
        // mainUI, victory and chest, since none of them is checked for null here.
        const InfinityWorld world = InfinityWorldBuilder::Build(e, setup);
        const InfinityHud hud = InfinityHudBuilder::Build(e, setup);
        gm = InfinityControllersBuilder::Build(e, setup, world, hud);
        UpdateInventory* counters = BuildCounters(e, *hud.counters);
        const InfinityDisplay display = DisplayOf(e, counters, *hud.mainUI);
        hud.victory->mDisplay = display;
        hud.chest->mDisplay = display;
    });
    return gm;
}

void InfinityBattleScene::Register(engine::Engine& e) {
    e.scenes().register_scene(SCENE, [](engine::Engine& engine) { Build(engine); });
}

void InfinityBattleScene::Add(engine::SceneCatalogue& scenes) {
    scenes.add(
        SCENE, [](engine::Engine& e) { Build(e); }, "the Infinity mode (play --infinity opens it directly)");
    Preview(scenes, ROLL_PREVIEW, "the Infinity mode with a group rolled (for its look)", [](InfinityGameMng& g) {
        if (g.mPlayerTroopMng) g.mPlayerTroopMng->GenerateRandomTroop();
    });
    Preview(scenes, REINFORCEMENT_PREVIEW, "the Infinity mode offering reinforcements (for its look)", [](InfinityGameMng& g) {
        if (!g.mPlayerTroopMng) return;
        g.mPlayerTroopMng->mCurrentLvl = 6;
        g.mPlayerTroopMng->ShowReinforcement();
    });
    Preview(scenes, CHEST_PREVIEW, "the Infinity mode with a rare chest offered (for its look)", [](InfinityGameMng& g) {
        if (g.mChestMenu) g.mChestMenu->OnEnter(5, 1);
    });
    Preview(scenes, CHEST_FIELD_PREVIEW, "the three chest models on the field, as a won level drops them (for their look)",
            [](InfinityGameMng& g) {
                // Without a spawn point the chests are laid out around the origin.
                const glm::vec3 at = g.mSpawnEnemyPos ? g.mSpawnEnemyPos->transform().position() : glm::vec3(0.f);
                // With t - 1 as the factor the three chests stand at x offsets -2.5, 0 and 2.5
                // from the spawn point, at half its z. A list with fewer than three models leaves
                // the later places empty.
                for (int t = 0; t < 3; ++t)
                    if (t < static_cast<int>(g.mListChestPref.size()))
                        g.engine().instantiate(g.mListChestPref[static_cast<std::size_t>(t)],
                                               {at.x + 2.5f * static_cast<float>(t - 1), at.y + g.mConfig->chestHeight, at.z * 0.5f});
            });
    Preview(scenes, VICTORY_PREVIEW, "the Infinity mode's victory menu (for its look; nothing is paid)", [](InfinityGameMng& g) {
        if (!g.mVictoryMenu) return;
        g.mVictoryMenu->OnEnter();
        g.mVictoryMenu->SetReward(520, 3);
    });
    Preview(scenes, FAIL_PREVIEW, "the Infinity mode's defeat menu (for its look)", [](InfinityGameMng& g) {
        // The panel is switched on directly, not by losing a battle, so its two texts are filled
        // here from the profile's record and the current level. Each part is checked by itself, so
        // a missing one does not hold back the others.
        if (g.mFailMenu) g.mFailMenu->set_active(true);
        if (g.mHegistTxt) g.mHegistTxt->set_text("Highest Battle: " + std::to_string(PlayerProfile::Instance().GetHighestInfinity()));
        if (g.mCurrentTxt) g.mCurrentTxt->set_text("Current Battle: " + std::to_string(g.CurrentLevel()));
    });
}
