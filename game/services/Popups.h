#pragma once
// Asking the player something: a message with OK, or OK and Cancel. The message popup itself is a
// menu (PopupMng), a floor above the battle and the castle mode that need to ask; it installs its
// handler here when it is made, so they ask through this port without including the menus.
#include <functional>
#include <string>

#include "game/services/ePopupType.h"

namespace engine {
class Engine;
}

namespace Popups {

using Callback = std::function<void()>;
using Handler = std::function<void(std::string text, ePopupType type, Callback ok, Callback cancel)>;

// Whether the current scene has a popup to show a message in.
bool Available();

// False (and logged) when no popup is there to show it: the callbacks are then not called.
bool Show(std::string text, ePopupType type, Callback ok = {}, Callback cancel = {});

// Asks the player to rate the game, when the scene's popup can.
void AskForRating();

// The popup of `e` while it lives; empty handlers remove it.
void Install(engine::Engine& e, Handler handler, std::function<void()> rate = {});

}  // namespace Popups
