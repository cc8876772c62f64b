#pragma once
// The loading screen every scene carries (the object "Loading" with its hidden "LoadingScreen" and
// the bar "Slider_LoadingBar") and the two load routines the scenes run behind it: the held-back
// load of the start-up scenes, which never switches before a minimum time so the player can read
// the screen, and the plain tracked load of the battle scenes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace SceneLoading {

inline constexpr std::string_view LOADING_OBJECT = "Loading";
inline constexpr std::string_view LOADING_SCREEN = "LoadingScreen";
inline constexpr std::string_view LOADING_BAR = "Slider_LoadingBar";
inline constexpr std::string_view LOADING_TEXT = "LoadingText";
inline constexpr std::string_view LOADING_LABEL = "Loading... ";
// Over every page and popup of the scene it belongs to, under the message popups.
inline constexpr int CANVAS_SORT_ORDER = 800;

struct LoadingScreenParts {
    engine::Entity* root = nullptr;    // "Loading", a screen canvas
    engine::Entity* screen = nullptr;  // "LoadingScreen", hidden until a load starts
    engine::ui::Slider* bar = nullptr;
    engine::ui::Text* text = nullptr;
};

// The loading screen of a scene, hidden. `shown` leaves it visible (the loading scene is nothing
// else).
LoadingScreenParts BuildLoadingScreen(engine::Engine& e, bool shown = false);

// Waits a frame, starts loading `scene` with activation held back, then every frame shows
// "Loading... " and the progress and lets the scene switch once `minSeconds` of frame time have
// passed since the load began. The routine ends with the scene that runs it.
engine::Routine HeldBackLoad(engine::Engine& e, std::string scene, float minSeconds, engine::Ref<engine::ui::Slider> bar,
                             engine::Ref<engine::ui::Text> text);

// Waits a frame, starts loading `scene` (with `params`) and shows its progress on the bar every
// frame until done. `bar` is asked each frame, so a caller that rebinds its loading screen is followed.
engine::Routine TrackedLoad(engine::Engine& e, std::string scene, std::function<engine::ui::Slider*()> bar,
                            engine::SceneParams params = {});

}  // namespace SceneLoading
