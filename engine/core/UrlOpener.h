#pragma once
// Opening a web page (the store page, the privacy policy, a social link) through the platform:
// the desktop hands the address to the system's browser, headless runs record it
// (platform/headless/RecordingUrlBackend). With no backend installed an address is refused and
// logged: nothing outside the game is started, and the game goes on.
// Addresses can come from remote settings, so only web and mail links are passed on: a "file:" or
// any other scheme would let outside data start local programs or open local files.
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UrlBackend {
public:
    virtual ~UrlBackend() = default;
    // True when the system took the address.
    virtual bool open(const std::string& url) = 0;
};

class UrlOpener : public Service {
public:
    explicit UrlOpener(Engine&) {}

    // False (and logged) for an address that is not http, https or mailto, or one holding spaces or
    // control characters, and when no backend is installed; otherwise what the backend answers.
    bool open(const std::string& url);
    static bool is_allowed(std::string_view url);

    // Replaces the backend; nullptr leaves the engine without one.
    void set_backend(std::unique_ptr<UrlBackend> b) { mBackend = std::move(b); }
    UrlBackend* backend() const { return mBackend.get(); }

private:
    std::unique_ptr<UrlBackend> mBackend;
};

}  // namespace engine
