/*
 * Wires the Infinity scene together. It creates the two commanders, the roster and the controller,
 * hands them the places of the world and the widgets of the HUD, and then binds the HUD's buttons
 * to calls on them and on the victory and chest menus. The controller needs the commanders and the
 * roster, and the button callbacks need all of them, so creation runs in that order. Callbacks
 * hold Refs and test them at each click instead of keeping raw pointers.
 */
#include "game/infinity/InfinityControllersBuilder.h"

#include <string>

#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Ui.h"
#include "game/battle/GamePlayWidgets.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/features/TutMng.h"
#include "game/infinity/InfinityBattleChestMenu.h"
#include "game/infinity/InfinityGameMng.h"
#include "game/infinity/InfinityVictoryMenu.h"

#include "game/infinity/InfinityRules.h"
#include "game/infinity/PlayerTroopMng.h"

namespace {
namespace ui = engine::ui;
using GamePlayWidgets::Bind;

// A null entity gives an empty Ref, so widgets passed through here may be missing from the HUD.
// Those used directly with an arrow, such as the troop counters, must exist.
template <class T>
engine::Ref<T> Of(engine::Entity* e) {
    return e ? engine::Ref<T>(e->get_component<T>()) : engine::Ref<T>();
}
}  // namespace

InfinityGameMng* InfinityControllersBuilder::Build(engine::Engine& eng, const InfinitySceneSetup& setup, const InfinityWorld& world,
                                                   const InfinityHud& hud) {
    engine::Entity* pc = eng.create("TheCommander");
    auto* playerCmd = pc->add_component<TheCommanderCtrl>();
    // CELL marks the player's side and VIRUS the enemy's; each commander gets only the counter of
    // its own side.
    playerCmd->mType = CELL;
    playerCmd->mPlayerTroopTxt = hud.playerCount->get_component<ui::Text>();
    engine::Entity* ec = eng.create("EnemyCommander");
    auto* enemyCmd = ec->add_component<TheCommanderCtrl>();
    enemyCmd->mType = VIRUS;
    enemyCmd->mEnemyTroopTxt = hud.enemyCount->get_component<ui::Text>();
    // The kill mission counts campaign kills only.
    enemyCmd->mCountsKillMission = false;
    playerCmd->mCountsKillMission = false;

    // The roster.
    engine::Entity* rosterObj = eng.create("PlayerTroopMng", &world.gamePlayObjs->transform());
    auto* roster = rosterObj->add_component<PlayerTroopMng>();
    roster->mConfig = setup.config;
    roster->mPlayerCommander = playerCmd;
    // The order of the buttons matters: a button's index serves as the base troop id, both for the
    // count written on it and for the choice sent on a click.
    for (engine::Entity* b : hud.baseTroopBtns) roster->mListTroopBtn.emplace_back(b);
    roster->mRandomTroopObj = Of<ui::Image>(hud.rollPortrait);
    roster->mRandomTroopLvlObj = Of<ui::Text>(hud.rollLevel);
    roster->mRandomTroopNumObj = Of<ui::Text>(hud.rollCount);
    roster->mBaseTroopTxt = Of<ui::Text>(hud.baseTroopTitle);
    roster->mBaseTroopPanel = hud.baseTroopPanel;
    roster->mRandomTroopPanel = hud.rollPanel;
    roster->mBattleBtn = hud.battleBtn;
    roster->mRollBtn = hud.rollBtn;
    roster->mReinforceObj = hud.reinforcePanel;
    roster->mReinforceImg = Of<ui::Image>(hud.reinforcePortrait);
    roster->mReinforceLvl = Of<ui::Text>(hud.reinforceLevel);
    roster->mReinforceNum = Of<ui::Text>(hud.reinforceCount);
    roster->mSpawnTroopPos = world.playerSpawn;
    // The effect hangs under the player's spawn point, so the offset below is half a unit above
    // that point and moves along with it.
    engine::Entity* vfx = eng.create("RollVFX", &world.playerSpawn->transform());
    vfx->transform().set_local_position({0.f, 0.5f, 0.f});
    auto* burst = vfx->add_component<engine::ParticleEffect>();
    burst->kind = "blast";
    roster->mRollVFX = burst;
    // The count each base troop comes in, on its button.
    for (std::size_t i = 0; i < hud.baseTroopBtns.size(); ++i)
        if (engine::Transform* count = hud.baseTroopBtns[i]->transform().find("Count"))
            if (auto* t = count->entity().get_component<ui::Text>())
                t->set_text(InfinityRules::CountText(InfinityRules::BaseTroopCount(*setup.config, static_cast<int>(i))));
    // The label is searched at any depth and may be absent. The price is written once, from the
    // same config the roster receives.
    if (engine::Transform* price = hud.rollBtn->transform().find_deep("Price"))
        if (auto* t = price->entity().get_component<ui::Text>()) t->set_text(std::to_string(setup.config->rerollCost));

    // The controller.
    engine::Entity* gmObj = eng.create(InfinityGameMng::OBJECT_NAME, &world.gamePlayObjs->transform());
    auto* gm = gmObj->add_component<InfinityGameMng>();
    gm->mConfig = setup.config;
    gm->mEnemyCommander = enemyCmd;
    gm->mPlayerCommander = playerCmd;
    gm->mPlayerTroopMng = roster;
    // The bonus labels are told apart by position alone, so the HUD must fill the array in this
    // order.
    gm->mHPBonus = Of<ui::Text>(hud.bonus[0]);
    gm->mAtkBonus = Of<ui::Text>(hud.bonus[1]);
    gm->mDefBonus = Of<ui::Text>(hud.bonus[2]);
    gm->mAtkSpdBonus = Of<ui::Text>(hud.bonus[3]);
    gm->mAtkRangeBonus = Of<ui::Text>(hud.bonus[4]);
    gm->mLvlTxt = Of<ui::Text>(hud.levelTxt);
    gm->mBattlTxt = Of<ui::Text>(hud.battleTitle);
    gm->mGameplayUI = hud.gameplayUI;
    gm->mBottomLayer = hud.orderBar;
    gm->mEnemyTroopTxt = Of<ui::Text>(hud.enemyTroops);
    gm->mSpawnEnemyPos = world.enemySpawn;
    gm->mVictoryMenu = hud.victory;
    gm->mFailMenu = hud.failMenu;
    gm->mChestMenu = hud.chest;
    gm->mHegistTxt = Of<ui::Text>(hud.highestTxt);
    gm->mCurrentTxt = Of<ui::Text>(hud.currentTxt);
    // The roster holds this same panel and the battle button too, so a change made by one of the
    // two shows for the other.
    gm->mRandomTroopPanel = hud.rollPanel;
    gm->mBattleBtn = hud.battleBtn;
    // Pushed in the order 0 to 2, so an index in this list equals the number its template was made
    // from.
    for (int t = 0; t < 3; ++t) gm->mListChestPref.push_back(InfinitySceneBuilder::ChestTemplate(t));
    gm->mSpdSlider = Of<ui::Slider>(hud.speedSlider);
    gm->mPauseMenu = hud.pauseMenu;
    gm->mLoadingScreen = hud.loading;
    gm->mLoadingSlider = Of<ui::Slider>(hud.loadingSlider);
    gm->FPS = Of<ui::Text>(hud.fps);

    // Replaces the default tables the chest menu starts with, so that it works from the same
    // config as the controller and the roster.
    hud.chest->mConfig = setup.config;
    // The callbacks capture this Ref, not gm: it can be tested when a button is clicked, which a
    // raw pointer to a destroyed controller could not.
    engine::Ref<InfinityGameMng> g = gm;
    hud.chest->mOnExit = [g] {
        if (g) g->OnChestMenuExit();
    };

    // What the buttons do.
    engine::Ref<PlayerTroopMng> r = roster;
    // The index is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    for (std::size_t i = 0; i < hud.baseTroopBtns.size(); ++i)
        Bind(hud.baseTroopBtns[i], [r, i] {
            if (r) r->PlayerChooseBaseTroop(static_cast<int>(i));
        });
    Bind(hud.rollBtn, [r] {
        if (r) r->GenerateRandomTroop();
    });
    Bind(hud.reinforceBtn, [r] {
        if (r) r->OnPlayReinforceAds();
    });
    Bind(hud.battleBtn, [g] {
        if (g) g->StartGame();
    });
    // The order bar is read by position: its first child is the attack order.
    Bind(&hud.orderBar->transform().child(0)->entity(), [g] {
        if (g) g->ActiveAttack();
    });
    // The remaining children are defend orders numbered from 0: with four children, children 1 to
    // 3 send 0 to 2. Another child put into the bar would be bound as an order too, or shift the
    // numbers.
    for (int f = 0; f < hud.orderBar->transform().child_count() - 1; ++f)
        Bind(&hud.orderBar->transform().child(f + 1)->entity(), [g, f] {
            if (g) g->PlayerActiveDefend(f);
        });
    Bind(hud.nextLevelBtn, [g] {
        if (g) g->SetNextLvl();
    });
    // The home buttons of the victory, fail and pause menus share one way out.
    for (engine::Entity* home : {hud.victoryHomeBtn, hud.failHomeBtn, hud.pauseHomeBtn})
        Bind(home, [g] {
            if (g) g->LoadMainGameScene();
        });
    Bind(hud.restartBtn, [g] {
        if (g) g->RestartInfinityBattle();
    });
    Bind(hud.pauseBtn, [g] {
        if (g) g->OnPauseGame();
    });
    Bind(hud.resumeBtn, [g] {
        if (g) g->OnContinueGame();
    });
    engine::Ref<InfinityVictoryMenu> v = hud.victory;
    Bind(hud.claimBtn, [v] {
        if (v) v->OnClaim();
    });
    Bind(hud.claimx3Btn, [v] {
        if (v) v->PlayX3Ads();
    });
    engine::Ref<InfinityBattleChestMenu> c = hud.chest;
    Bind(hud.openChestBtn, [c] {
        if (c) c->OnOpen();
    });
    Bind(hud.skipChestBtn, [c] {
        if (c) c->OnSkip();
    });
    Bind(hud.claimChestBtn, [c] {
        if (c) c->OnClaim();
    });

    // Over the whole HUD but under the loading screen.
    if (hud.tutorial) hud.tutorial->transform().set_sibling_index(hud.loading->transform().sibling_index());
    return gm;
}
