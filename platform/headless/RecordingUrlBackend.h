#pragma once
// Opening a link without a browser: the address is written down instead, for tests and for
// headless runs, which must never start a program on the machine they run on.
#include "engine/core/UrlOpener.h"

#include <string>
#include <vector>

namespace engine::headless {

class RecordingUrlBackend final : public UrlBackend {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    std::vector<std::string> opened;  // in the order asked
    bool result = true;               // what the "system" answers
};

}  // namespace engine::headless
