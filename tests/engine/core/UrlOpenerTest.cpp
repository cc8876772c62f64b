/*
 * Checks which link strings the opener passes to its backend and what it returns to the caller.
 * Each test takes the opener as a service from an Engine of its own; one installs a recording
 * backend, the other none.
 */
#include "engine/core/UrlOpener.h"
#include "platform/headless/RecordingUrlBackend.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UrlOpener, PassesWebAndMailLinksOnlyAndRecordsThemHeadless) {
    Engine e;
    auto& urls = e.service<UrlOpener>();
    auto owned = std::make_unique<headless::RecordingUrlBackend>();
    // The opener takes ownership on the next line but one, so this raw pointer is what lets the
    // test read the record and change the answer.
    headless::RecordingUrlBackend* rec = owned.get();
    urls.set_backend(std::move(owned));
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (auto& [url, ok] : cases) {
        EXPECT_EQ(urls.open(url), ok) << url;
        // Comparing the whole list later shows that refused links never reached the backend.
        if (ok) expected.push_back(url);
    }
    EXPECT_EQ(rec->opened, expected);
    // The system's answer comes back unchanged.
    rec->result = false;
    EXPECT_FALSE(urls.open("https://example.org"));
}

// A build with no way to open links refuses them instead of failing.
TEST(UrlOpener, RefusesEveryLinkWithoutABackend) {
    Engine e;
    auto& urls = e.service<UrlOpener>();
    EXPECT_EQ(urls.backend(), nullptr);
    EXPECT_FALSE(urls.open("https://example.org/privacy"));
}
