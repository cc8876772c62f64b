#include "game/app/GameScenes.h"

#include "game/battle/BattlefieldMng.h"
#include "game/battle/GamePlaySenceBuilder.h"
#include "game/battle/sim/AutoPlayer.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/StagePickerCtrl.h"

namespace {
bool gAutoPlay = false, gWatchAds = false;
}  // namespace

void GameScenes::SetAutoPlay(bool on, bool watchAds) {
    gAutoPlay = on;
    gWatchAds = watchAds;
}

void GameScenes::PrepareStage(engine::Engine& e, int stage) {
    PlayerProfile::Instance().LoadData();
    BattlefieldMng* mng = BattlefieldMng::Instance();
    if (!mng) e.build([&] { mng = e.create("BattlefieldMng")->add_component<BattlefieldMng>(); });
    mng->SetLevelID(stage);
}

void GameScenes::BuildBattle(engine::Engine& e) {
    GamePlaySenceBuilder::Build(e);
    if (gAutoPlay) e.build([&] { e.create("AutoPlayer")->add_component<AutoPlayer>()->mWatchAds = gWatchAds; });
}

void GameScenes::Add(engine::SceneCatalogue& scenes) {
    scenes.add(GamePlaySenceBuilder::SCENE, &GameScenes::BuildBattle, "the campaign battle (play --stage N opens one directly)");
    // A later "MainGame" (the main map) replaces the picker.
    scenes.add(StagePickerCtrl::SCENE, &StagePickerCtrl::BuildScene, "the main scene: a plain stage picker");
}
