/*
 * Puts the acting objects of the battle into the scene and joins them to a world and a HUD that
 * are already built. The two commanders come first, then on stage 1 the tutorial overlay, then the
 * booster controller and the battle controller, which receive the HUD entities, world objects and
 * layer masks they work with. The tutorial has to precede those last two because its step buttons
 * are handed to them. At the end the HUD buttons get their handlers, which lead from a press to a
 * method of one of these controllers.
 */
#include "game/battle/GamePlayControllersBuilder.h"

#include "engine/core/Camera.h"
#include "engine/ui/Ui.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/BoosterItemCtrl.h"
#include "game/battle/BoosterSystemCtrl.h"
#include "game/battle/EnemyCommanderAI.h"
#include "game/battle/GamePlay.h"
#include "game/battle/GamePlayUICtrl.h"
#include "game/battle/GamePlayWidgets.h"
#include "game/battle/MageSkillPressCtrl.h"
#include "game/battle/SpawnerLabelLayout.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/data/PlayerProfile.h"
#include "game/features/TutMng.h"

#include <optional>
#include <string>
#include <utility>

namespace {
namespace ui = engine::ui;
using namespace GamePlayWidgets;

// The first battle's tutorial "FistBattleTutorial": an overlay whose tap presses, in turn, the
// first booster, the first portal's troop choice and its first troop, the start button, the spawn
// boost, the first formation and the attack order. The portal and its troop buttons live in the 3D
// world, so the tutorial's own buttons for them are placed where the camera shows them.
TutMng* BuildBattleTutorial(engine::Engine& eng, const GamePlaySceneLayout& L, const engine::Camera& cam, const GamePlayHud& hud) {
    engine::Entity& mainUI = *hud.mainUI;
    engine::Entity* bar = hud.orderBar;
    TutMng* tut = TutMng::BuildOverlay(eng, &mainUI.transform(), "FistBattleTutorial", TUT_FIRST_BATTLE, 0.25f, {1.f, 1.f}, -45.f);
    engine::Entity* obj = &tut->entity();
    engine::Entity* menu = tut->mTutMenu.get();

    // Where the first portal stands with the profile's portal count (its place in the layout).
    glm::vec3 portal = L.World({0.f, 0.f});
    const auto side = L.spawner_layouts.find("Player");
    // The portal count picks the arrangement: with three portals the list under key 3 is read, and
    // its first entry is the portal the tutorial points at. If the side, the count or the entries
    // are missing, the point stays at the layout's World({0, 0}).
    const int count = static_cast<int>(PlayerProfile::Instance().GetArmyProfile().GetListPortal().size());
    if (side != L.spawner_layouts.end())
        if (auto it = side->second.find(count); it != side->second.end() && !it->second.empty()) portal = L.World(it->second.front());
    auto* canvas = mainUI.get_component<ui::Canvas>();
    // The canvas may be missing, or the camera may give no point for this position; both cases
    // fall back to (540, 960), so a step gets a place either way.
    auto onScreen = [&](glm::vec3 world) {
        const std::optional<glm::vec2> at = canvas ? canvas->world_to_canvas(world, &cam) : std::nullopt;
        return at.value_or(glm::vec2(540.f, 960.f));
    };
    auto step = [&](const std::string& name, engine::Transform* parent, const ui::NodeSpec& nodeSpec) {
        engine::Entity* b = ui::make_node(eng, name, parent, nodeSpec);
        b->add_component<ui::Button>();  // no picture: pressed by the tutorial, never hit by a tap
        return b;
    };
    // Both anchors lie in the parent's lower-left corner and the pivot in the centre, so pos takes
    // a canvas point from onScreen unchanged, provided the tutorial's menu covers the canvas.
    const ui::NodeSpec corner{{0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {220.f, 220.f}, {0.f, 0.f}};
    // Hangs on the booster menu, not on the tutorial's own menu, and takes its height from
    // BOOST_ROW_Y, so it follows when the menu or the row is moved.
    engine::Entity* chooseBoost = step("TutorialStepChoosBoost", &hud.boosterMenu->transform(),
                                       At({0.5f, 0.5f}, {300.f, 360.f}, {-200.f, GamePlayHudBuilder::BOOST_ROW_Y + 10.f}));
    ui::NodeSpec portalSpec = corner;
    // The camera is read once, here, so it must already stand where the battle shows it; a later
    // move would leave both portal steps behind.
    portalSpec.pos = onScreen(portal + glm::vec3(0.f, 3.5f, 0.f));
    engine::Entity* step1 = step("TutorialStep1", &menu->transform(), portalSpec);
    ui::NodeSpec troopSpec = corner;
    troopSpec.size = {120.f, 120.f};
    troopSpec.pos = onScreen(portal + glm::vec3(-0.95f, 4.1f, 0.f));
    engine::Entity* step2 = step("TutorialStep2", &menu->transform(), troopSpec);
    // Build takes entries 0, 1 and 2 of this list by index as the booster, portal and troop steps,
    // so reorder it only together with those lookups. On the order bar, child 1 is the first
    // formation and child 0 the attack order.
    tut->mListUIObjStep = {
        chooseBoost, step1, step2, hud.playBtn, hud.spawnSpd, &bar->transform().child(1)->entity(), &bar->transform().child(0)->entity()};

    // Under the pause button and over the booster menu; two lines of instruction fit inside its rim.
    engine::Entity* panel = ui::make_node(eng, "TextPanel", &menu->transform(), At({0.5f, 1.f}, {960.f, 200.f}, {0.f, -400.f}));
    auto* panelImg = Panel(*panel, "Sprites/UI/panel_cream");
    panelImg->raycast_target = false;
    // The text keeps to the cream inside the picture's wooden frame.
    engine::Entity* text =
        Label(eng, "Text", &panel->transform(), "", {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-240.f, -48.f}, {0.f, 0.f}}, 44.f);
    text->get_component<ui::Text>()->color = {0.2f, 0.15f, 0.1f, 1.f};
    tut->mText = text->get_component<ui::Text>();
    panel->set_active(false);

    // Becomes the last child of the left panel and so lies over its figures; the colour's alpha of
    // 0.35 keeps them readable.
    engine::Entity* bonusHl = ui::make_node(eng, "FormBonusHighlight", &hud.left->transform(), ui::NodeSpec::stretch(-8.f));
    auto* bonusImg = bonusHl->add_component<ui::Image>();
    bonusImg->color = {1.f, 0.85f, 0.2f, 0.35f};
    bonusImg->raycast_target = false;
    bonusHl->set_active(false);
    tut->mFormBonusHLight = bonusHl;
    // Over the whole HUD but under the loading screen, which covers everything while the scene changes.
    obj->transform().set_sibling_index(hud.loading->transform().sibling_index());
    return tut;
}

}  // namespace

// The HUD's pieces must carry the components read here: the counters and bonus labels a Text, the
// four edge panels a RectTransform. The order bar needs five children, the attack button first and
// the four formations after it.
GamePlay* GamePlayControllersBuilder::Build(engine::Engine& eng, const GamePlaySceneSetup& setup, const GamePlayWorld& world,
                                            const GamePlayHud& hud) {
    const GamePlaySceneLayout& L = setup.layout;
    engine::Entity* pc = eng.create("TheCommander");
    auto* playerCmd = pc->add_component<TheCommanderCtrl>();
    playerCmd->mType = CELL;
    playerCmd->mPlayerTroopTxt = hud.playerCount->get_component<ui::Text>();
    engine::Entity* ec = eng.create("EnemyCommander");
    auto* enemyCmd = ec->add_component<TheCommanderCtrl>();
    enemyCmd->mType = VIRUS;
    enemyCmd->mEnemyTroopTxt = hud.enemyCount->get_component<ui::Text>();
    auto* ai = ec->add_component<EnemyCommanderAI>();
    ai->mEnemyCommander = enemyCmd;
    for (int b = 0; b < BossTemplates::BOSS_COUNT; ++b) ai->mListBossPrefab.push_back({b, BossTemplates::TemplatePath(b)});

    // Stage 1 teaches the battle; the tutorial itself decides from its key whether it is needed.
    TutMng* tut = nullptr;
    // On other stages tut stays null, and the hand-over of the step buttons further down is
    // skipped.
    if (setup.stage == 1) tut = BuildBattleTutorial(eng, L, *world.camera, hud);

    engine::Entity* bar = hud.orderBar;
    engine::Entity* boosterSys = eng.create("BoosterSystem");
    auto* boosters = boosterSys->add_component<BoosterSystemCtrl>();
    for (const auto& b : L.boosters) boosters->mBoosterList.push_back(BoosterItemCtrl::TemplatePath(b.type, b.level));
    boosters->mListBoostUI = hud.boostRow;
    boosters->mBoosterIcon = hud.boosterIcon;
    boosters->mRefreshBtn = hud.refreshBtn;
    boosters->mplayBtn = hud.playBtn;

    engine::Entity* gpObj = eng.create("GamePlay");
    GamePlay* gp = gpObj->add_component<GamePlay>();
    auto* uiCtrl = gpObj->add_component<GamePlayUICtrl>();
    gpObj->add_component<SpawnerLabelLayout>();
    uiCtrl->mTopUI = hud.top->get_component<ui::RectTransform>();
    uiCtrl->mBottomUI = hud.bottom->get_component<ui::RectTransform>();
    uiCtrl->mLeftUI = hud.left->get_component<ui::RectTransform>();
    uiCtrl->mRightUI = hud.right->get_component<ui::RectTransform>();
    gp->mGPUICtrl = uiCtrl;
    gp->mDefendFormMenu = hud.defendMenu;
    gp->mFpsTxt = hud.fps->get_component<ui::Text>();
    gp->mBattleBtn = hud.battleBtn;
    gp->mBattleMng = setup.battlefield;
    // The indexes follow the row order of the left panel (HP, ATK, DEF, SPD, RANGE). Changing one
    // side alone would put a figure beside the wrong name.
    gp->mHPBonus = hud.bonus[0]->get_component<ui::Text>();
    gp->mAtkBonus = hud.bonus[1]->get_component<ui::Text>();
    gp->mDefBonus = hud.bonus[2]->get_component<ui::Text>();
    gp->mAtkSpdBonus = hud.bonus[3]->get_component<ui::Text>();
    gp->mAtkRangeBonus = hud.bonus[4]->get_component<ui::Text>();
    gp->mMainUI = hud.mainUI;
    gp->mGameplayUI = hud.gameplayUI;
    gp->mBottomLayer = hud.orderBar;
    gp->mRightPanelBtn_01 = hud.spawnSpd;
    // The attack-speed button goes into two fields: here for its cooldown counter, and in
    // mTroopSpdSkill for the padlock cover on the same entity.
    gp->mRightPanelBtn_02 = hud.atkSpd;
    gp->mTroopSpdSkill = hud.atkSpd;
    gp->mDefeatLostTxt = hud.defeatLost;
    gp->mDefeatKilledTxt = hud.defeatKilled;
    gp->mDefeatTimeTxt = hud.defeatTime;
    gp->mBattleResultPopup = hud.result;
    gp->mLevelTxt = hud.levelTxt->get_component<ui::Text>();
    gp->mLoadingScreen = hud.loading;
    gp->mLoadingSlider = hud.loadingSlider;
    gp->mLoadingText = hud.loadingText;
    gp->mKnightSkill_01 = hud.knight1;
    gp->mKnightSkill_02 = hud.knight2;
    gp->mMageSkillLighning = hud.mage1;
    gp->mMageSkillFrozen = hud.mage2;
    gp->mGroundLayer = GamePlayWorldBuilder::GROUND_MASK;
    gp->mListObstacles = world.obstacles;
    gp->mSkillTargetObj = hud.skillTarget;
    gp->mMageLightningVFX = world.lightningVfx;
    gp->mMageFrozenVFX = world.frostVfx;
    gp->mEnemyLayer = BattleLayers::VIRUS_MASK;

    if (tut) {
        gp->TutorialStep1 = tut->mListUIObjStep[1]->get_component<ui::Button>();
        gp->TutorialStep2 = tut->mListUIObjStep[2]->get_component<ui::Button>();
        boosters->TutorialStepChoosBoost = tut->mListUIObjStep[0]->get_component<ui::Button>();
    }

    // The handlers capture a Ref instead of the raw pointer and test it at each press; with an
    // empty Ref the press does nothing.
    engine::Ref<GamePlay> g = gp;
    engine::Ref<BoosterSystemCtrl> bs = boosters;
    Bind(hud.playBtn, [g] {
        if (g) g->StartBattle();
    });
    Bind(hud.refreshBtn, [bs] {
        if (bs) bs->RefreshBoostItems();
    });
    Bind(hud.pauseBtn, [g] {
        if (g) g->PauseGame();
    });
    Bind(hud.resumeBtn, [g] {
        if (g) g->ResumeGame();
    });
    Bind(hud.restartBtn, [g] {
        if (g) g->RestartBattle();
    });
    Bind(hud.retryBtn, [g] {
        if (g) g->RestartBattle();
    });
    Bind(hud.homeBtn, [g] {
        if (g) g->BackToHome();
    });
    Bind(hud.defeatHomeBtn, [g] {
        if (g) g->BackToHome();
    });
    Bind(&bar->transform().child(0)->entity(), [g] {
        if (g) g->ActiveAtack();
    });
    // f is copied into each handler, since a reference to it would dangle once the loop ends.
    // Child 0 is the attack button, hence the shift: f = 2 binds child 3 to ActiveDefend(2).
    for (int f = 0; f < 4; ++f)
        Bind(&bar->transform().child(f + 1)->entity(), [g, f] {
            if (g) g->ActiveDefend(f);
        });
    Bind(hud.spawnSpd, [g] {
        if (g) g->ActiveSpawnSpd();
    });
    Bind(hud.atkSpd, [g] {
        if (g) g->ActiveATKSPDBoost();
    });
    Bind(hud.knight1, [g] {
        if (g) g->OnUseKnightSkill(1);
    });
    Bind(hud.knight2, [g] {
        if (g) g->OnUseKnightSkill(2);
    });
    // Aiming starts on the press, not the click, so the finger can drag out to the target.
    for (auto [btn, id] : {std::pair{hud.mage1, 1}, std::pair{hud.mage2, 2}}) {
        // The click button is taken off so that one touch can't set off both a click and the press
        // component. The ids agree with mMageSkillChoosen: 1 lightning, 2 frost.
        if (auto* b = btn->get_component<ui::Button>()) b->destroy();
        auto* press = btn->add_component<MageSkillPressCtrl>();
        press->mGamePlay = gp;
        press->mSkillId = id;
    }
    return gp;
}
