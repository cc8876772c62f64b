#include "game/app/GameScenes.h"

#include "game/app/CampaignBattleScene.h"
#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/sim/AutoPlayer.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/StagePickerCtrl.h"

namespace {
bool gAutoPlay = false, gWatchAds = false;
std::function<void(std::int64_t, const engine::PointerEvent&)> gOnEvent;
}  // namespace

void GameScenes::SetAutoPlay(bool on, bool watchAds, std::function<void(std::int64_t, const engine::PointerEvent&)> onEvent) {
    gAutoPlay = on;
    gWatchAds = watchAds;
    gOnEvent = std::move(onEvent);
}

void GameScenes::PrepareStage(engine::Engine& e) {
    PlayerProfile::Instance().LoadData();
    if (!BattlefieldMng::Instance()) e.build([&] { e.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
}

void GameScenes::BuildBattle(engine::Engine& e) {
    CampaignBattleScene::Build(e);
    if (gAutoPlay)
        e.build([&] {
            auto* player = e.create("AutoPlayer")->add_component<AutoPlayer>();
            player->mWatchAds = gWatchAds;
            player->mOnEvent = gOnEvent;
        });
}

void GameScenes::Add(engine::SceneCatalogue& scenes) {
    scenes.add(GamePlaySceneBuilder::SCENE, &GameScenes::BuildBattle, "the campaign battle (play --stage N opens one directly)");
    // A later "MainGame" (the main map) replaces the picker.
    scenes.add(StagePickerCtrl::SCENE, &StagePickerCtrl::BuildScene, "the main scene: a plain stage picker");
}
