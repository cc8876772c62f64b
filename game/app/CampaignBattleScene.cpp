#include "game/app/CampaignBattleScene.h"

#include "game/battle/GamePlay.h"
#include "game/battle/GamePlayControllersBuilder.h"
#include "game/battle/GamePlayHudBuilder.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/battle/GamePlayWorldBuilder.h"
#include "game/menus/MenuMng.h"
#include "game/menus/PopupMng.h"
#include "game/services/AdsMng.h"

#include <functional>
#include <utility>

GamePlay* CampaignBattleScene::Build(engine::Engine& e) {
    const GamePlaySceneSetup setup = GamePlaySceneBuilder::Prepare(e);
    // Kept across scenes: made here when the process has none yet (a stage opened straight away).
    if (!PopupMng::Instance()) PopupMng::Create(e);
    if (!GameFeatures::AdsMng::Instance()) GameFeatures::AdsMng::Create(e);
    // The victory screen comes in with the slide every page and popup of the game uses.
    const ScreenSlide slide = [](engine::Entity& screen, std::function<void()> done) {
        MenuMng::PlayMenuTransition(&screen, E_ANIM_VERTICAL_RTL, E_JUMP_IN, std::move(done));
    };
    GamePlay* gp = nullptr;
    e.build([&] {
        const GamePlayWorld world = GamePlayWorldBuilder::Build(e, setup);
        const GamePlayHud hud = GamePlayHudBuilder::Build(e, setup, slide);
        gp = GamePlayControllersBuilder::Build(e, setup, world, hud);
    });
    if (setup.obstacleSet >= 0) gp->TurnOnObstacle();
    return gp;
}

void CampaignBattleScene::Register(engine::Engine& e) {
    e.scenes().register_scene(GamePlaySceneBuilder::SCENE, [](engine::Engine& engine) { Build(engine); });
}
