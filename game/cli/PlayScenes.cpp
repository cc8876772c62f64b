#include "game/cli/Commands.h"

#include "engine/render/GalleryScene.h"

namespace cli {

// The game's scene builders join here as they arrive ("MainGame" becomes the start scene then);
// the window code only ever sees the catalogue.
void AddPlayScenes(engine::SceneCatalogue& scenes) {
    engine::add_gallery_scenes(scenes);
    scenes.set_start("gallery");
}

}  // namespace cli
