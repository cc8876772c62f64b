#pragma once
// The game's outside addresses (its store page, the support mail), read from the build's settings
// "GameData/Settings/links" and handed to the platform's URL opener. The opener itself refuses
// anything but web and mail links, so a damaged settings file cannot start a local program.
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class GameLinks {
public:
    static constexpr std::string_view SETTINGS_RESOURCE = "GameData/Settings/links";
    static constexpr std::string_view KEY_STORE_PAGE = "storePage";
    static constexpr std::string_view KEY_SUPPORT_MAIL = "supportMail";

    // The address under `key`, or "" (and an error naming the file and the key) when it is missing.
    static std::string Get(std::string_view key);
    static bool OpenStorePage(engine::Engine& e);
    static bool OpenSupportMail(engine::Engine& e);
};
