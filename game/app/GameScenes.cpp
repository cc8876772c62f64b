#include "game/app/GameScenes.h"

#include "game/app/CampaignBattleScene.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/StagePickerCtrl.h"

void GameScenes::PrepareStage(engine::Engine& e) {
    PlayerProfile::Instance().LoadData();
    if (!BattlefieldMng::Instance()) e.build([&] { e.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
}

void GameScenes::AddBattle(engine::SceneCatalogue& scenes) {
    scenes.add(
        GamePlaySceneBuilder::SCENE, [](engine::Engine& e) { CampaignBattleScene::Build(e); },
        "the campaign battle (play --stage N opens one directly)");
}

void GameScenes::AddStagePicker(engine::SceneCatalogue& scenes) {
    scenes.add(StagePickerCtrl::SCENE, &StagePickerCtrl::BuildScene, "the main scene: a plain stage picker");
}
