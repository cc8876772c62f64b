#include "game/cli/Commands.h"

#include "game/app/AppScenes.h"
#include "game/app/CastleSceneBuilder.h"
#include "game/app/GameScenes.h"
#include "game/app/InfinityBattleScene.h"
#include "game/app/MainGameSceneBuilder.h"
#include "game/sim/SkirmishScene.h"
#include "tools/gallery/GalleryScenes.h"

namespace cli {

// The game's scene builders join here as they arrive; the window code only ever sees the catalogue.
void AddPlayScenes(engine::SceneCatalogue& scenes) {
    gallery::add_gallery_scenes(scenes);
    GameScenes::AddBattle(scenes);
    GameScenes::AddBattlePreviews(scenes);
    InfinityBattleScene::Add(scenes);
    MainGameSceneBuilder::Add(scenes);
    CastleSceneBuilder::Add(scenes);
    SkirmishScene::Add(scenes);
    // The intro and the loading screen go on to "MainGame"; while the game has none they go on to
    // the gallery.
    AppScenes::Add(scenes, "gallery");
    scenes.set_start(AppScenes::StartScene());
}

}  // namespace cli
