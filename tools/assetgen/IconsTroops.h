#pragma once
#include <memory>

#include "tools/assetgen/Raster.h"

namespace assetgen {

// The portrait of one troop type (null for an id without art); `silhouette` gives the locked look.
std::shared_ptr<Canvas> drawTroop(int id, bool silhouette);

}  // namespace assetgen
