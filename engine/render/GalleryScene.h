#pragma once
// Moved out of the engine: the art review scenes show the game's own models and belong to the
// gallery tool (tools/gallery/GalleryScenes.h). This forward is only for game/cli/PlayScenes.cpp,
// which still includes it from here; once that file includes the tool's header and calls
// gallery::add_gallery_scenes, this header and the link line in tools/gallery/CMakeLists.txt go.
#include "tools/gallery/GalleryScenes.h"

namespace engine {
using gallery::add_gallery_scenes;
}  // namespace engine
