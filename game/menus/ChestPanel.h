#pragma once
// The main scene's chest panel: full-screen and hidden, the closed chest, the grid the cards are
// dealt into, the burst and the claim button, wired to a ChestMenuCtrl.
#include "engine/core/Engine.h"
#include "game/castle/ChestMenuCtrl.h"

namespace ChestPanel {

// The card template the panel deals (a CardCtrl with its frame, picture and count).
inline constexpr const char* CARD_TEMPLATE = "MainGame/TroopCard";

ChestMenuCtrl* Create(engine::Engine& e, engine::Transform* canvas);
void RegisterTemplates(engine::Engine& e);

}  // namespace ChestPanel
