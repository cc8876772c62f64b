#pragma once
// The way a panel over the main map opens and closes: it shows through its page component and
// slides its panel in; closing slides it out, hides it and gives the map its main state back.
#include <functional>

#include "game/menus/eMenuDef.h"

namespace engine {
class Entity;
}

namespace MapPanel {

// `slider` is the node that slides (nullptr: the panel itself).
void Enter(engine::Entity& panel, engine::Entity* slider, E_MENU_TRANSITION_DIR dir);
// `afterHidden` runs once the panel is hidden, before the map is given its main state back.
void Exit(engine::Entity& panel, engine::Entity* slider, E_MENU_TRANSITION_DIR dir, std::function<void()> afterHidden = {});

}  // namespace MapPanel
