#pragma once
// The two scenes the game starts in: the intro (the story, the first time) and the loading screen
// (every start after), each ending by loading the main scene.
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"

class IntroVidCtrl;
class GameCtrl;
class SettingMenu;

namespace AppScenes {

inline constexpr std::string_view INTRO_SCENE = "Intro";
inline constexpr std::string_view LOADING_SCENE = "Loading";
inline constexpr std::string_view SETTINGS_PREVIEW_SCENE = "Settings";

// The intro while "IsDoneIntro" is not 1, the loading scene after.
std::string StartScene();

// Both scenes load "MainGame" when the game has it, otherwise `fallbackNext`.
IntroVidCtrl* BuildIntro(engine::Engine& e, const std::string& fallbackNext);
GameCtrl* BuildLoading(engine::Engine& e, const std::string& fallbackNext);

// The settings popup opened over a field, for looking at it on its own.
SettingMenu* BuildSettingsPreview(engine::Engine& e);

// Adds both scenes and the settings preview (the start scene is the caller's choice: StartScene()).
void Add(engine::SceneCatalogue& scenes, const std::string& fallbackNext);

}  // namespace AppScenes
