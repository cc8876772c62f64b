#pragma once
// Opening a web page (the store page, the privacy policy, a social link) through the platform:
// the desktop hands the address to the system's browser; headless runs record it instead.
// Addresses can come from remote settings, so only web and mail links are passed on: a "file:" or
// any other scheme would let outside data start local programs or open local files.
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlBackend {
public:
    virtual ~UrlBackend() = default;
    // True when the system took the address.
    virtual bool open(const std::string& url) = 0;
};

class RecordingUrlBackend : public UrlBackend {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;  // what the "system" answers
};

class UrlOpener : public Service {
public:
    explicit UrlOpener(Engine&) : mBackend(std::make_unique<RecordingUrlBackend>()) {}

    // False (and logged) for an address that is not http, https or mailto, or one holding spaces or
    // control characters; otherwise what the backend answers.
    bool open(const std::string& url);
    static bool is_allowed(std::string_view url);

    void set_backend(std::unique_ptr<UrlBackend> b);
    UrlBackend& backend() { return *mBackend; }
    // The recording backend when it is the one installed (headless), else nullptr.
    RecordingUrlBackend* recorder() { return dynamic_cast<RecordingUrlBackend*>(mBackend.get()); }

private:
    std::unique_ptr<UrlBackend> mBackend;
};

}  // namespace engine
