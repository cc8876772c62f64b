#include "engine/core/UrlOpener.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UrlOpener, PassesWebAndMailLinksOnlyAndRecordsThemHeadless) {
    Engine e;
    auto& urls = e.service<UrlOpener>();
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
        if (ok) expected.push_back(url);
    }
    ASSERT_NE(urls.recorder(), nullptr);
    EXPECT_EQ(urls.recorder()->opened, expected);
    // The system's answer comes back unchanged.
    urls.recorder()->result = false;
    EXPECT_FALSE(urls.open("https://example.org"));
}
