#pragma once
// The object names the troop menus find each other by under the main canvas (kept as the scene
// names them), so the card, the chooser entry and the detail panel reach the troops page without
// including it.
#include <string_view>

namespace TroopMenuNames {
inline constexpr std::string_view TROOP_PAGE = "TroopMenu";
inline constexpr std::string_view DETAIL_PANEL = "TroopDetailMenu";
inline constexpr std::string_view VIEWER = "TroopDetail3D";
inline constexpr std::string_view UNLOCK_PANEL = "unlockTroopMenu";
inline constexpr std::string_view NEW_TROOP_PANEL = "newTroopDetailMenu";
inline constexpr std::string_view MAIN_PAGE = "MainMenu";
}  // namespace TroopMenuNames
