/*
 * Looks up outside addresses by key in a settings resource and hands them to the engine's URL
 * opener.
 */
#include "game/services/GameLinks.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "engine/io/Resources.h"

std::string GameLinks::Get(std::string_view key) {
    try {
        // Read again on each call. A missing file or a value of the wrong type ends in the catch,
        // as an empty string.
        const auto doc = engine::resources::json(SETTINGS_RESOURCE, engine::json::OnWrongType::Throw);
        std::string url = doc.root().get_string(key);
        if (url.empty()) engine::log::error(SETTINGS_RESOURCE, ".json: key '", key, "' is missing");
        return url;
    } catch (const std::exception& ex) {
        engine::log::error(ex.what());
        return {};
    }
}

namespace {
bool Open(engine::Engine& e, std::string_view key) {
    const std::string url = GameLinks::Get(key);
    // An empty address does not reach the opener, so false means either no address or a failed
    // opening.
    return !url.empty() && e.service<engine::UrlOpener>().open(url);
}
}  // namespace

bool GameLinks::OpenStorePage(engine::Engine& e) { return Open(e, KEY_STORE_PAGE); }

bool GameLinks::OpenSupportMail(engine::Engine& e) { return Open(e, KEY_SUPPORT_MAIL); }
