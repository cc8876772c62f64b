#include "game/app/CampaignBattleScene.h"

#include "game/battle/GamePlaySceneBuilder.h"
#include "game/menus/MenuMng.h"

#include <functional>
#include <utility>

void CampaignBattleScene::Build(engine::Engine& e) {
    GamePlaySceneOptions options;
    // The victory screen comes in with the slide every page and popup of the game uses.
    options.result_slide = [](engine::Entity& screen, std::function<void()> done) {
        MenuMng::PlayMenuTransition(&screen, E_ANIM_VERTICAL_RTL, E_JUMP_IN, std::move(done));
    };
    GamePlaySceneBuilder::Build(e, options);
}

void CampaignBattleScene::Register(engine::Engine& e) {
    e.scenes().register_scene(GamePlaySceneBuilder::SCENE, &CampaignBattleScene::Build);
}
