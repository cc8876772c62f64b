/*
 * Passes a link to the installed backend only after its scheme and characters have been checked; a
 * refusal is logged and returns false.
 */
#include "engine/core/UrlOpener.h"

#include "engine/core/Log.h"

#include <cctype>

namespace engine {

bool UrlOpener::is_allowed(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    const bool mail = lower.rfind("mailto:", 0) == 0;
    if (!web && !mail) return false;
    const std::size_t rest = web ? url.find("//") + 2 : 7;
    if (url.size() <= rest) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!is_allowed(url)) {
        log::warn("not opening \"", url, "\": only http, https and mailto links are opened");
        return false;
    }
    if (!mBackend) {
        log::warn("not opening \"", url, "\": this build has no way to open links");
        return false;
    }
    return mBackend->open(url);
}

}  // namespace engine
